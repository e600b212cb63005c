#pragma once
// A program folder with the components registered, one bank made from the template and a real
// engine object whose boxes are scripted and whose calls are recorded.
#include "manager/tests/forwarding_engine.h"
#include "tests/harness/harness.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <utility>

class frmMain;
namespace forms {
class Node;
class TreeView;
} // namespace forms

namespace mgrtest {

class ScriptedEngine : public ForwardingEngine
{
public:
    using ForwardingEngine::ForwardingEngine;

    // Answers of the boxes, taken in order; an input box without one is left with its exit button.
    QStringList inputs;
    QList<bool> answers;
    struct Box
    {
        QString text, title, proposed;
        int icon = 0;
        int engineBefore = 0; // boxes the engine had shown itself by then
    };
    QList<Box> shown;
    // The window's boxes and those the engine shows itself (which never pass through here), in
    // the order they came; the engine's since the script record was last reset.
    QList<Box> everyBox() const;
    QStringList searches;         // statements handed to SearchFile
    QString lastSummary;          // what the last SearchFile answered
    QStringList updates;          // statements handed to TkUpdate
    QString failUpdateContaining; // a TkUpdate whose statement contains this fails
    int treeFills = 0, leafReads = 0, closeExeCalls = 0;

    forms::TreeView* tree = nullptr;
    forms::ListView* list = nullptr;

    void TreeVObj(forms::TreeView* value) override;
    void ListVObj(forms::ListView* value) override;
    QString InputBoxXP(const QString& strLabel, const QString& strTitle, const QString& strText,
                       bool BLoExit) override;
    bool msGBoxXP(const QString& strM, int16_t msGIcon, bool BLoOx, const QString& strTitle) override;
    QString SearchFile(const QString& SQLdb, bool IsNotImage) override;
    bool TkUpdate(const QString& mstrSQL) override;
    void AddTvwc(bool BLoZhang, bool mExpanded) override;
    void TreeViewNo(const QString& IsZhang, forms::Node* mNodeTag) override;
    // Answers of CloseExe, taken in order; false (no archiver at work) when none is left.
    QList<bool> archiverRuns;
    bool CloseExe(const QString&) override
    {
        ++closeExeCalls;
        return archiverRuns.isEmpty() ? false : archiverRuns.takeFirst();
    }
    void CloSeWord(bool value) override;
    // Runs once inside the next text clean-up, as something the teacher does while a document
    // is still being opened.
    std::function<void()> duringCleanUp;
    bool DFind(word::Selection* SeleObj, bool bloFind) override
    {
        if (auto f = std::exchange(duringCleanUp, nullptr))
            f();
        return ForwardingEngine::DFind(SeleObj, bloFind);
    }
};

// The first node of the tree with that text, under `under` when one is given.
forms::Node* FindNode(forms::TreeView* tree, const QString& text, forms::Node* under = nullptr);
// The texts of a node's children, in order.
QStringList ChildTexts(forms::Node* node);
// A real click on the main window's toolbar button with that caption.
void ClickToolbarButton(frmMain* w, const QString& caption);

// Runs `during` inside the slide show's loop once `start` has begun it; a show that is still
// running a while later is ended, so that a failing check cannot hang the run.
void InShow(const std::function<void()>& start, const std::function<void()>& during);

// What the engines were told about Word, kept beyond the engine object's life.
extern QList<bool> closeWordCalls;

class ManagerTest : public qbtest::ProgramFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new engine object (the program drops its own when the main window unloads).
    void newEngine();
    // data/<name>.QBD from the template bank.
    QString makeBank(const QString& name);
    // Opens the bank in the engine and fills it: sections under chapters and parts, test sets,
    // knowledge points, types, abilities and questions.
    void fillSampleBank();
    // Opens the bank through the chooser as the teacher does, which loads the main window.
    frmMain* openMainWindow();
    // Runs a statement on the open bank through the engine.
    bool sql(const QString& statement);
    QString one(const QString& query);  // first column of the first row, "" when none
    QString rows(const QString& query); // first column of every row, joined by "|"

    ScriptedEngine* engine = nullptr;
    QString bank;
};

} // namespace mgrtest
