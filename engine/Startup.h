#pragma once
// The programs' start-up check: the components (and the platform libraries they load from
// beside themselves) that are missing from the system folder are copied there from the
// program folder and registered. And their end: a close request from outside, and the
// word-processor documents that would go with the program.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QCoreApplication;
namespace word {
class Document;
}

namespace startup {

// The four components, in the order they are checked.
QStringList ComponentFiles();

// The system folder with exactly one trailing separator; "" when there is none.
QString GetSystemFolder();

// Copies the missing platform libraries, then each missing component, registering it with the
// program folder's registration program and waiting for it (the programs use the components
// right after). `beforeEach(i)` runs before component i is looked at, `afterInstall(i)` after
// it was installed. Returns the components installed; what could not be copied is added to
// `failed`.
QStringList InstallComponents(const std::function<void(int)>& beforeEach = {},
                              const std::function<void(int)>& afterInstall = {},
                              QStringList* failed = nullptr);

// Says which components could not be installed: through the engine's box, or the platform's
// when there is no engine. Nothing when `failed` is empty.
void ReportFailedComponents(const QStringList& failed);

// Asks every running process of that executable name in the program folder, but this one, to
// close (a forced end only after a few seconds). Returns how many were asked.
int CloseOtherProgram(const QString& exeName);

// A request to close (SIGTERM: a newer instance, the other program's start-up, the desktop's
// log-out) ends every event loop at once. The boxes, dialogs and modal forms open then return as
// cancelled, and so does every one the running code opens after it, so that the code runs to its
// end and the program's top loop ends after it. Nothing is freed meanwhile: the program closes in
// order once Exec has returned (CloseRequested then says why it returned).
void CloseOnRequest(QCoreApplication& app);
bool CloseRequested();
// Forgets a request that has been acted on, for a process that goes on after its end (a test).
void ClearCloseRequest();
// The program's top event loop; returns at once when a close was requested before it started.
int Exec(QCoreApplication& app);

// The word processor's open documents whose changes are not on disk (the documents of the panes
// are the bank's, not among them).
std::vector<word::Document> UnsavedDocuments();
// Their names, as the word processor shows them: "《初中物理试卷.docx》、《文档1》".
QString DocumentNames(const std::vector<word::Document>& docs);
// Saves each into its file; one that never had a file goes into the program folder's paper
// folder WordFile under its name, without replacing a file there. The documents that could not be
// saved, each with why, go to `failed`. Returns the files written.
QStringList SaveDocuments(const std::vector<word::Document>& docs, QStringList* failed = nullptr);
// At the user's exit: asks what to do with the unsaved documents (the teacher's box) and saves
// them on 确定. False when a document could not be saved: the program is then not to end, and
// has said so. A close request while the box is open keeps the documents for the program's end.
bool KeepDocumentsAtExit();
// At the end after a close request: the unsaved documents are saved without asking (there is no
// one left to answer), so that none is lost.
void KeepDocumentsAtClose();

} // namespace startup
