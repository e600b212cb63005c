#pragma once
// Import documents as a teacher writes them: a title, type headings, numbered questions with
// choices, a picture, a formula, a composite question, and answers as lines and as a table.
#include "manager/tests/manager_fixture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class frmMain;
namespace word {
class Document;
}

namespace mgrtest {

// Writes the paper to `path` (.docx through the Word stand-in) and, when LibreOffice is there,
// saves it once through LibreOffice so that it is not only our own writer's output. Gives
// whether LibreOffice wrote it.
bool WriteImportPaper(const QString& path, bool throughLibreOffice = true);
// What LibreOffice prints of a document, as text; empty with a failure when it cannot.
QString PrintedText(const QString& docx);
// The paragraphs' texts without their paragraph and end-of-cell marks.
QStringList Paragraphs(const word::Document& d);

// The main window on the sample bank, with the answer mark and the separators set.
class ImportTestBase : public ManagerTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The last box's text, "" when none was shown.
    QString lastShown() const;
    // The text of pane k's document, "" when it holds none.
    QString paneText(int k) const;
    // data/<name>, a document of the paragraphs in `text` (separated by "\r").
    QString write(const QString& name, const QString& text);
    // A click on the toolbar button of that caption, where the teacher clicks.
    void click(const QString& caption);
    // Selects a section of a chapter in the tree, as a click on it does.
    void chooseSection(const QString& chapter, const QString& section);
    frmMain* w = nullptr;

private:
    QByteArray savedTmp_;
};

} // namespace mgrtest
