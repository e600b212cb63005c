// A program that links the platform layers and the engine it loads through CreateObject share
// one copy of each layer: its meta-objects, the Word application and the script queue.
#include "controls/TestAn.h"
#include "engine/tests/engine_fixture.h"
#include "platform/ado/ado.h"
#include "platform/com/com.h"
#include "platform/forms/listview.h"
#include "platform/forms/script.h"
#include "platform/forms/statusbar.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

#include <QFile>
#include <QWidget>
#include <dlfcn.h>
#include <memory>

using namespace enginetest;

namespace {

class OneCopy : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        forms::script::Reset();
        for (int i = 0; i < 5; ++i)
            bar.Panels().Add();
        bar.Panels().Item(1)->Text("章节名是：长度");
        bar.Panels().Item(3)->Text("选择题@理解");
        window.resize(800, 600);
    }
    void TearDown() override
    {
        forms::script::Reset();
        EngineTest::TearDown();
    }
    // A pane the program makes, showing a document with these paragraphs.
    std::unique_ptr<word::DocumentPane> pane(const QStringList& paragraphs)
    {
        auto app = word::Application::Instance();
        word::Document d = app->Documents().Add(QString(), false, 0, false);
        d.Content().Text(paragraphs.join('\r'));
        const QString file = dataPath() + QString("/pane%1.docx").arg(++panes_);
        EXPECT_TRUE(d.SaveAs(file));
        d.Close(word::wdDoNotSaveChanges);
        auto p = std::make_unique<word::DocumentPane>(&window);
        EXPECT_TRUE(p->CreateEmbed(file)) << p->LastError().toStdString();
        return p;
    }
    QStringList rows(_clsRegEx& engine, const QString& sql)
    {
        engine.strSQL(sql);
        QStringList out;
        for (auto rs = engine.TkRecord(); rs && !rs->EOF(); rs->MoveNext())
            out << rs->Fields(0).Value().toString();
        return out;
    }

    QWidget window;
    forms::StatusBar bar;
    forms::ListView list;
    int panes_ = 0;
};

} // namespace

TEST_F(OneCopy, TheEngineSeesTheProgramsMetaObjectsWordApplicationAndScriptQueue)
{
    auto engine = newEngine();
    ASSERT_TRUE(engine);

    // The engine library binds the pane's meta-object to the program's one.
    const QString library = com::LibraryOfClsid(com::ClsidFromProgId("QbCore.clsRegEx"));
    void* module = dlopen(library.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(module) << library.toStdString();
    EXPECT_EQ(dlsym(module, "_ZN4word12DocumentPane16staticMetaObjectE"),
              static_cast<const void*>(&word::DocumentPane::staticMetaObject));
    dlclose(module);

    // The Word application the program made is the one the engine attaches to.
    auto app = word::Application::Instance();
    EXPECT_EQ(engine->GETWord(), app.get());

    // Program-made panes reach the engine as panes: the question is saved from them.
    const QString bank = makeBank("物理");
    ASSERT_TRUE(engine->OpenMdbConn(backslashed(bank))) << engine->LastDbError().toStdString();
    engine->ListVObj(&list);
    TestAnArray boxes{new controls::TestAn(&window)};
    boxes.first()->Value("A");
    auto question = pane({"下列哪个是长度的单位？", "A.米 B.千克 C.秒 D.牛"});
    auto answer = pane({"解：米是长度的单位。"});
    EXPECT_EQ(engine->SaveToMdb(boxes, question.get(), answer.get(), &bar, true, 0), "");
    EXPECT_EQ(rows(*engine, "select 检录 from 文件表"), QStringList{"下列哪个是长度的单位A.米B.千克C"});

    // The same question again: the engine's box takes the answer the program queued.
    forms::script::QueueExit();
    boxes.first()->Value("A");
    EXPECT_EQ(engine->SaveToMdb(boxes, question.get(), answer.get(), &bar, true, 0), "QBD");
    EXPECT_EQ(forms::script::Pending(), 0);
    EXPECT_EQ(forms::script::Last().title, "查询到相似或相同试题在列表框当中！");
    EXPECT_TRUE(forms::script::Failures().isEmpty());
    EXPECT_EQ(rows(*engine, "select 编号 from 文件表").size(), 1);
    engine->CloseMdbConn();
}
