// Documents no one here wrote (saved by LibreOffice), and what LibreOffice reads of ours.
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/tests/app_fixture.h"
#include "platform/word/word.h"
#include "tests/harness/harness.h"
#include "tests/harness/office.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <gtest/gtest.h>

using namespace word;

namespace {

class LibreOfficeTest : public wordtest::AppTest
{
protected:
    static QString Fixture(const QString& name)
    {
        return qbtest::SourceDir() + "/platform/word/tests/fixtures/" + name;
    }
    QString Copy(const QString& name)
    {
        const QString to = dataPath() + "/" + name;
        QFile::copy(Fixture(name), to);
        return to;
    }
    static QStringList Texts(const Document& d)
    {
        QStringList out;
        for (const Paragraph& p : d.Paragraphs().all())
            out << p.Range().Text();
        return out;
    }
};

const QStringList kFixtureText = {"物理单元测试\r",
                                  "、选择题，2小题，每小题4分，共计8分。\r",
                                  "1.如图所示，小球受力平衡，下列说法正确的是（　　）\r",
                                  "\x01\r",
                                  "A．加速度 a = 　　B．速度 v = 　　C．x2　　D．\r",
                                  "2.根据下表回答问题：\r",
                                  "物体\r\a",
                                  "质量/kg\r\a",
                                  "速度/(m·s⁻¹)\r\a\r\a",
                                  "甲\r\a",
                                  "2\r\a",
                                  "3\r\a\r\a",
                                  "\r"};

TEST_F(LibreOfficeTest, DocumentSavedByLibreOfficeRoundTrips)
{
    Document d = app->Documents().Open(Copy("lo_question.docx"));
    ASSERT_FALSE(d.IsNull()) << app->LastError().toStdString();
    EXPECT_EQ(Texts(d), kFixtureText);
    EXPECT_EQ(d.Fields().Count(), 3);
    d.ActiveWindow().View().ShowHiddenText(true);
    EXPECT_EQ(d.Paragraphs().Item(3).Range().Text(),
              "1.@12)如图所示，小球受力平衡，下列说法正确的是（　　）\r");
    EXPECT_EQ(d.Paragraphs().Item(1).Range().Font().Bold(), True);
    EXPECT_EQ(d.Paragraphs().Item(1).Range().Font().NameFarEast(), "黑体");
    EXPECT_EQ(d.Paragraphs().Item(1).Range().ParagraphFormat().Alignment(), wdAlignParagraphCenter);
    // The picture keeps its media.
    auto impl = d.impl();
    QTextCursor c(impl->body()->findBlockByNumber(3));
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(impl->model.objectImage(c.charFormat().property(P_ObjId).toInt()).size(), QSize(160, 90));
    const QMap<QString, QByteArray> before = impl->model.parts;

    const QString out = dataPath() + "/resaved.docx";
    ASSERT_TRUE(d.SaveAs(out));
    d.Close();
    Document back = app->Documents().Open(out);
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(Texts(back), kFixtureText);
    EXPECT_EQ(back.Fields().Count(), 3);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() != "word/document.xml") {
            EXPECT_EQ(back.impl()->model.parts.value(it.key()), it.value()) << it.key().toStdString();
        }
    }
}

TEST_F(LibreOfficeTest, LegacyDocumentsNeedLibreOffice)
{
    const QString doc = Copy("lo_question.doc");
    if (FindSoffice().isEmpty()) {
        Document d = app->Documents().Open(doc);
        EXPECT_TRUE(d.IsNull());
        EXPECT_TRUE(app->LastError().contains("LibreOffice"));
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    Document d = app->Documents().Open(doc);
    ASSERT_FALSE(d.IsNull()) << app->LastError().toStdString();
    // LibreOffice's binary filter turns AUTONUM into a number of its own.
    QStringList expected = kFixtureText;
    expected[1] = "1" + expected[1];
    EXPECT_EQ(Texts(d), expected);
}

TEST_F(LibreOfficeTest, WithoutLibreOfficeLegacyDocumentsAreRefused)
{
    const QString doc = Copy("lo_question.doc");
    QTemporaryDir emptyPath;
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    Document d = app->Documents().Open(doc);
    qputenv("PATH", oldPath);
    EXPECT_TRUE(d.IsNull());
    EXPECT_TRUE(app->LastError().contains("LibreOffice")) << app->LastError().toStdString();
}

TEST_F(LibreOfficeTest, LibreOfficeReadsThePaperWeWrite)
{
    if (FindSoffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    Document d = app->Documents().Add();
    d.Content().Text("选择题，2小题\r题甲\r题乙\r填空题\r题丙");
    int item = 0;
    for (int p : {1, 2, 3, 4, 5}) {
        Range r = d.Paragraphs().Item(p).Range();
        r.Collapse(wdCollapseStart);
        const bool heading = p == 1 || p == 4;
        if (heading) {
            r.InsertAfter("、");
            r.Collapse(wdCollapseStart);
            d.Fields().Add(r, wdFieldEmpty, "AUTONUM \\* CHINESENUM3");
        } else {
            r.InsertAfter(QStringLiteral("@%1)").arg(++item));
            r.Font().Hidden(True);
            r.Collapse(wdCollapseStart);
            d.Fields().Add(r, wdFieldEmpty, "LISTNUM LegalDefault");
        }
    }
    const QString file = dataPath() + "/试卷.docx";
    ASSERT_TRUE(d.SaveAs(file));
    const QString txt = qbtest::OfficeText(file);
    ASSERT_FALSE(txt.startsWith('<')) << txt.toStdString();
    QStringList lines = QString(txt).remove(QChar(0xFEFF)).split('\n');
    for (QString& l : lines)
        l.remove('\r');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // LibreOffice shows hidden text in its text export and has no AUTONUM of its own.
    d.ActiveWindow().View().ShowHiddenText(true);
    QStringList ours;
    for (const Paragraph& p : d.Paragraphs().all()) {
        QString t = p.Range().Text();
        t.chop(1);
        ours << t;
    }
    EXPECT_EQ(ours, (QStringList{"一、选择题，2小题", "1.@1)题甲", "2.@2)题乙", "二、填空题", "3.@3)题丙"}));
    for (QString& t : ours)
        if (t.startsWith("一、") || t.startsWith("二、"))
            t = t.mid(1);
    EXPECT_EQ(lines, ours);
}

} // namespace
