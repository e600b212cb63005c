// Stream: long binary values to and from files.
#include "platform/ado/ado_impl.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <unistd.h>

namespace ado {

// ---------------------------------------------------------------- Stream

void Stream::Open()
{
    data_.clear();
    open_ = true;
}

void Stream::Close()
{
    data_.clear();
    open_ = false;
}

void Stream::Write(const QByteArray& bytes)
{
    if (open_)
        data_ += bytes;
}

QByteArray Stream::Read() const
{
    return open_ ? data_ : QByteArray();
}

bool Stream::SaveToFile(const QString& path, SaveOptionsEnum options)
{
    if (!open_ || path.isEmpty())
        return false;
    if (options == adSaveCreateNotExist) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        if (f.write(data_) != data_.size()) {
            f.close();
            f.remove();
            return false;
        }
        return f.flush();
    }
    // A reader of the file sees the old or the new bytes, never a part.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(data_) != data_.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool Stream::SaveToScratchFile(const QString& path)
{
    if (!open_ || path.isEmpty())
        return false;
    const QString part = path + QStringLiteral(".part");
    QFile f(part);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = f.write(data_) == data_.size() && f.flush();
    f.close();
    if (!written || ::rename(encode(part).constData(), encode(path).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

bool Stream::LoadFromFile(const QString& path)
{
    QFile f(path);
    if (!open_ || !f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    data_ = std::move(bytes);
    return true;
}

} // namespace ado
