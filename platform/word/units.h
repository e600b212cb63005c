#pragma once
// Word's units of text over the body's positions: where a unit begins and ends, as the
// selection's and ranges' movements and deletions count them.
#include "platform/word/docimpl.h"

#include <utility>

namespace word::units {

// The start of the next unit after pos; pos itself when there is none (the end of the story).
int Next(DocImpl& d, int pos, int unit);
// The start of the unit before pos, or of the unit pos lies inside; pos itself at the start.
int Prev(DocImpl& d, int pos, int unit);
// The unit that holds pos, as [start, end).
std::pair<int, int> Around(DocImpl& d, int pos, int unit);
// The last position a cursor may take: before the final paragraph mark.
inline int Last(DocImpl& d)
{
    return d.storyEnd() - 1;
}
// Word's word classes: 0 space, 1 Han, 2 letters and digits, 3 any other mark (alone).
int CharClass(QChar c);
// Whether c ends a paragraph or a cell, or stands at a table's edge.
bool IsBlockEnd(QChar c);

} // namespace word::units
