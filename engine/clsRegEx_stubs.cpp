// The Word members that come with later work: each does nothing yet and gives its failure value.
#include "engine/clsRegEx_impl.h"

// Papers in Word: composing, headings, answers, the two-way table and the editing tools.
void clsRegEx::TkAnserS(int16_t) {}

void clsRegEx::TikuOut(StringTable&, QStringList&, const QStringList&, int16_t) {}

void clsRegEx::DoWeiTable() {}
