#include "app/shell/MainElementTree.h"

#include "engine/core/AppCoreCommon.h"
#include "engine/ui/element/TooltipState.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/widgets/Hints.h"

namespace F2 {

MainElementTree::MainElementTree(AppCoreCommon& core)
    : m_core(core)
    , m_root(new UIElement()) {
    m_root->setName("root");
    m_root->setWidthMode(SizeFullscreen);
    m_root->setHeightMode(SizeFullscreen);
    m_core.setElementRoot(m_root);
    setHintRoot(m_root);
}

MainElementTree::~MainElementTree() {
    TooltipState::instance().hide();
    setHintRoot(nullptr);
    if (m_core.elementRoot() == m_root)
        m_core.setElementRoot(nullptr);
    delete m_root;
    UIElement::deletePending();
}

} // namespace F2
