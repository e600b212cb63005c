#include "platform/forms/clipboard.h"

#include "platform/forms/dataobject.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace forms::Clipboard {

namespace {
QClipboard* board()
{
    return QGuiApplication::clipboard();
}
} // namespace

void Clear()
{
    if (auto* b = board())
        b->clear();
}

void SetText(const QString& text)
{
    if (auto* b = board())
        b->setText(text);
}

QString GetText()
{
    auto* b = board();
    return b ? b->text() : QString();
}

void SetData(const QImage& picture)
{
    auto* b = board();
    if (!b)
        return;
    auto* m = new QMimeData;
    m->setImageData(picture);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    picture.save(&buf, "PNG");
    m->setData("image/png", png);
    b->setMimeData(m);
}

QImage GetData()
{
    auto* b = board();
    if (!b || !b->mimeData())
        return {};
    const QMimeData* m = b->mimeData();
    if (m->hasFormat("image/png")) {
        QImage img;
        if (img.loadFromData(m->data("image/png"), "PNG"))
            return img;
    }
    return m->hasImage() ? qvariant_cast<QImage>(m->imageData()) : QImage();
}

void SetFragment(const QByteArray& fragment, const QString& plainText)
{
    auto* b = board();
    if (!b)
        return;
    auto* m = new QMimeData;
    m->setData(kFragmentMime, fragment);
    if (!plainText.isEmpty())
        m->setText(plainText);
    b->setMimeData(m);
}

QByteArray GetFragment()
{
    auto* b = board();
    return b && b->mimeData() ? b->mimeData()->data(kFragmentMime) : QByteArray();
}

bool GetFormat(int format)
{
    auto* b = board();
    return b && DataObject(b->mimeData()).GetFormat(format);
}

} // namespace forms::Clipboard
