// The engine object: identity, fresh state, settings properties, and what outlives an object.
#include "engine/clsRegEx_impl.h"
#include "engine/libstate.h"
#include "engine/tests/engine_fixture.h"
#include "platform/word/word.h"

#include <QFileInfo>

namespace {

class EngineObjectTest : public enginetest::EngineTest
{
};

TEST_F(EngineObjectTest, ServedUnderItsIdentities)
{
    EXPECT_TRUE(com::sameId(com::ClsidFromProgId("QbCore.clsRegEx").toLatin1().constData(),
                            "{586F277D-6E78-428E-8946-D86C34F41CAD}"));
    auto engine = newEngine();
    ASSERT_TRUE(engine);
    void* p = nullptr;
    EXPECT_EQ(engine->QueryInterface("{F5E01609-3EE3-40BE-B02D-DEB6CADAEB33}", &p), com::S_OK);
    ASSERT_EQ(p, static_cast<void*>(engine.get()));
    engine->Release();
    EXPECT_EQ(engine->QueryInterface(com::IID_IClassFactory, &p), com::E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
}

TEST_F(EngineObjectTest, FreshObjectHasNoBankAndEmptySettings)
{
    auto engine = newEngine();
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->FileMdb(), "");
    EXPECT_EQ(engine->ActivWordFile(), "");
    EXPECT_EQ(engine->ActivWordbiaot(), "");
    EXPECT_EQ(engine->strSQL(), "");
    EXPECT_FALSE(engine->xsHiOK());
    EXPECT_FALSE(engine->IsNotTaoTiMing());
    EXPECT_EQ(engine->TkRecord(), nullptr);
    engine->strSQL("select * from 文件表");
    EXPECT_EQ(engine->TkRecord(), nullptr);
    EXPECT_FALSE(engine->LastDbError().isEmpty());
}

TEST_F(EngineObjectTest, SettingsPropertiesReadWhatWasLastWritten)
{
    auto engine = newEngine();
    ASSERT_TRUE(engine);
    for (const QString& text :
         {QString("期中考试"), QString("学号______ 姓名______ 班级______"), QString()}) {
        engine->ActivWordFile(text);
        engine->ActivWordbiaot(text + "头");
        engine->strSQL(text + "select");
        EXPECT_EQ(engine->ActivWordFile(), text);
        EXPECT_EQ(engine->ActivWordbiaot(), text + "头");
        EXPECT_EQ(engine->strSQL(), text + "select");
    }
    for (bool flag : {true, false, true}) {
        engine->xsHiOK(flag);
        engine->IsNotTaoTiMing(!flag);
        EXPECT_EQ(engine->xsHiOK(), flag);
        EXPECT_EQ(engine->IsNotTaoTiMing(), !flag);
    }
}

TEST_F(EngineObjectTest, DroppingTheEngineClosesItsBankAndTheNextUseStartsAfresh)
{
    const QString bank = makeBank("物理");
    ASSERT_TRUE(Engine());
    Engine()->xsHiOK(true);
    Engine()->ActivWordFile("期末");
    ASSERT_TRUE(Engine()->OpenMdbConn(bank));
    auto other = newEngine();
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->OpenMdbConn(bank));

    DropEngine();
    EXPECT_TRUE(other->OpenMdbConn(bank));
    other->CloseMdbConn();

    ASSERT_TRUE(Engine());
    EXPECT_EQ(Engine()->FileMdb(), "");
    EXPECT_FALSE(Engine()->xsHiOK());
    EXPECT_EQ(Engine()->ActivWordFile(), "");
    Engine()->strSQL("select * from 文件表");
    EXPECT_EQ(Engine()->TkRecord(), nullptr);
}

// The class built into this program: its library-wide values are this program's.
TEST_F(EngineObjectTest, ExchangeDocumentsOutliveTheObjectThatSetThem)
{
    const QString bank = makeBank("化学");
    const QString folder = QFileInfo(bank).absolutePath() + "/";
    {
        com::Ptr<_clsRegEx> first(new clsRegEx);
        ASSERT_TRUE(first->OpenMdbConn(backslashed(bank)));
        EXPECT_EQ(qbcore::TempDoc1(), folder + "temp1.doc");
        EXPECT_EQ(qbcore::TempDoc2(), folder + "temp2.doc");
    }
    com::Ptr<_clsRegEx> second(new clsRegEx);
    EXPECT_EQ(second->FileMdb(), "");
    EXPECT_EQ(qbcore::TempDoc1(), folder + "temp1.doc");
    // A failed open keeps the exchange documents of the bank opened before.
    EXPECT_FALSE(second->OpenMdbConn(appPath() + "/elsewhere/无此.QBD"));
    EXPECT_EQ(qbcore::TempDoc1(), folder + "temp1.doc");
    EXPECT_EQ(qbcore::TempDoc2(), folder + "temp2.doc");
    // The first object let the bank go when it ended.
    EXPECT_TRUE(second->OpenMdbConn(bank));
}

} // namespace

TEST_F(EngineObjectTest, WordIsAttachedQuitAndGivesTheDocumentExtension)
{
    auto engine = newEngine();
    ASSERT_TRUE(engine);
    word::Application* app = engine->GETWord();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(engine->GETWord(), app); // the running instance is attached, not a second one
    EXPECT_TRUE(app->Running());

    // A written extension holds only until the next read asks Word again.
    engine->FileKzm(".doc");
    EXPECT_EQ(engine->FileKzm(), ".docx");

    app->Documents().Add();
    EXPECT_EQ(app->Documents().Count(), 1);
    engine->CloSeWord(false);
    EXPECT_FALSE(app->Running());
    word::Application* again = engine->GETWord();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Running());
    EXPECT_EQ(again->Documents().Count(), 0);
    engine->CloSeWord(false);
}
