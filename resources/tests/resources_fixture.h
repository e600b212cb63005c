#pragma once
// A program folder with the components registered, a resource library made from the empty
// library, and a real engine object whose boxes are scripted and recorded.
#include "manager/tests/forwarding_engine.h"
#include "platform/forms/treeview.h"
#include "tests/harness/harness.h"

#include <QList>
#include <QStringList>

class frmWgs;

namespace zytest {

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
    QString failUpdateContaining; // a TkUpdate whose statement contains this fails

    QString InputBoxXP(const QString& strLabel, const QString& strTitle, const QString& strText,
                       bool BLoExit) override;
    bool msGBoxXP(const QString& strM, int16_t msGIcon, bool BLoOx, const QString& strTitle) override;
    bool TkUpdate(const QString& mstrSQL) override;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

class ResourcesTest : public qbtest::ProgramFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    void newEngine();
    // data/<name>资源.QBD from the empty library, holding these sub-folders ("章|节").
    QString makeLibrary(const QString& name, const QStringList& folders = {});
    // Stores a document with that name, type, sub-folder and bytes straight into the library file.
    void addDocument(const QString& library, const QString& folder, const QString& name, const QString& type,
                     const QByteArray& bytes, const QString& created = "2025年01月02日");
    // Opens the library through the chooser's button, in the document manager or (after a
    // click on the option) on the drawing board; the document manager when it was shown.
    frmWgs* openManager(const QString& name, bool drawingBoard = false);
    // Direct SQLite access to a library file, so checks do not rest on the code under test.
    QStringList rows(const QString& library, const QString& query);
    bool exec(const QString& library, const QString& statement);
    QString tempDir() const { return appPath() + "/tmp/"; }

    BoxEngine* engine = nullptr;
};

// Closes the drawing board and quits the word processor and the presentation program it
// started, changes dropped.
void CloseBoard();

// The node with that text (under that parent when given), and the texts of a node's children.
forms::Node* findNode(forms::TreeView* t, const QString& text, const QString& parent = {});
QStringList children(forms::Node* n);
} // namespace zytest
