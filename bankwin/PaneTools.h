#pragma once
// The picture, field, formula and script tools of the toolbar menus 整理 and 公式, on the document
// of the pane the user works in; both main windows carry the same menus.
#include "engine/clsRegEx.h"

#include <QString>

namespace word {
class Application;
class DocumentPane;
} // namespace word

namespace bankwin {

// Runs the menu item `text` on the document of `pane` (the window's active control, nullptr when
// no pane has the focus). `wordObj` is the window's Word reference, taken from the engine when
// it holds none. False when `text` is no item of these menus.
bool PaneTool(const QString& text, word::DocumentPane* pane, _clsRegEx& engine, word::Application*& wordObj);

} // namespace bankwin
