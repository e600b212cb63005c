#include "platform/forms/nodeticks.h"

#include "platform/forms/treeview.h"

namespace forms {

int SetNodesChecked(Node* node, bool state)
{
    int n = 0;
    if (!node)
        return 0;
    for (Node* c = node->Child(); c; c = c->Next()) {
        c->Checked(state);
        n += (state ? 1 : 0) + SetNodesChecked(c, state);
    }
    return n;
}

int CountCheckedNodes(Node* node)
{
    int n = 0;
    if (!node)
        return 0;
    for (Node* c = node->Child(); c; c = c->Next())
        n += (c->Checked() ? 1 : 0) + CountCheckedNodes(c);
    return n;
}

} // namespace forms
