#include "manager/tests/papers_fixture.h"

#include "manager/frmMain.h"
#include "manager/paperitems.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/word/docx.h"
#include "platform/word/tests/package_check.h"
#include "platform/word/word.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace mgrtest {

void PaperCommandTest::SetUp()
{
    ManagerTest::SetUp();
    fillBank();
    if (HasFatalFailure() || IsSkipped())
        return;
    w = openMainWindow();
    ASSERT_TRUE(w);
    w->RefillTypes();
    w->RefillAbilities();
    Engine()->ActivWordFile(QStringLiteral("期末试卷"));
    w->FTextBox2(0)->Text(QStringLiteral("期末试卷"));
    w->ChePZ(2)->Value(0);
    w->RunListQuery(QStringLiteral("select * from 文件表 order by 编号"), false);
    forms::script::Reset();
    engine->shown.clear();
}

void PaperCommandTest::fillBank()
{
    fillSampleBank();
    // A question without a document would make the draws depend on chance.
    ASSERT_TRUE(sql(QStringLiteral("delete from 文件表 where 编号=13")));
}

void PaperCommandTest::TearDown()
{
    if (auto app = word::Application::GetObject())
        for (word::Document d : app->Documents().all())
            d.Close(word::wdDoNotSaveChanges);
    ManagerTest::TearDown();
}

void PaperCommandTest::clickButton(const QString& caption)
{
    ClickToolbar(w, caption);
}

void PaperCommandTest::choose(forms::MenuArray* menu, int index)
{
    forms::MenuItem* item = menu->Item(index);
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->action()->isEnabled());
    item->action()->trigger();
}

word::Document PaperCommandTest::paper() const
{
    return Engine() ? paperitems::OpenPaper(*Engine()) : word::Document();
}

QString PaperCommandTest::paperText() const
{
    word::Document d = paper();
    if (d.IsNull())
        return {};
    word::View v = d.ActiveWindow().View();
    const bool shown = v.ShowHiddenText();
    v.ShowHiddenText(true);
    const QString t = d.Content().Text();
    v.ShowHiddenText(shown);
    return t;
}

int PaperCommandTest::paperQuestions() const
{
    return Engine() ? paperitems::Count(*Engine()) : 0;
}

QStringList PaperCommandTest::paperNumbers() const
{
    QStringList out;
    static const QRegularExpression marker(QStringLiteral("@(\\d+)\\)"));
    for (auto it = marker.globalMatch(paperText()); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

QString PaperCommandTest::documentXml(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    wordtest::ExpectSelfContained(bytes, path);
    QMap<QString, QByteArray> parts;
    QString error;
    if (!word::ReadZip(bytes, parts, &error))
        return {};
    return QString::fromUtf8(parts.value(QStringLiteral("word/document.xml")));
}

QString PaperCommandTest::lastShown() const
{
    return engine->shown.isEmpty() ? QString() : engine->shown.last().text;
}

QString PaperCommandTest::status() const
{
    return w->panel(2) ? w->panel(2)->Text() : QString();
}

} // namespace mgrtest
