// Rows of a resource library: stored documents and the drawing groups.
#include "engine/clsRegEx_impl.h"
#include "platform/win/paths.h"
#include "platform/win/vb.h"

#include <QDate>
#include <QFileInfo>

namespace {

QString diskFile(const QString& path)
{
    QString p = path;
    p.replace('\\', '/');
    return win::FixPath(p);
}

} // namespace

void clsRegEx::SaveWG(const QString& PicSql, const QString& FileName, const QString& StrZJ,
                      const QString& StrWD, const QString& StrLX)
{
    // A file that is not there would leave a row without content.
    const QFileInfo file(diskFile(FileName));
    if (!file.isFile() || !file.isReadable())
        return;
    ado::Recordset rs;
    if (!rs.Open("Select * From 文档表" + PicSql, conn(), ado::adOpenKeyset, ado::adLockPessimistic))
        return;
    if (PicSql.isEmpty()) {
        if (!rs.AddNew())
            return;
    } else if (rs.EOF()) {
        return;
    }
    rs.Fields("节").setValue(StrZJ);
    rs.Fields("文档名称").setValue(StrWD);
    rs.Fields("类型").setValue(StrLX);
    rs.Fields("建立时间").setValue(vb::FormatYMD(file.lastModified().date()));
    rs.Fields("大小").setValue(static_cast<qint64>(file.size() / 1024));
    rs.Fields("上传时间").setValue(vb::FormatYMD(QDate::currentDate()));
    ado::Field content = rs.Fields("内容");
    ReadWriteStream(file.absoluteFilePath(), content, false);
    rs.Update();
}

void clsRegEx::SavePic(const QString& PicSql, const QString& FileName, const QString& strLB)
{
    const QFileInfo file(diskFile(FileName));
    if (!file.isFile() || !file.isReadable())
        return;
    ado::Recordset rs;
    if (!rs.Open("Select * From 作图表" + PicSql, conn(), ado::adOpenKeyset, ado::adLockPessimistic))
        return;
    if (PicSql.isEmpty()) {
        if (!rs.AddNew())
            return;
    } else if (rs.EOF()) {
        return;
    }
    ado::Field content = rs.Fields("内容");
    ReadWriteStream(file.absoluteFilePath(), content, false);
    rs.Fields("类别").setValue(strLB);
    rs.Update();
}
