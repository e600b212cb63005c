#pragma once
// Import documents as a teacher writes them: a title, type headings, numbered questions with
// choices, a picture, a formula, a composite question, and answers as lines and as a table.
#include <QString>

namespace mgrtest {

// Writes the paper to `path` (.docx through the Word stand-in) and, when LibreOffice is there,
// saves it once through LibreOffice so that it is not only our own writer's output. Gives
// whether LibreOffice wrote it.
bool WriteImportPaper(const QString& path, bool throughLibreOffice = true);

} // namespace mgrtest
