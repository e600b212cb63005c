#include "platform/com/com.h"
#include "platform/com/tests/testserver.h"
#include "platform/win/process.h"
#include "tests/harness/harness.h"

#include <QFile>

namespace {

struct IOther : com::IUnknown
{
    static constexpr const char IID[] = "{00000000-1111-2222-3333-444444444444}";
};

class ClassServer : public qbtest::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(QFile::copy(QString(QB_TESTSERVER), appPath() + "/QbTestServer.so"));
        ASSERT_TRUE(QFile::copy(QString(QB_NOENTRIES), appPath() + "/NoEntries.so"));
    }
    int regsvr32(const QStringList& args)
    {
        int code = -1;
        win::Shell(QString(QB_REGSVR32), args, true, &code);
        return code;
    }
    QString server() const { return appPath() + "/QbTestServer.so"; }
};

} // namespace

TEST(ComIds, CompareIgnoringCaseAndBraces)
{
    EXPECT_TRUE(
        com::sameId("{8042f094-4970-4316-8b8a-71908bd5315e}", "8042F094-4970-4316-8B8A-71908BD5315E"));
    EXPECT_FALSE(
        com::sameId("{8042F094-4970-4316-8B8A-71908BD5315E}", "{8042F094-4970-4316-8B8A-71908BD5315F}"));
    EXPECT_FALSE(com::sameId(nullptr, "x"));
}

TEST_F(ClassServer, RegisterCreateUseUnregister)
{
    EXPECT_FALSE(com::CreateObject<ITestCalc>("QbTest.Calc"));
    ASSERT_EQ(regsvr32({"/s", server()}), 0);
    EXPECT_EQ(com::LibraryOfClsid(com::ClsidFromProgId("QbTest.Calc")), server());

    QString error;
    auto calc = com::CreateObject<ITestCalc>("QbTest.Calc", &error);
    ASSERT_TRUE(calc) << error.toStdString();
    EXPECT_EQ(calc->Add(2, 3), 5);
    EXPECT_EQ(calc->Echo("中文"), "回声:中文");

    // Copies share the object; the interface answers only for its own identifier.
    com::Ptr<ITestCalc> copy = calc;
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(copy->QueryInterface(IOther::IID, &other), com::E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    void* unk = nullptr;
    ASSERT_EQ(copy->QueryInterface(com::IID_IUnknown, &unk), com::S_OK);
    static_cast<com::IUnknown*>(unk)->Release();
    EXPECT_FALSE(com::CreateObject<IOther>("QbTest.Calc"));

    ASSERT_EQ(regsvr32({"/u", "/s", server()}), 0);
    EXPECT_FALSE(com::CreateObject<ITestCalc>("QbTest.Calc"));
    EXPECT_TRUE(com::ClsidFromProgId("QbTest.Calc").isEmpty());
}

TEST_F(ClassServer, FailuresGiveNoObjectNeverACrash)
{
    QString error;
    EXPECT_FALSE(com::CreateObject<ITestCalc>("No.Such", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(com::CreateObject<ITestCalc>(""));

    // Registered, then the library vanished.
    ASSERT_EQ(regsvr32({"/s", server()}), 0);
    const QString moved = appPath() + "/moved.so";
    ASSERT_TRUE(QFile::rename(server(), moved));
    EXPECT_FALSE(com::CreateObject<ITestCalc>("QbTest.Calc"));

    // Registered path now holds something that is not a library.
    QFile bad(server());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not an ELF file");
    bad.close();
    EXPECT_FALSE(com::CreateObject<ITestCalc>("QbTest.Calc"));

    // A library without the entry points, and files regsvr32 cannot register.
    EXPECT_NE(regsvr32({"/s", appPath() + "/NoEntries.so"}), 0);
    EXPECT_NE(regsvr32({"/s", server()}), 0);
    EXPECT_NE(regsvr32({"/s", appPath() + "/missing.so"}), 0);
    EXPECT_NE(regsvr32({"/s"}), 0);
    EXPECT_NE(com::RegisterServer(appPath() + "/NoEntries.so", false), com::S_OK);
}
