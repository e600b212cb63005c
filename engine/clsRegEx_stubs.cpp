// The Word members that come with later work: each does nothing yet and gives its failure value.
#include "engine/clsRegEx_impl.h"

// Papers in Word: composing, headings, answers, the two-way table and the editing tools.
void clsRegEx::WordUndo(int16_t, const QString&, const QString&, const QString&, QObject*) {}

void clsRegEx::picShape(word::Document*, bool) {}

bool clsRegEx::DFind(word::Selection*, bool)
{
    return false;
}

bool clsRegEx::WordFind(word::Selection*)
{
    return false;
}

void clsRegEx::TkAnserS(int16_t) {}

void clsRegEx::TikuOut(StringTable&, QStringList&, const QStringList&, int16_t) {}

void clsRegEx::DoWeiTable() {}
