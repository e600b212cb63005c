#include "platform/forms/script.h"

#include "platform/forms/filedialog.h"

#include <QGuiApplication>
#include <QMutex>
#include <deque>

namespace forms::script {

namespace {
struct State
{
    std::optional<bool> scripted;
    std::deque<Answer> queue;
    QList<Shown> history;
    QStringList failures;
};
State& state()
{
    static State s;
    return s;
}
void queue(const QString& kind, Action a, const QString& text = {}, bool typed = false)
{
    Answer ans;
    ans.kind = kind;
    ans.action = a;
    ans.text = text;
    ans.typed = typed;
    Queue(ans);
}
} // namespace

void SetScripted(bool on)
{
    state().scripted = on;
}

bool Scripted()
{
    if (state().scripted)
        return *state().scripted;
    return qEnvironmentVariableIntValue("QB_SCRIPTED") == 1 ||
           QGuiApplication::platformName() == QLatin1String("offscreen");
}

void Reset()
{
    dialogs::ForgetFolders();
    state().queue.clear();
    state().history.clear();
    state().failures.clear();
}

void Queue(const Answer& a)
{
    state().queue.push_back(a);
}

void QueueOk()
{
    queue("box", Action::Ok);
}
void QueueExit()
{
    queue("box", Action::Exit);
}
void QueueEnter()
{
    queue("box", Action::Enter);
}
void QueueEscape()
{
    queue("box", Action::Escape);
}
void QueueClose()
{
    queue("box", Action::Close);
}
void QueueTyped(const QString& text, Action then)
{
    queue("box", then, text, true);
}
void QueueFile(const QString& path)
{
    queue("file", Action::Choose, path);
}
void QueueFolder(const QString& path)
{
    queue("folder", Action::Choose, path);
}
void QueueColour(const QColor& c)
{
    Answer a;
    a.kind = "colour";
    a.action = Action::Choose;
    a.colour = c;
    Queue(a);
}
void QueueFont(const QFont& f)
{
    Answer a;
    a.kind = "font";
    a.action = Action::Choose;
    a.font = f;
    Queue(a);
}
void QueueCancel(const QString& kind)
{
    queue(kind, Action::Cancel);
}
void QueueMenu(const QString& caption)
{
    queue("menu", caption.isEmpty() ? Action::Cancel : Action::Choose, caption);
}

int Pending()
{
    return static_cast<int>(state().queue.size());
}

QList<Shown> History()
{
    return state().history;
}

Shown Last()
{
    return state().history.isEmpty() ? Shown{} : state().history.last();
}

QStringList Failures()
{
    return state().failures;
}

void Fail(const QString& what)
{
    state().failures << what;
}

std::optional<Answer> Take(const Shown& shown)
{
    Shown s = shown;
    auto& q = state().queue;
    std::optional<Answer> out;
    if (!q.empty() && q.front().kind == shown.kind) {
        out = q.front();
        q.pop_front();
        s.answered = true;
    } else {
        Fail(QString("%1 \"%2\" shown without a queued answer%3")
                 .arg(shown.kind, shown.title.isEmpty() ? shown.prompt : shown.title,
                      q.empty() ? QString() : " (next queued: " + q.front().kind + ")"));
    }
    state().history << s;
    return out;
}

} // namespace forms::script
