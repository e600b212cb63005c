#pragma once
// The data of a drag and drop or of the clipboard, read by format as the system does
// (1 text, 2 picture, the Word stand-in's document fragment).
#include <QImage>
#include <QMimeData>
#include <QString>
#include <QVariant>

class QWidget;

namespace forms {

// Type of document fragments (the Word stand-in's private clipboard type).
inline constexpr const char kFragmentMime[] = "application/x-quilmo-fragment";
// Marks a drag started by one of the system's own controls (the dragged control's address).
inline constexpr const char kControlDragMime[] = "application/x-quilmo-control";

// The source control of a drag started by one of the system's controls (nullptr otherwise).
QWidget* DragSourceOf(const QMimeData* data);
QMimeData* MakeControlDrag(QWidget* source);

class DataObject
{
public:
    explicit DataObject(const QMimeData* data) : data_(data) {}
    bool GetFormat(int format) const;
    // Text (1), picture (2, 8), local file paths (15) or fragment bytes; an invalid value when
    // the format is absent.
    QVariant GetData(int format) const;
    QString text() const { return data_ ? data_->text() : QString(); }
    const QMimeData* mime() const { return data_; }

private:
    const QMimeData* data_;
};

} // namespace forms
