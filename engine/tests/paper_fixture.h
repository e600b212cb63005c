#pragma once
// A bank and a Word with no document open, the paper named, and what the paper tests read back.
#include "engine/libstate.h"
#include "engine/tests/question_fixture.h"
#include "platform/word/tests/package_check.h"
#include "platform/word/word.h"

#include <QFileInfo>
#include <zip.h>

namespace enginetest {

// The main part of a saved .docx, which must define everything it names.
inline QString documentXml(const QString& file)
{
    wordtest::ExpectSelfContainedFile(file);
    int err = 0;
    zip_t* z = zip_open(file.toLocal8Bit().constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray out;
    if (zip_file_t* f = zip_fopen(z, "word/document.xml", 0)) {
        char buf[65536];
        for (zip_int64_t n; (n = zip_fread(f, buf, sizeof buf)) > 0;)
            out.append(buf, n);
        zip_fclose(f);
    }
    zip_close(z);
    return QString::fromUtf8(out);
}

class PaperTest : public OpenBankTest
{
protected:
    void SetUp() override
    {
        OpenBankTest::SetUp();
        app = word::Application::Instance();
        app->Documents().Close(word::wdDoNotSaveChanges);
        engine->FileKzm(".docx");
        engine->ActivWordFile("期末试卷");
        engine->ActivWordbiaot("（满分100分）");
    }
    void TearDown() override
    {
        app->Documents().Close(word::wdDoNotSaveChanges);
        OpenBankTest::TearDown();
    }
    QString paper(const QString& suffix = {}) const
    {
        return QFileInfo(appPath() + "/WordFile/期末试卷" + suffix + ".docx").absoluteFilePath();
    }
    // The active document's paragraphs without their paragraph marks.
    QStringList paragraphs() const
    {
        QStringList out;
        app->ActiveDocument().ActiveWindow().View().ShowHiddenText(true);
        for (const word::Paragraph& p : app->ActiveDocument().Paragraphs().all())
            out << p.Range().Text().remove('\r').remove('\n');
        return out;
    }
    // Writes the question document that the next WordTest inserts.
    void question(const QString& text) { ASSERT_TRUE(writeFile(qbcore::TempDoc1(), makeDocx({text}))); }

    std::shared_ptr<word::Application> app;
};

} // namespace enginetest
