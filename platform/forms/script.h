#pragma once
// The script seam of the boxes, the dialogs and pop-up menus: a test queues the answers and
// reads back what was shown. While scripting is on (always on the offscreen platform) a box,
// dialog or menu that finds no queued answer of its kind does not wait for a user: it records
// a failure and ends as a cancel at once.
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace forms::script {

enum class Action {
    Ok,     // the OK button
    Exit,   // the exit button
    Enter,  // Enter in the input field
    Escape, // Escape in the input field
    Close,  // the window's close button
    Cancel, // a dialog cancelled
    Choose  // a dialog or menu answered with the value
};

struct Answer
{
    QString kind; // "box", "file", "folder", "colour", "font", "menu"
    Action action = Action::Ok;
    bool typed = false; // box: `text` replaces the field's text first
    QString text;       // typed text, path, folder or menu caption
    QColor colour;
    QFont font;
};

struct Shown
{
    QString kind, title, prompt;
    QString text;         // box: the field's starting text; file dialog: the starting name
    int icon = 0;         // box picture number
    bool picture = false; // the picture was drawn
    bool input = false, exitButton = false;
    QStringList filters; // file dialog entries as the system writes them
    QString folder;      // starting folder
    QString defaultSuffix;
    bool save = false, mustExist = false;
    QColor colour;
    QList<QColor> customColours;
    bool expanded = false;
    QStringList items; // menu captions
    bool answered = false;
};

void SetScripted(bool on);
bool Scripted();
void Reset(); // drops queued answers, the record and the failures

void Queue(const Answer& a);
void QueueOk();
void QueueExit();
void QueueEnter();
void QueueEscape();
void QueueClose();
// Types `text` into the input field, then acts.
void QueueTyped(const QString& text, Action then = Action::Ok);
void QueueFile(const QString& path);
void QueueFolder(const QString& path);
void QueueColour(const QColor& c);
void QueueFont(const QFont& f);
void QueueCancel(const QString& kind);
void QueueMenu(const QString& caption); // an empty caption closes the menu without a choice

int Pending();
QList<Shown> History();
Shown Last();
QStringList Failures();

// For the boxes and dialogs: records what is shown and hands out the next answer when it is
// of this kind; records a failure and gives nothing otherwise.
std::optional<Answer> Take(const Shown& shown);
void Fail(const QString& what);

} // namespace forms::script
