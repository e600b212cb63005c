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
// Inserts the body of `src` at `at`, carrying its media, fields and links over.
bool ImportModel(const std::shared_ptr<DocImpl>& d, DocModel& src, QTextCursor& at);

} // namespace word
