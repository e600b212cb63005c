#include "resources/basCONHB.h"

#include "engine/Engine.h"
#include "engine/Startup.h"
#include "platform/ado/sql.h"
#include "platform/forms/treeview.h"
#include "platform/present/present.h"
#include "platform/win/paths.h"
#include "resources/frmPicHB.h"
#include "resources/frmRegHB.h"
#include "resources/frmWgs.h"

#include <QApplication>
#include <QTimer>

namespace basCONHB {

QString TempDir;
QString DocKzm;
int16_t LibMode = -1;
word::Application* WordObj = nullptr;
QString WorkDocName;
QString IniPath;

namespace {

com::Ptr<_MenuIconSkin>& menuSkinObj()
{
    static com::Ptr<_MenuIconSkin> skin;
    return skin;
}

} // namespace

void Main()
{
    IniPath = win::AppPath() + "\\data\\sysFile.ini";
    QStringList failed;
    startup::InstallComponents({}, {}, &failed);
    startup::ReportFailedComponents(failed);
    if (auto& e = Engine())
        TempDir = e->sTemPath();
    auto* chooser = new frmRegHB;
    chooser->show();
}

QString GetSystemFolder()
{
    return startup::GetSystemFolder();
}

com::Ptr<_MenuIconSkin> AttachXpMenu()
{
    auto& skin = menuSkinObj();
    if (!skin) {
        skin = com::CreateObject<_MenuIconSkin>(xpmenu::kProgId);
        QWidget* window = LibMode != 0 ? static_cast<QWidget*>(frmWgs::loaded())
                                       : static_cast<QWidget*>(frmPicHB::loaded());
        if (skin && window && !skin->Attach(window))
            skin.reset();
    }
    return skin;
}

void ReleaseXpMenu(com::Ptr<_MenuIconSkin> value)
{
    auto& skin = menuSkinObj();
    if (!value && skin)
        skin->Detach();
    skin = std::move(value);
}

bool LoadDocumentChapters(forms::TreeView* tree, QString* error)
{
    auto& e = Engine();
    if (!tree || !e) {
        if (error)
            *error = QStringLiteral("没有打开的资源库");
        return false;
    }
    e->strSQL(QStringLiteral("select DISTINCT 章 from 文档章 where 章 is not null"));
    auto rs = e->TkRecord();
    if (!rs) {
        if (error)
            *error = e->LastDbError();
        return false;
    }
    tree->Nodes().Clear();
    forms::Node* root =
        tree->Nodes().Add({}, forms::tvwLast, QStringLiteral("\\\\Type"), QStringLiteral("文档管理"), 1);
    if (!root)
        return false;
    QStringList names;
    for (; !rs->EOF(); rs->MoveNext())
        names << rs->Fields(QStringLiteral("章")).Value().toString();
    rs->Close();
    for (const QString& name : names) {
        forms::Node* main = tree->Nodes().Add(root->Key(), forms::tvwChild, {}, name, 4, 3);
        if (!main)
            return false;
        tree->Nodes().Add(main->Index(), forms::tvwChild, {}, QStringLiteral("***"));
        main->Tag(name);
        // Expanding raises the tree's expand event, which brings in the sub-folders.
        main->Expanded(true);
    }
    if (tree->Nodes().Count() > 2)
        tree->SelectedItem(tree->Nodes().Item(2));
    return true;
}

namespace {

class LastWindowWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((e->type() == QEvent::Hide || e->type() == QEvent::Close) && o->isWidgetType() &&
            static_cast<QWidget*>(o)->isWindow())
            QuitWhenNoWindow();
        return false;
    }
};

} // namespace

void QuitWithLastWindow()
{
    static LastWindowWatch* watch = nullptr;
    if (!watch) {
        watch = new LastWindowWatch(qApp);
        qApp->installEventFilter(watch);
    }
}

void QuitWhenNoWindow()
{
    // Checked once the current event is done, so a window shown next in the same handler counts.
    QTimer::singleShot(0, qApp, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isWindow() && !w->inherits("QMenu"))
                return;
        QCoreApplication::quit();
    });
}

QString PresentationPath()
{
    return TempDir + WorkDocName + QStringLiteral(".pptx");
}

bool StartPowerPoint(QString* error)
{
    picboard::PptObj = present::GetObject(QStringLiteral("PowerPoint.Application"));
    if (!picboard::PptObj)
        picboard::PptObj = present::CreateObject(QStringLiteral("PowerPoint.Application"));
    if (!picboard::PptObj) {
        if (error)
            *error = QStringLiteral("演示程序不能启动");
        return false;
    }
    picboard::PptObj->Activate();
    picboard::PptObj->Visible(true);
    // One presentation of the board's at a time: a later switch goes back to it.
    present::Presentation pres = picboard::PptObj->Presentations().Item(PresentationPath());
    if (pres.IsNull()) {
        pres = picboard::PptObj->Presentations().Add(true);
        if (pres.IsNull() || !pres.SaveAs(TempDir + WorkDocName, 1, -2)) {
            if (error)
                *error = picboard::PptObj->LastError();
            return false;
        }
        const present::Slide slide = pres.Slides().Add(1, 1);
        if (present::DocumentWindow w = pres.Window(); !w.IsNull()) {
            w.View().GotoSlide(slide.SlideIndex());
            w.View().GotoSlide(1);
        }
    }
    if (present::DocumentWindow w = pres.Window(); !w.IsNull())
        w.Activate();
    return true;
}

} // namespace basCONHB
