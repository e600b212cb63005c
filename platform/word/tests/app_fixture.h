#pragma once
// A test with the program's Word application, quit without saving at the end.
#include "platform/word/word.h"
#include "tests/harness/harness.h"

#include <QFile>
#include <memory>

namespace wordtest {

class AppTest : public qbtest::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        app = word::Application::Instance();
    }
    void TearDown() override
    {
        if (auto a = word::Application::GetObject())
            a->Quit(word::wdDoNotSaveChanges);
        ProgramFolderTest::TearDown();
    }
    // Writes `bytes` as `name` in the test's folder; gives its path.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString p = dataPath() + "/" + name;
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return p;
    }
    std::shared_ptr<word::Application> app;
};

} // namespace wordtest
