// The document's layout passes and the pointer's hover over it.
#include "engine/base/Logger.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/ui/html/Color.h"
#include "engine/ui/html/Cursor.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/Events.h"
#include "engine/ui/html/FontSettings.h"
#include "engine/ui/html/Layout.h"
#include "engine/ui/html/LineLayout.h"
#include "engine/ui/html/LineSettings.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TextAlign.h"
#include "engine/ui/html/VerticalAlign.h"
#include "engine/ui/html/WordSettings.h"

#include <algorithm>
#include <cmath>

namespace F2::html {

namespace {

// Every pass starts the inheritance from the document's width and base font size, in both states.
void setUpRoot(TagBase& root, float width, float fontSize) {
    // The view's numbers are trusted no further than the style's: a width or size that is no number lays out
    // one pixel wide at the smallest font.
    if (!std::isfinite(width))
        width = 1.0f;
    if (!std::isfinite(fontSize))
        fontSize = -1.0f;
    for (int state = 0; state < root.styleCount(); ++state) {
        StyleClass& style = *root.styleAt(state);
        style.setDisplayValue(Display::Block);
        style.background()->set(F2::Color{0, 0, 0, 0});
        StyleRect& content = *style.dimensions()->content();
        content.setX(0.0f);
        content.setY(0.0f);
        content.setWidth(std::max(width, 1.0f));

        FontSettings& font = *style.font();
        font.setInitialWeight(FontWeight::Normal);
        const std::shared_ptr<MVFont> face = font.font();
        const float pixels =
            face ? static_cast<float>(face->pixelSize(fontSize)) : std::round(std::fabs(fontSize));
        // At least one pixel: a root of 0 would make its children's inherited size a scale of the font.
        font.setInitialSize(-std::clamp(pixels, 1.0f, FontSettings::kMaxPixels), FontSizeUnit::Px);
        style.line()->setInitial(font.lineHeight(), LineHeightUnit::Px);
        style.textAlign()->resolve(TextAlignment::Left);
        style.verticalAlign()->resolve(VerticalAlignment::Middle);
        style.wordSettings()->setInitial(WordWrap::Normal);
    }
    root.rect()->copyFrom(*root.style()->dimensions()->content());
}

} // namespace

void Layout::layout(float width, float fontSize) {
    m_width = width;
    m_fontSize = fontSize;
    relayout();
}

void Layout::relayout() {
    if (!m_root) {
        getLogger().error("No root block!");
        return;
    }
    resetCursor();
    setUpRoot(*m_root, m_width, m_fontSize);
    layoutBlock(*m_root);
}

float Layout::contentWidth() const {
    return m_root ? m_root->rect()->width() : 0.0f;
}

float Layout::contentHeight() const {
    return m_root ? m_root->rect()->height() : 0.0f;
}

bool Layout::hover(float x, float y) {
    if (!m_root)
        return false;
    if (m_events)
        m_events->setPointer(x, y);
    const std::shared_ptr<TagBase> found = m_root->tagAt(x, y);
    if (found.get() == m_hovered) {
        reapplyCursor();
        return false;
    }
    if (TagBase* previous = asTag(m_hovered))
        previous->clearHover();
    if (!found) {
        m_hovered = nullptr;
        return false;
    }
    found->requestHover();
    m_hovered = found.get();
    m_root->applyRequestedStates(m_events.get());
    relayout();
    // Handlers may drop this document: nothing of it is touched after.
    if (const std::shared_ptr<Events> events = m_events)
        events->dispatch();
    return true;
}

bool Layout::leave() {
    if (!m_root)
        return false;
    if (m_events)
        m_events->setPointer(-1.0f, -1.0f);
    // A move over no tag forgets the hovered tag but leaves the hover states as they were: the root, an
    // ancestor of every hovered tag, is the one to ask whether leaving changes anything.
    const bool wasHovered = m_hovered || m_root->styleState() == 1;
    m_root->resetStates(m_events.get());
    if (!wasHovered)
        return false;
    m_hovered = nullptr;
    relayout();
    if (const std::shared_ptr<Events> events = m_events)
        events->dispatch();
    return true;
}

} // namespace F2::html
