#pragma once
// What the current paper holds, read from the hidden item markers the paper members write after
// each question's number: the commands that write into a paper report what they wrote by it.
#include "engine/clsRegEx.h"
#include "platform/word/document.h"

namespace paperitems {

// The current paper (ActivWordFile + FileKzm) among Word's open documents; null when none.
word::Document OpenPaper(_clsRegEx& e);
// The number of questions in the current paper; 0 when it is not open.
int Count(_clsRegEx& e);

} // namespace paperitems
