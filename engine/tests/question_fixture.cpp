#include "engine/tests/question_fixture.h"

#include "platform/forms/script.h"
#include "platform/word/word.h"

#include <QFile>
#include <QTemporaryDir>

namespace enginetest {

void OpenBankTest::SetUp()
{
    EngineTest::SetUp();
    forms::script::Reset();
    bank = makeBank("物理");
    engine = com::Ptr<clsRegEx>(new clsRegEx);
    ASSERT_TRUE(engine->OpenMdbConn(backslashed(bank))) << engine->LastDbError().toStdString();
}

void OpenBankTest::TearDown()
{
    engine = com::Ptr<clsRegEx>();
    forms::script::Reset();
    EngineTest::TearDown();
}

void OpenBankTest::exec(const QString& sql)
{
    ASSERT_TRUE(engine->TkUpdate(sql)) << sql.toStdString() << " " << engine->LastDbError().toStdString();
}

QStringList OpenBankTest::rows(const QString& sql)
{
    engine->strSQL(sql);
    auto rs = engine->TkRecord();
    if (!rs)
        return {"<no record set>"};
    QStringList out;
    for (; !rs->EOF(); rs->MoveNext()) {
        QStringList fields;
        for (int i = 0; i < rs->FieldsCount(); ++i) {
            const QVariant v = rs->Fields(i).Value();
            fields << (ado::IsNull(v) ? QStringLiteral("<null>") : v.toString());
        }
        out << fields.join('|');
    }
    return out;
}

qint64 OpenBankTest::addRow(const QString& bankFile, const QString& table, const Row& row)
{
    ado::Connection c;
    if (!c.Open(bankFile, ado::adModeShareExclusive))
        return -1;
    ado::Recordset rs;
    if (!rs.Open("select * from " + table, c, ado::adOpenKeyset, ado::adLockPessimistic) || !rs.AddNew())
        return -1;
    for (auto it = row.begin(); it != row.end(); ++it)
        rs.Fields(it.key()).setValue(it.value());
    if (!rs.Update())
        return -1;
    const ado::Field key = rs.Fields("编号");
    return key.isValid() ? key.Value().toLongLong() : 0;
}

qint64 OpenBankTest::addQuestion(const Row& row)
{
    engine->CloseMdbConn();
    const qint64 id = addRow(bank, "文件表", row);
    EXPECT_TRUE(engine->OpenMdbConn(bank));
    return id;
}

QByteArray makeDocx(const QStringList& paragraphs, int listNums)
{
    auto app = word::Application::Instance();
    word::Document d = app->Documents().Add(QString(), false, 0, false);
    d.Content().Text(paragraphs.join('\r'));
    for (int i = 0; i < listNums; ++i) {
        word::Range r = d.Paragraphs().Item(i % d.Paragraphs().Count() + 1).Range();
        r.Collapse(word::wdCollapseStart);
        d.Fields().Add(r, -1, "LISTNUM LegalDefault");
    }
    QTemporaryDir dir;
    const QString file = dir.path() + "/doc.docx";
    QByteArray bytes;
    if (d.SaveAs(file)) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
    }
    d.Close(word::wdDoNotSaveChanges);
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace enginetest
