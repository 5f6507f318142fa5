#include "app/shell/MainElementTree.h"

#include "engine/ui/element/TooltipState.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/views/UIView.h"
#include "engine/ui/views/UIViewManager.h"
#include "engine/ui/widgets/Hints.h"

namespace F2 {

namespace {

class MainView final : public UIView {
public:
    const char* name() const override { return "main"; }
};

} // namespace

MainElementTree::MainElementTree()
    : m_view(std::make_unique<MainView>()) {
    UIElement& root = m_view->element();
    root.setName("root");
    root.setWidthMode(SizeFullscreen);
    root.setHeightMode(SizeFullscreen);
    UIViewManager& views = UIViewManager::instance();
    m_viewChanged = views.viewChanged.connect([](UIView* view) {
        if (view)
            setHintRoot(&view->element());
    });
    views.addView(m_view.get());
    views.openView(m_view.get());
}

MainElementTree::~MainElementTree() {
    TooltipState::instance().hide();
    m_viewChanged.reset();
    UIViewManager::instance().closeView(m_view.get());
    if (hintRoot() == &m_view->element())
        setHintRoot(nullptr);
    m_view.reset();
    UIElement::deletePending();
}

UIElement* MainElementTree::root() const {
    return &m_view->element();
}

} // namespace F2
