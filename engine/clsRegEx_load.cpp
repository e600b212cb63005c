// Stored documents: copying them between a column and a file, and loading one question.
#include "controls/TestAn.h"
#include "engine/clsRegEx_impl.h"
#include "engine/libstate.h"
#include "engine/paper_text.h"
#include "platform/ado/sql.h"
#include "platform/forms/statusbar.h"
#include "platform/win/paths.h"
#include "platform/win/vb.h"
#include "platform/word/docx.h"

#include <QDate>
#include <QFile>

namespace qbcore {

bool IsStoredDocument(const QByteArray& content)
{
    return !content.isEmpty() && word::SniffContent(content.left(8)) == word::FileKind::Zip &&
           word::IsSoundDocx(content);
}

} // namespace qbcore

namespace {

QString text(const QVariant& v)
{
    return ado::IsNull(v) ? QString() : v.toString();
}

void setPanel(forms::StatusBar* bar, int index, const QString& value)
{
    if (forms::Panel* p = bar->Panels().Item(index))
        p->Text(value);
}

} // namespace

void clsRegEx::ReadWriteStream(const QString& FLP, ado::Field& FPilds, bool BloSave)
{
    ado::Stream stream;
    stream.Type(ado::adTypeBinary);
    stream.Open();
    const QString file = win::FixPath(FLP);
    if (BloSave) {
        const QVariant v = FPilds.isValid() ? FPilds.Value() : QVariant();
        if (!ado::IsNull(v))
            stream.Write(v.toByteArray());
        // The exchange files are rewritten for each question and read back at once.
        if (FLP == qbcore::TempDoc1() || FLP == qbcore::TempDoc2())
            stream.SaveToScratchFile(file);
        else
            stream.SaveToFile(file, ado::adSaveCreateOverWrite);
    } else if (FPilds.isValid() && stream.LoadFromFile(file)) {
        // A file that cannot be read leaves the column as it was.
        FPilds.setValue(stream.Read());
    }
    stream.Close();
}

bool clsRegEx::ReadToFile(int32_t GTlP, TestAnArray& m_TestAObj, forms::StatusBar* frmSbStaBar)
{
    readRefused_ = false;
    ado::Recordset rs;
    const bool opened = rs.Open("Select * From 文件表 Where 编号=" + sql::number(static_cast<qint64>(GTlP)),
                                conn(), ado::adOpenKeyset, ado::adLockPessimistic);
    const bool haveRow = opened && !rs.EOF();
    auto field = [&](const char* name) {
        return haveRow ? rs.Fields(QString::fromUtf8(name)).Value() : QVariant();
    };

    if (!qbcore::TempDoc1().isEmpty()) {
        if (haveRow) {
            ado::Field content = rs.Fields("内容");
            ReadWriteStream(qbcore::TempDoc1(), content, true);
        } else {
            win::WriteFileAtomic(win::FixPath(qbcore::TempDoc1()), QByteArray());
        }
    }

    const QString set = text(field("套题"));
    const QString answer = text(field("答案2"));
    const QString bracketed = "[" + set + "]";
    m_TaoTiPrefix = (IsNotTaoTiMing_ && bracketed.size() >= 5 ? bracketed : QString()) +
                    (vb::Trim(answer).startsWith('@') ? QStringLiteral("@") : QStringLiteral("&"));

    // Stored documents are .docx packages; anything else is refused, and said to be.
    QFile written(win::FixPath(qbcore::TempDoc1()));
    const QByteArray bytes = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    if (!haveRow || !qbcore::IsStoredDocument(bytes)) {
        readRefused_ = true;
        return false;
    }

    bool result = false;
    ado::Field answerDoc = rs.Fields("答案1");
    if (answerDoc.isValid() && !ado::IsNull(answerDoc.Value())) {
        ReadWriteStream(qbcore::TempDoc2(), answerDoc, true);
        result = true;
    }

    FirsTFrm(vb::Trim(answer), m_TestAObj);

    if (frmSbStaBar) {
        const QDate used = qbpaper::dateOf(field("mDATA"));
        frmSbStaBar->Tag(
            QString::number(used.isValid() ? vb::DateDiffDays(used, QDate::currentDate()) : 990));
        setPanel(frmSbStaBar, 4, set.isEmpty() ? QString() : "套题名是：" + set);
        setPanel(frmSbStaBar, 3, text(field("题型")) + "@" + text(field("能力")));
        setPanel(frmSbStaBar, 1, "章节名是：" + text(field("章节")));
        const QString point = text(field("知识"));
        setPanel(frmSbStaBar, 5, point.isEmpty() ? QString() : "知识点是：" + point);
    }
    return result;
}
