#include "resources/frmRegHB.h"

#include "bankwin/Chooser.h"
#include "engine/Engine.h"
#include "platform/forms/vbtypes.h"
#include "platform/win/paths.h"
#include "platform/word/word.h"
#include "pnglib/LoadPNG.h"
#include "resources/basCONHB.h"
#include "resources/frmPicHB.h"
#include "resources/frmWgs.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QPointer>

namespace {

QPointer<frmRegHB>& theChooser()
{
    static QPointer<frmRegHB> c;
    return c;
}

const QString kSuffix = QStringLiteral("资源.QBD");

} // namespace

frmRegHB::frmRegHB()
{
    theChooser() = this;
    setAttribute(Qt::WA_DeleteOnClose, false);
    Caption(QStringLiteral("Quilmo题库资源"));
    StrEncry = bankwin::BuildChooser(this, StrEMDB);
    const char* options[] = {"文档管理", "理科画板"};
    for (int i = 0; i < 2; ++i) {
        auto* o = new forms::OptionButton(this);
        o->Caption(QString::fromUtf8(options[i]));
        o->Move(2640 + i * 1500, 3000, 1400, 300);
        QPalette pal = o->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        o->setPalette(pal);
        Option1.Add(i, o);
    }
    Option1(0)->Value(true);
    Label2 = new forms::Label(this);
    Label2->Caption(QStringLiteral("资源库"));
    Label2->ForeColor(forms::FromRGBValue(0x00FFFFFF));
    Label2->BackStyle(0);
    Label2->Move(120, 3600, 1500, 300);
    StrEMDB.OnEach([this](controls::XPButton* b, int i) {
        connect(b, &controls::XPButton::Click, this, [this, i] { StrEMDB_Click(i); });
    });
    connect(StrEncry, &controls::XPButton::Click, this, [this] { StrEncry_Click(); });
    Option1.OnEach([this](forms::OptionButton* o, int i) {
        connect(o, &forms::OptionButton::Click, this, [this, i] { Option1_Click(i); });
    });
    Form_Load();
    forms::CenterOnScreen(this);
}

frmRegHB* frmRegHB::loaded()
{
    return theChooser();
}

void frmRegHB::Form_Load()
{
    bankwin::PaintBanner(this, 10, 10);
    if (auto& e = Engine())
        basCONHB::DocKzm = e->FileKzm();
    ShowLibraries();
    Option1_Click(0);
}

QStringList frmRegHB::LibraryFiles()
{
    QStringList libs;
    for (const QString& name :
         win::Dir(win::JoinPath(win::AppPath(), "data") + "/*" + kSuffix, win::vbHidden | 1))
        if (name.endsWith(kSuffix) && name.size() > kSuffix.size())
            libs << name;
    return libs;
}

void frmRegHB::ShowLibraries()
{
    QStringList captions;
    for (const QString& lib : LibraryFiles())
        captions << lib.left(lib.size() - kSuffix.size());
    bankwin::ShowChoices(StrEMDB, captions, forms::ToTwips(frameGeometry().width()), 1.2);
}

void frmRegHB::Option1_Click(int)
{
    basCONHB::LibMode = Option1(0)->Value() ? -1 : 0;
}

void frmRegHB::StrEMDB_Click(int Index)
{
    controls::XPButton* button = StrEMDB(Index);
    if (!button || button->Caption().isEmpty()) {
        finish();
        return;
    }
    // The window of the other mode goes first, releasing the engine object of its library.
    if (basCONHB::LibMode == 0)
        frmWgs::UnloadWindow();
    else
        frmPicHB::UnloadWindow();
    const QString name = button->Caption();
    const QString file = name + kSuffix;
    auto& e = Engine();
    const bool ok = e && e->OpenMdbConn(win::AppPath() + "\\data\\" + file);
    if (!ok) {
        const QString why = e ? e->LastDbError() : QString();
        if (auto& box = Engine())
            box->msGBoxXP(QStringLiteral("资源库《") + name + QStringLiteral("》不能打开！") +
                              (why.isEmpty() ? QString() : "\n" + why),
                          5, false, QString());
        DropEngine();
        finish();
        return;
    }
    if (basCONHB::LibMode == 0) {
        e->strSQL(QStringLiteral("select Count(内容) from 作图表"));
        auto rs = e->TkRecord();
        if (!rs) {
            // Back to the chooser, so that another library or the other mode can be chosen.
            e->msGBoxXP(QStringLiteral("资源库《") + name +
                            QStringLiteral("》没有作图表，不能打开理科画板！请选择其他资源库或文档管理。"),
                        5, false, QString());
            e->CloseMdbConn();
            DropEngine();
            return;
        }
        const qint64 count = rs->EOF() ? 0 : rs->Fields(0).Value().toLongLong();
        rs->Close();
        if (count > 0) {
            QString why;
            if (!OpenWorkDoc(&why)) {
                e->msGBoxXP(QStringLiteral("理科画板的工作文档") + why, 5, false, QString());
                e->CloseMdbConn();
                DropEngine();
                return;
            }
            frmPicHB* panel = frmPicHB::instance();
            if (!panel->Form_Load(&why)) {
                e->msGBoxXP(QStringLiteral("理科画板不能打开：") + why, 5, false, QString());
                frmPicHB::UnloadWindow();
                return;
            }
            panel->show();
            finish();
            return;
        }
        basCONHB::LibMode = -1;
    }
    frmWgs* w = frmWgs::instance();
    QString why;
    if (basCONHB::LoadDocumentChapters(w->TreeView1, &why)) {
        w->show();
    } else {
        e->msGBoxXP(QStringLiteral("资源库《") + name + QStringLiteral("》的文档目录不能读取！") +
                        (why.isEmpty() ? QString() : "\n" + why),
                    5, false, QString());
        frmWgs::UnloadWindow();
    }
    finish();
}

bool frmRegHB::OpenWorkDoc(QString* error)
{
    basCONHB::WorkDocName = QStringLiteral("Quilmo题库");
    auto& e = Engine();
    basCONHB::WordObj = e ? e->GETWord() : nullptr;
    word::Application* app = basCONHB::WordObj;
    if (!app) {
        *error = QStringLiteral("不能建立：文字处理程序不能启动！");
        return false;
    }
    // The add-in template of the .doc Word versions has no counterpart here: documents are .docx.
    const QString path = basCONHB::TempDir + basCONHB::WorkDocName + basCONHB::DocKzm;
    word::Document doc = app->Documents().Item(path);
    if (doc.IsNull() || !doc.Activate()) {
        doc = app->Documents().Add();
        if (doc.IsNull() || !doc.SaveAs(path)) {
            // The blank document that was to become it is not left behind in the word processor.
            if (!doc.IsNull())
                doc.Close(word::wdDoNotSaveChanges);
            const QFileInfo at(path);
            *error = QStringLiteral("《") + at.fileName() + QStringLiteral("》不能保存：") +
                     (at.isDir() ? QStringLiteral("临时文件夹里有一个同名的文件夹。")
                                 : QStringLiteral("临时文件夹不能写入。")) +
                     QStringLiteral("\n") + basCONHB::TempDir;
            return false;
        }
    }
    app->Visible(true);
    return true;
}

void frmRegHB::StrEncry_Click()
{
    finish();
}

void frmRegHB::finish()
{
    if (done_)
        return;
    done_ = true;
    if (theChooser() == this)
        theChooser() = nullptr;
    Unload();
    deleteLater();
    basCONHB::QuitWhenNoWindow();
}

void frmRegHB::closeEvent(QCloseEvent* e)
{
    e->ignore();
    finish();
}
