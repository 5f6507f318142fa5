#include "engine/ui/treeview/TreeViewTags.h"

#include "engine/ui/treeview/ViewItemsTree.h"

namespace F2 {

void registerTreeView() {
    ViewItemsTree::registerClass();
}

} // namespace F2
