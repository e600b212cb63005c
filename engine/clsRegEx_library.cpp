// Rows of a resource library: stored documents and the drawing groups.
#include "engine/clsRegEx_impl.h"
#include "platform/win/paths.h"
#include "platform/win/vb.h"

#include <QDate>
#include <QFileInfo>

namespace {

// The row to write: a new one when no condition is given, else the first that meets it.
bool openRow(ado::Recordset& rs, const QString& table, const QString& where, ado::Connection& conn)
{
    if (!rs.Open("Select * From " + table + where, conn, ado::adOpenKeyset, ado::adLockPessimistic))
        return false;
    return where.isEmpty() ? rs.AddNew() : !rs.EOF();
}

} // namespace

void clsRegEx::SaveWG(const QString& PicSql, const QString& FileName, const QString& StrZJ,
                      const QString& StrWD, const QString& StrLX)
{
    // A file that is not there would leave a row without content.
    const QFileInfo file(win::FixPath(FileName));
    if (!file.isFile() || !file.isReadable())
        return;
    ado::Recordset rs;
    if (!openRow(rs, "文档表", PicSql, conn()))
        return;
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
    const QFileInfo file(win::FixPath(FileName));
    if (!file.isFile() || !file.isReadable())
        return;
    ado::Recordset rs;
    if (!openRow(rs, "作图表", PicSql, conn()))
        return;
    ado::Field content = rs.Fields("内容");
    ReadWriteStream(file.absoluteFilePath(), content, false);
    rs.Fields("类别").setValue(strLB);
    rs.Update();
}
