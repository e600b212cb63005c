#pragma once
// A test with the program's Word application, quit without saving at the end.
#include "platform/word/word.h"
#include "tests/harness/harness.h"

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
    std::shared_ptr<word::Application> app;
};

} // namespace wordtest
