#include "engine/ui/forms/LeanListbox.h"

#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/themes/VozThemeData.h"

#include <algorithm>
#include <cmath>

namespace F2::New {

namespace {

constexpr float kMoveThreshold = 0.5f;

} // namespace

LeanListbox::LeanListbox() {
    registerTrackedDrawing<LeanListbox>();
    setContentAlign(ContentStackVertical);
    setClipChildren(true);
    setScrollDirections(false, true);
    setSolid(true);
}

LeanListbox::~LeanListbox() = default;

void LeanListbox::registerClass() {
    static const bool done =
        (registerControlClass<LeanListbox>(kTag, *newControlAttributeTable(), true), true);
    (void)done;
}

void LeanListbox::setItemFactory(Dfc::ViewFactory* factory) {
    m_itemFactory = factory;
    rebuild();
}

float LeanListbox::contentHeightOfItems() const {
    if (m_geometry.empty())
        return 0.0f;
    return m_geometry.back().offset + m_geometry.back().height;
}

Dfc::View* LeanListbox::viewAt(unsigned int index) const {
    if (index < m_firstRealized || index >= m_firstRealized + m_realizedCount)
        return nullptr;
    return dynamic_cast<Dfc::View*>(childAt(1 + (index - m_firstRealized)));
}

std::unique_ptr<Dfc::View> LeanListbox::makeView(unsigned int index) {
    if (!m_itemFactory || !m_items)
        return nullptr;
    Dfc::ModelBase** item = m_items->at(index);
    return m_itemFactory->create(item ? *item : nullptr, this);
}

void LeanListbox::measure(unsigned int index, bool moveFollowing) {
    ItemGeometry& record = m_geometry[index];
    if (!m_itemFactory) {
        record = {};
        return;
    }
    const float oldOuter = record.outerHeight;
    if (std::unique_ptr<Dfc::View> view = makeView(index)) {
        const Margins margins = view->getMargins();
        record.height = view->getHeight();
        record.marginTop = margins.top;
        record.marginBottom = margins.bottom;
        record.outerHeight = record.marginTop + record.height + record.marginBottom;
    } else {
        record.marginTop = record.marginBottom = record.height = record.outerHeight = 0.0f;
    }
    record.offset = index == 0 ? 0.0f : m_geometry[index - 1].offset + m_geometry[index - 1].outerHeight;
    const float difference = record.outerHeight - oldOuter;
    if (moveFollowing && std::fabs(difference) >= kMoveThreshold) {
        for (std::size_t i = index + 1; i < m_geometry.size(); ++i)
            m_geometry[i].offset += difference;
    }
}

void LeanListbox::dropViews() {
    removeAllChildren();
    m_firstRealized = 0;
    m_realizedCount = 0;
}

void LeanListbox::rebuild() {
    dropViews();
    m_geometry.clear();
    if (!m_items)
        return;
    m_geometry.resize(m_items->size());
    for (unsigned int i = 0; i < m_geometry.size(); ++i)
        measure(i, false);
    float running = 0.0f;
    for (ItemGeometry& record : m_geometry) {
        record.offset = running;
        running += record.outerHeight;
    }
}

void LeanListbox::onItemsReplaced() {
    clearSelection();
    rebuild();
}

// Views are matched to items by position, so a change of positions drops them and the next update makes
// the visible ones again.
void LeanListbox::onItemInserted(unsigned int index) {
    if (index > m_geometry.size())
        return;
    m_geometry.insert(m_geometry.begin() + index, ItemGeometry{});
    measure(index, true);
    dropViews();
}

void LeanListbox::onItemRemoved(unsigned int index) {
    if (index >= m_geometry.size())
        return;
    const float outer = m_geometry[index].outerHeight;
    m_geometry.erase(m_geometry.begin() + index);
    for (std::size_t i = index; i < m_geometry.size(); ++i)
        m_geometry[i].offset -= outer;
    dropViews();
}

void LeanListbox::onItemChanged(unsigned int index) {
    Dfc::View* old = viewAt(index);
    if (!old)
        return;
    std::unique_ptr<Dfc::View> view = makeView(index);
    if (!view)
        return;
    Dfc::View* created = view.release();
    itemViewCreated.fire(index, *created);
    insertChild(indexOfChild(old), created);
    old->deleteLater();
}

void LeanListbox::ensureSpacers() {
    if (childCount() >= 2)
        return;
    removeAllChildren();
    m_firstRealized = 0;
    m_realizedCount = 0;
    appendChild(new UIElement());
    appendChild(new UIElement());
}

void LeanListbox::realize() {
    ensureSpacers();
    const std::size_t n = std::min(itemCount(), m_geometry.size());
    // The window: the first item reaching below the part scrolled out, then items until the list's height
    // is covered, and one more.
    unsigned int first = 0;
    unsigned int end = 0;
    if (n > 0 && m_itemFactory) {
        const float hidden = -scrollOffsetY();
        while (first + 1 < n && m_geometry[first].offset + m_geometry[first].outerHeight <= hidden)
            ++first;
        const float visible = std::max(height(), 1.0f);
        float covered = 0.0f;
        end = first;
        while (end < n && covered < visible)
            covered += m_geometry[end++].outerHeight;
        end = static_cast<unsigned int>(std::min<std::size_t>(end + 1, n));
    }
    const unsigned int oldFirst = m_firstRealized;
    const unsigned int oldEnd = m_firstRealized + static_cast<unsigned int>(m_realizedCount);
    if (first != oldFirst || end != oldEnd) {
        // Views outside the new window go; the ones inside stay in order between the spacers.
        std::vector<UIElement*> leaving;
        for (unsigned int i = oldFirst; i < oldEnd; ++i) {
            if (i < first || i >= end)
                leaving.push_back(childAt(1 + (i - oldFirst)));
        }
        for (UIElement* view : leaving)
            view->deleteLater();
        for (unsigned int i = first; i < end; ++i) {
            if (i >= oldFirst && i < oldEnd)
                continue;
            std::unique_ptr<Dfc::View> view = makeView(i);
            if (!view)
                view = std::make_unique<Dfc::View>();
            Dfc::View* created = view.release();
            itemViewCreated.fire(i, *created);
            insertChild(static_cast<int>(1 + (i - first)), created);
        }
        m_firstRealized = first;
        m_realizedCount = end - first;
    }
    UIElement* top = firstChild();
    UIElement* bottom = lastChild();
    if (n == 0 || m_realizedCount == 0) {
        top->setHeight(0.0f);
        bottom->setHeight(n == 0 ? 0.0f : m_geometry[n - 1].offset + m_geometry[n - 1].outerHeight);
        return;
    }
    const ItemGeometry& last = m_geometry[n - 1];
    const ItemGeometry& lastRealized = m_geometry[end - 1];
    top->setHeight(m_geometry[first].offset);
    bottom->setHeight(
        std::max(0.0f, last.offset + last.outerHeight - (lastRealized.offset + lastRealized.outerHeight)));
}

void LeanListbox::onUpdate() {
    if (scrollOffsetY() != m_lastScrollOffset) {
        m_lastScrollOffset = scrollOffsetY();
        m_scrolledSincePress = true;
    }
    realize();
}

void LeanListbox::onPress(float, float) {
    m_scrolledSincePress = false;
    setFocus();
}

int LeanListbox::itemAt(float y) const {
    const float content = y - scrollOffsetY();
    for (std::size_t i = 0; i < m_geometry.size(); ++i) {
        if (m_geometry[i].offset + m_geometry[i].outerHeight > content)
            return content < 0.0f && i == 0 ? -1 : static_cast<int>(i);
    }
    return -1;
}

void LeanListbox::onClick(float x, float y) {
    const ElementRef self = ref();
    UIElement::onClick(x, y);
    if (!self.get() || m_scrolledSincePress)
        return;
    const int index = itemAt(y);
    if (index < 0)
        return;
    Dfc::View* view = viewAt(static_cast<unsigned int>(index));
    if (view && view->isEnabled())
        itemClicked.fire(static_cast<unsigned int>(index));
}

void LeanListbox::scrollIntoView(unsigned int index) {
    if (index >= m_geometry.size())
        return;
    const ItemGeometry& record = m_geometry[index];
    const float visibleTop = -scrollOffsetY();
    const float visibleHeight = getHeight();
    float top = visibleTop;
    if (record.offset < visibleTop)
        top = record.offset;
    else if (record.offset + record.outerHeight > visibleTop + visibleHeight)
        top = record.offset + record.outerHeight - visibleHeight;
    if (top != visibleTop)
        setScrollOffset(scrollOffsetX(), -top);
}

void LeanListbox::drawOverlay(renderer::Canvas& canvas) {
    const float width = getWidth();
    const float height = getHeight();
    const bool hiddenAtTop = scrollOffsetY() < 0.0f;
    const bool hiddenAtBottom = scrollOffsetY() + contentHeight() > height;
    if (!hiddenAtTop && !hiddenAtBottom)
        return;
    MVRenderer* renderer = MVRenderer::instance();
    const renderer::Sprite* fade = renderer ? renderer->getImage("bg_bottom_fade") : nullptr;
    if (!fade)
        return;
    Color panel = VozThemeData{}.panelColor;
    if (ThemeManager* themes = ThemeManager::instance(); themes && themes->currentTheme)
        panel = themes->currentTheme->panelColor;
    panel.a = 255;
    canvas.pushState();
    canvas.setBlendMode(3);
    canvas.state().opacity = 1.0f;
    canvas.setBrush(renderer::canvas::Brush::solid(panel.packed()));
    if (hiddenAtBottom)
        canvas.drawSprite(*fade, {0.0f, height - kFadeHeight, width, height + 1.0f});
    if (hiddenAtTop) {
        canvas.pushTransform();
        canvas.translate(0.0f, kFadeHeight);
        renderer::canvas::Transform& transform = canvas.currentTransform();
        if (transform.full) {
            transform.m[1] = -transform.m[1];
            transform.m[4] = -transform.m[4];
        } else {
            transform.m[3] = -transform.m[3];
        }
        canvas.drawSprite(*fade, {0.0f, 0.0f, width, kFadeHeight});
        canvas.popTransform();
    }
    canvas.popState();
}

} // namespace F2::New
