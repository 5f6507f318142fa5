#pragma once

namespace F2 {

// Registers the tree view's markup tags "ViewItemsTree" and "view_tree_row" with their attribute tables.
// Idempotent; the program calls it at start-up, before the first layout is read.
void registerTreeView();

} // namespace F2
