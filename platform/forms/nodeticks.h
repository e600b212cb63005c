#pragma once
// Ticks over a node's descendants, as the windows with a checkable tree need them.
namespace forms {

class Node;

// Every descendant takes the state; the number of ticked descendants afterwards.
int SetNodesChecked(Node* node, bool state);
// The number of ticked descendants (0 for no node).
int CountCheckedNodes(Node* node);

} // namespace forms
