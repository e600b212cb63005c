#pragma once
// How the student window reads its run from its controls, for the handlers of the runs, the
// answers and the Word output.
#include "practice/core/xkResults.h"
#include "practice/frmMainXK.h"

#include <QColor>

namespace xkrun {

inline const QColor kRight = QColor(0, 0, 255); // &HFF0000
inline const QColor kWrong = QColor(255, 0, 0); // 255, also the pairs of the question on screen
inline const QColor kOther = QColor(0, 255, 0); // &HFF00

// "F" practice or review, "T" test: the Tag of toolbar button 8.
QString RunKind(const frmMainXK& w);
void RunKind(frmMainXK& w, const QString& kind);
// A practice run, test run or review is open.
bool InRun(const frmMainXK& w);
bool InTest(const frmMainXK& w);
// The recorded pairs, up to the first that holds no answer.
int PairCount(const frmMainXK& w);
QList<xk::ResultPair> Pairs(const frmMainXK& w);
// The submit buttons that can still be pressed, by answer box.
QList<bool> OpenButtons(const frmMainXK& w);
// The program folder's data/<name>.
QString DataFile(const QString& name);
// The document pane that has the focus (the window's active control), nullptr when none has.
word::DocumentPane* ActivePane(const frmMainXK& w);

} // namespace xkrun
