#pragma once
// Cleaning a document taken from a web site of the site's marks.
#include "platform/word/word.h"

#include <QStringList>

namespace NewMacros {

// Asks first, then cleans the drawing board's working document; false when it was not done
// (declined, or no working document: then the user was told).
bool ClearWebMarks();
// The clean-up itself, in one undoable step: the texts removed, hyperlinks blanked,
// alternative texts cleared, text boxes and pictures under 5 pt deleted, the first section's
// headers and footers emptied, the view set back to the page layout's main text.
void ClearWebMarks(word::Document doc, const QStringList& texts);

} // namespace NewMacros
