#pragma once
// A program folder holding the sample bank, the components registered, and a real engine object
// whose boxes are answered from a queue and recorded.
#include "manager/tests/forwarding_engine.h"
#include "tests/harness/harness.h"

#include <QList>
#include <QStringList>
#include <functional>

class frmMainXK;
class frmRegXK;
namespace forms {
class Node;
class TreeView;
} // namespace forms

namespace xktest {

class BoxEngine : public ForwardingEngine
{
public:
    using ForwardingEngine::ForwardingEngine;

    QStringList inputs;  // answers of the input boxes, in order; none left: the exit button
    QList<bool> answers; // answers of the message boxes, in order; none left: not OK
    struct Shown
    {
        QString text, title;
        int icon = 0;
    };
    QList<Shown> shown;
    bool realBoxes = false;        // the engine's own boxes are shown instead (still recorded)
    std::function<void()> onInput; // runs as an input box is answered from the queue
    QStringList updates;           // statements handed to TkUpdate
    QString failUpdateContaining;  // a TkUpdate whose statement contains this fails

    QString InputBoxXP(const QString& strLabel, const QString& strTitle, const QString& strText,
                       bool BLoExit) override;
    bool msGBoxXP(const QString& strM, int16_t msGIcon, bool BLoOx, const QString& strTitle) override;
    bool TkUpdate(const QString& mstrSQL) override;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

// The first node of the tree with that text.
forms::Node* FindNode(forms::TreeView* tree, const QString& text);

class PracticeTest : public qbtest::ProgramFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new engine object (the program drops its own when a bank fails to open).
    void newEngine();
    // Opens the sample bank through the chooser's button, with a real click; the main window.
    frmMainXK* openSample();
    // First column of the first row of a query on the open bank, "" when none.
    QString one(const QString& query);

    BoxEngine* engine = nullptr;
};

} // namespace xktest
