#pragma once
// The controls a window lends the engine (tree, question list, type list, progress bar).
// Defined by the forms stand-in: forms::TreeView in treeview.h, forms::ListView in listview.h,
// forms::ProgressBar (what an upProBar offers: Max, Value, Visible) in progressbar.h.
namespace forms {
class TreeView;
class ListView;
class ProgressBar;
} // namespace forms
