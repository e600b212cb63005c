#pragma once
// The maintenance dialog: backs a bank up into an archive, restores it, or compacts it; the
// open bank is closed first and opened again once the archiver has ended.
#include "controls/XPButton.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsics.h"
#include "platform/forms/listview.h"

class frmuPZip : public forms::Form
{
    Q_OBJECT
public:
    // Loads the dialog for basCON::ZipMode; a loaded dialog keeps its place and reads the mode
    // when its action is pressed.
    static frmuPZip* Open();
    static frmuPZip* loaded();
    // Unloads the dialog, waiting or not.
    static void Close();

    forms::Shape* Shape1;
    forms::Label* LabZip;
    forms::ListView* LVZip;
    forms::ControlArray<controls::XPButton> CommZip;
    forms::Timer* Timer1;
    QString ZipFolder; // ends in a separator

    void BackList(const QString& extension);
    void CommZip_Click(int Index);
    void Timer1_Timer();

    // The bank being waited for ("" when none) and the last notice of the platform's box.
    QString waitingFor() const { return waitBank_; }
    // An archiver of the dialog's is at work: the buttons wait for it.
    bool busy() const { return busy_; }
    QString lastNotice;

    // A file size as the list shows it: KB below one MB (1,000,000 bytes), MB from there on.
    static QString SizeText(qint64 bytes);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    frmuPZip();
    void Form_Load();
    void setFolderLabel();
    void centreOverMainWindow();
    // Shows `what` as the wait and holds the buttons; "" ends the wait.
    void setBusy(const QString& what);
    void unloadSelf();
    QString waitBank_;
    bool busy_ = false;
    bool inRestore_ = false, unloadPending_ = false;
    QString idleLabel_;
};
