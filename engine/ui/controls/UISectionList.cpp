#include "engine/ui/controls/UISectionList.h"

#include "engine/ui/controls/UIDraggable.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/layout/ElementClassRegistry.h"

#include <algorithm>
#include <cmath>

namespace F2 {

namespace {

using renderer::canvas::RectF;

constexpr float kTiny = 0x1p-22f;

UIElement* live(const ElementRef& ref) {
    UIElement* e = ref.get();
    return e && !e->dead() ? e : nullptr;
}

// The element's own rectangle (0, 0, width, height) in the coordinates of an ancestor.
RectF ownRect(UIElement* element, UIElement* ancestor, bool clip, float width, float height) {
    const float x = element->x();
    const float y = element->y();
    return element->mapRectToAncestor(
        ancestor, {x, y, x + width * element->scaleX(), y + height * element->scaleY()}, clip);
}

const bool g_registered = (UISectionList::registerClass(), true);

} // namespace

UISectionList::UISectionList() {
    registerTrackedDrawing<UISectionList>();
    auto* stack = new UIElement();
    stack->setName("scrollable stack");
    stack->setHeightMode(SizeAuto);
    stack->setWidthMode(SizeFill);
    stack->setContentAlign(ContentStackVertical);
    auto* headers = new UIElement();
    headers->setName("header layout");
    headers->setWidthMode(SizeFill);
    headers->setHeightMode(SizeFill);
    m_stack = stack->ref();
    m_headerLayout = headers->ref();
    if (UIDraggable* content = scrollable()) {
        content->appendChild(stack);
        content->appendChild(headers);
    } else {
        delete stack;
        delete headers;
    }
    onScroll.assign(kScrollKey, [this](UIScrollView*, const vec2f&, const vec2f&) {
        updateHeaders();
        return true;
    });
}

UISectionList::~UISectionList() = default;

void UISectionList::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<UISectionList>("sectionlist");
        record.base = &elementClassInfo<UIScrollView>();
        record.attributes = &attributeTable();
        return true;
    }();
    (void)done;
    (void)g_registered;
}

AttributeRegistry& UISectionList::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        created->fallbackSetter = [](std::string_view name, UIElement* element, std::string_view value) {
            return UIScrollView::attributeTable().set(name, element, value);
        };
        created->fallbackGetter = [](std::string_view name, UIElement* element) {
            return UIScrollView::attributeTable().get(name, element);
        };
        return created;
    }();
    return *table;
}

UIElement* UISectionList::clone() {
    auto* copy = new UISectionList();
    copy->copyPropertiesFrom(static_cast<UIScrollView&>(*this));
    return copy;
}

UIElement* UISectionList::stack() const {
    return live(m_stack);
}

UIElement* UISectionList::headerLayout() const {
    return live(m_headerLayout);
}

void UISectionList::addSection(std::int32_t key, UIElement* area, UIElement* header, UIElement* anchor) {
    UIElement* stack = this->stack();
    UIElement* headers = headerLayout();
    if (!stack || !headers || !area || !header || !anchor)
        return;
    m_sections[key] = Section{area->ref(), header->ref(), anchor->ref(), false};
    stack->appendChild(area);
    headers->appendChild(header);
    requestLayout(true, false);
}

void UISectionList::clearContent() {
    m_sections.clear();
    m_visibleHeaders.clear();
    UIElement* stack = this->stack();
    UIElement* headers = headerLayout();
    for (UIElement* part : {stack, headers}) {
        if (!part)
            continue;
        part->removeFromParent();
        part->removeAllChildren();
    }
    UIScrollView::clearContent();
    if (UIDraggable* content = scrollable()) {
        if (stack)
            content->appendChild(stack);
        if (headers)
            content->appendChild(headers);
    }
}

void UISectionList::layoutSections() {
    UIDraggable* content = scrollable();
    UIElement* area = viewArea();
    UIElement* placeholder = pagePlaceholder();
    if (!stack() || !headerLayout() || !placeholder || !content || !area)
        return;
    layoutViewArea(area, true);
    float total = 0.0f;
    float lastHeight = 0.0f;
    float largestTop = 0.0f;
    bool changed = false;
    for (auto& [key, section] : m_sections) {
        UIElement* sectionArea = live(section.area);
        UIElement* header = live(section.header);
        UIElement* anchor = live(section.anchor);
        if (!sectionArea || !header || !anchor)
            continue;
        const RectF anchorRect = ownRect(anchor, content, false, anchor->getWidth(), anchor->getHeight());
        const RectF headerRect = ownRect(header, content, false, header->getWidth(), header->getHeight());
        const float areaScale = sectionArea->scaleY();
        const float estimate = sectionArea->getHeight() - anchor->height() * areaScale;
        if (std::fabs(headerRect.height() - anchorRect.height()) >= kTiny) {
            const float s =
                std::fabs(anchor->height()) < kTiny ? 0.0f : anchorRect.height() / anchor->height();
            anchor->setHeight(headerRect.height() * s);
            changed = true;
        }
        const float sectionHeight = estimate + anchor->height() * areaScale;
        total += sectionHeight;
        if (anchorRect.top > largestTop) {
            largestTop = anchorRect.top;
            lastHeight = sectionHeight;
        }
    }
    const float viewWidth = area->width();
    total += std::max(0.0f, area->height() - lastHeight);
    if (std::fabs(placeholder->width() - viewWidth) < kTiny &&
        std::fabs(placeholder->height() - total) < kTiny) {
        if (changed)
            updateScrollBars(content, area);
    } else {
        placeholder->setSize(viewWidth, total);
        updateScrollBars(content, area);
    }
    updateHeaders();
}

void UISectionList::updateHeaders() {
    for (auto& [key, section] : m_sections)
        updateSection(key, section);
    arrangeHeaders();
    m_visibleHeaders.clear();
}

void UISectionList::updateSection(std::int32_t key, Section& section) {
    UIDraggable* content = scrollable();
    UIElement* area = live(section.area);
    UIElement* header = live(section.header);
    UIElement* anchor = live(section.anchor);
    if (!content || !area || !header || !anchor)
        return;
    const RectF shown = ownRect(area, parent(), true, area->width(), area->height());
    const bool visible =
        area->isVisible() && !shown.isEmpty() && shown.width() > 0.0f && shown.height() > 0.0f;
    const RectF place = ownRect(anchor, content, false, 1.0f, 1.0f);
    header->setPosition(place.left, place.top);
    if (visible) {
        const RectF inList = ownRect(anchor, this, false, anchor->width(), anchor->height());
        m_visibleHeaders.push_back({key, header, area->y() + area->height()});
        // Scrolled past: the header sticks to the top of the visible content.
        if (inList.top < 0.0f)
            header->setY(-content->y());
    }
    if (visible != section.visible) {
        (visible ? onSectionShown : onSectionHidden).invoke(this, key, header);
        section.visible = visible;
    }
}

void UISectionList::arrangeHeaders() {
    if (m_visibleHeaders.empty())
        return;
    std::sort(m_visibleHeaders.begin(), m_visibleHeaders.end(),
              [](const HeaderRecord& a, const HeaderRecord& b) { return a.sortKey > b.sortKey; });
    float limit = m_visibleHeaders.front().header->y();
    for (std::size_t i = 1; i < m_visibleHeaders.size(); ++i) {
        const HeaderRecord& record = m_visibleHeaders[i];
        UIElement* header = record.header;
        const float extent = header->height() * header->scaleY();
        const float overlap = limit - (header->y() + extent);
        if (overlap < 0.0f) {
            limit -= extent;
            header->setY(limit);
            onHeaderPushed.invoke(this, record.key, header, overlap);
        } else {
            limit = header->y();
        }
    }
}

} // namespace F2
