#pragma once
// What the engine's benchmark programs share: a temporary program folder and platform root,
// boxes that answer themselves, and question documents made through the Word stand-in.
#include "platform/forms/script.h"
#include "platform/word/word.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>

namespace com {
std::atomic<long>& ServerLocks()
{
    static std::atomic<long> locks{0};
    return locks;
}
} // namespace com

namespace enginebench {

struct Program
{
    Program()
    {
        qputenv("QUILMO_ROOT", root.path().toLocal8Bit());
        qputenv("QUILMO_APP_PATH", dir.path().toLocal8Bit());
        forms::script::SetScripted(true);
    }
    QTemporaryDir dir, root;
};

// A .docx with one paragraph per text, made in `folder`.
inline QByteArray Docx(const QString& folder, const QStringList& paragraphs)
{
    auto app = word::Application::Instance();
    word::Document d = app->Documents().Add(QString(), false, 0, false);
    d.Content().Text(paragraphs.join('\r'));
    const QString file = folder + "/made.docx";
    d.SaveAs(file);
    d.Close(word::wdDoNotSaveChanges);
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace enginebench
