#pragma once
// Moving content between documents: the clipboard's types, pasted and dropped content, and the
// body of one model inserted into another with its media, fields and links.
#include "platform/word/model.h"

#include <QImage>
#include <QString>
#include <QTextCursor>
#include <memory>

class QMimeData;

namespace word {

class DocImpl;

// Private clipboard type: the fragment as .docx content.
extern const char* const kFragmentMime;
QMimeData* FragmentMime(const std::shared_ptr<DocImpl>& d, const QTextCursor& selection);
// Inserts clipboard or dropped content at the cursor; false when there was nothing usable.
bool InsertMime(const std::shared_ptr<DocImpl>& d, QTextCursor& at, const QMimeData* mime);
// Inserts a picture as an inline picture with its own media part.
bool InsertPicture(const std::shared_ptr<DocImpl>& d, QTextCursor& at, const QImage& image);
// A picture of the floating shape whose anchor stands at pos; null when none does.
QImage ShapePicture(const std::shared_ptr<DocImpl>& d, int pos);
// A picture of [s, e) as the window shows it (hidden text only while it is shown); a
// floating shape alone as it is drawn.
QImage SelectionPicture(const std::shared_ptr<DocImpl>& d, int s, int e);
// Puts [s, e) on the system clipboard: as fragment, text and picture, or as a picture only.
bool CopyToClipboard(const std::shared_ptr<DocImpl>& d, int s, int e, bool pictureOnly, QString* error);
// Inserts what the clipboard holds: our fragment, else a picture, else text.
bool PasteFromClipboard(const std::shared_ptr<DocImpl>& d, QTextCursor& at, QString* error);
// [s, e) of `src` with the package it needs (formatting, media, fields, links): what a paste of
// a copy would insert, made without the system clipboard; null when the span is empty.
std::unique_ptr<DocModel> FragmentOf(const std::shared_ptr<DocImpl>& src, int s, int e);
// Inserts the body of `src` at `at`, carrying its media, fields and links over.
bool ImportModel(const std::shared_ptr<DocImpl>& d, DocModel& src, QTextCursor& at);

} // namespace word
