#include "engine/ui/views/UIView.h"

#include "engine/platform/Uuid.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/views/UIViewManager.h"
#include "engine/ui/views/WindowsManager.h"
#include "engine/ui/widgets/TabRecord.h"

#include <algorithm>

namespace F2 {

UIView::UIView()
    : m_id(platform::Uuid::createRandom().toString()) {
    // Tab stops below the root join this list in tab-index order as they are added.
    m_element.tabRecord().order = &m_tabOrder;
}

UIView::~UIView() {
    // The registry's layer is not the view's to destroy with its tree.
    WindowsManager::releaseLayerFrom(&m_element);
    if (UIViewManager* manager = UIViewManager::existingInstance())
        manager->forgetView(this);
    // The tree leaves the tab order while the order still exists (it goes before the element).
    m_element.removeAllChildren();
    m_element.tabRecord().order = nullptr;
}

void UIView::onActivate() {
    m_blur = 0.0f;
    for (UIElement* candidate : m_tabOrder) {
        if (TabRecord::canTakeFocus(candidate, true, true)) {
            candidate->setFocus();
            return;
        }
    }
    m_element.setFocus();
}

void UIView::update() {
    UIElement::updateTree(&m_element);
}

void UIView::draw(renderer::Canvas& canvas) {
    const MVScreen* screen = MVScreen::instance();
    if (screen->width() == 0.0f || screen->height() == 0.0f)
        return;
    if (blurEnabled && m_blur > 0.0f) {
        canvas.blurCanvas(blurStrength());
        m_element.render(canvas);
        canvas.popBlur();
    } else {
        m_element.render(canvas);
    }
}

void UIView::setBlur(float amount) {
    m_blur = std::clamp(amount, 0.0f, 1.0f);
}

float UIView::blurStrength() const {
    return std::min(kMaxBlurStrength, kMaxBlurStrength * m_blur);
}

void UIView::markStart() {
    m_startTicks = UIEnvironment::current().wallTicks();
}

std::int64_t UIView::elapsedMs() const {
    return (UIEnvironment::current().wallTicks() - m_startTicks) / 10'000;
}

bool UIView::isCurrent() const {
    return m_element.isVisible() && UIViewManager::instance().currentView() == this;
}

} // namespace F2
