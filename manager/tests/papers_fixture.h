#pragma once
// The main window on the sample bank with its types and abilities listed, a paper name set and
// every question in the list: what the paper commands start from.
#include "manager/tests/manager_fixture.h"

#include <QString>

class frmMain;
namespace forms {
class MenuArray;
}
namespace word {
class Document;
}

namespace mgrtest {

class PaperCommandTest : public ManagerTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Fills the bank the window opens: the fixture's sample questions, question 13 left out.
    virtual void fillBank();
    // A real click on the toolbar button with that caption.
    void clickButton(const QString& caption);
    // The menu item as the teacher chooses it (its action triggered).
    void choose(forms::MenuArray* menu, int index);
    // The paper as Word holds it (null when not open), its text with the hidden markers shown,
    // and the number of questions in it.
    word::Document paper() const;
    QString paperText() const;
    int paperQuestions() const;
    // The numbers of the questions in the paper, in paper order.
    QStringList paperNumbers() const;
    // The document.xml of a saved .docx.
    static QString documentXml(const QString& path);
    QString lastShown() const;
    QString status() const;
    frmMain* w = nullptr;
};

} // namespace mgrtest
