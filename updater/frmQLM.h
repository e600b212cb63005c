#pragma once
// The updater's one window: the version message on the left button, the exit button on the
// right, and under both the download's progress bar.
#include "controls/XPButton.h"
#include "controls/upProBar.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/form.h"

#include <QLockFile>
#include <QPointer>
#include <memory>

class QMessageBox;
class clsUPQLM;

class frmQLM : public forms::Form
{
    Q_OBJECT
public:
    explicit frmQLM(QWidget* parent = nullptr);
    ~frmQLM() override;

    // Form_Load with the program's arguments. False when the window unloads at once (the
    // program ends without showing anything).
    bool Form_Load(const QString& commandLine);
    void XPButton1_Click(int Index);
    clsUPQLM& UPQLM();

    forms::ControlArray<controls::XPButton> XPButton1;
    controls::upProBar* upProBar1 = nullptr;
    QString mCmdFile;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void FitCaptions();
    void AskToCancel();

    std::unique_ptr<clsUPQLM> upqlm_;
    std::unique_ptr<QLockFile> instance_;
    // While the list is fetched and checked, and while the package is: the window answers,
    // and leaving it cancels the request (after asking, during the package).
    enum class Busy { No, Checking, Downloading } busy_ = Busy::No;
    QPointer<QMessageBox> ask_;
};
