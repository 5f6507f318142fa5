// Finding elements by name, class and style class; style classes and interaction states; position tests of
// the style sheets; cloning.
#include "engine/renderer/MVTouchState.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/element/LocalizedText.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/styles/Selector.h"
#include "engine/ui/widgets/InputState.h"

#include <algorithm>
#include <deque>

namespace F2 {

namespace {

// The breadth-first queue of the style-class queries, shared by every call.
std::deque<UIElement*>& searchQueue() {
    static std::deque<UIElement*> queue;
    return queue;
}

} // namespace

UIElement::StyleHooks& UIElement::styleHooks() {
    static StyleHooks hooks;
    return hooks;
}

void UIElement::applyStyleText(UIElement* element, std::string_view text) {
    if (!element || element->dead() || text.empty() || !styleHooks().applyAttributeList)
        return;
    styleHooks().applyAttributeList(element, text);
}

UIElement* UIElement::create(std::string_view text) {
    auto* element = new UIElement();
    applyStyleText(element, text);
    return element;
}

namespace {

// Pre-order from the root; stops when `visit` says so or the walk would leave the root.
template <class Visit> void walkPreOrder(UIElement* root, Visit&& visit) {
    UIElement* element = root;
    while (element) {
        if (!visit(element))
            return;
        if (element->childCount() > 0) {
            element = element->childAt(0);
            continue;
        }
        while (element && element != root) {
            UIElement* parent = element->parent();
            const int index = parent ? parent->indexOfChild(element) : -1;
            if (parent && index + 1 < static_cast<int>(parent->childCount())) {
                element = parent->childAt(static_cast<std::size_t>(index) + 1);
                break;
            }
            element = parent;
        }
        if (element == root)
            return;
    }
}

} // namespace

UIElement* UIElement::findBySelector(std::string_view selector, UIElement* root) {
    const auto compiled = ui::styles::Selector::parse(selector.data(), selector.size());
    if (!compiled || !root)
        return nullptr;
    UIElement* found = nullptr;
    walkPreOrder(root, [&](UIElement* element) {
        if (compiled->matches(*element, true))
            found = element;
        return found == nullptr;
    });
    return found;
}

const std::vector<UIElement*>& UIElement::findAllBySelector(std::string_view selector, UIElement* root) {
    static std::vector<UIElement*> matches;
    matches.clear();
    const auto compiled = ui::styles::Selector::parse(selector.data(), selector.size());
    if (!compiled || !root)
        return matches;
    walkPreOrder(root, [&](UIElement* element) {
        if (compiled->matches(*element, true))
            matches.push_back(element);
        return true;
    });
    return matches;
}

// --- Names
// -----------------------------------------------------------------------------------------------------

void UIElement::setName(const char* name) {
    m_name = name ? InternedName(NamePool::namePool(), name) : InternedName();
}

void UIElement::setNameString(const std::string& name) {
    m_name = InternedName(NamePool::namePool(), name);
}

void UIElement::setClass(const char* className) {
    m_className = className ? InternedName(NamePool::namePool(), className) : InternedName();
}

void UIElement::setClassString(const std::string& className) {
    m_className = InternedName(NamePool::namePool(), className);
}

UIElement* UIElement::findChild(std::string_view name) const {
    for (UIElement* child : m_children) {
        if (child->m_name == name)
            return child;
    }
    for (UIElement* child : m_children) {
        if (UIElement* found = child->findChild(name))
            return found;
    }
    return nullptr;
}

UIElement* UIElement::findChildByClass(std::string_view className) {
    if (m_className == className)
        return this;
    for (UIElement* child : m_children) {
        if (UIElement* found = child->findChildByClass(className))
            return found;
    }
    return nullptr;
}

std::vector<UIElement*> UIElement::findAllByClass(std::string_view className) {
    std::vector<UIElement*> found;
    struct Walk {
        static void visit(UIElement* e, std::string_view name, std::vector<UIElement*>& out) {
            if (e->m_className == name)
                out.push_back(e);
            for (UIElement* child : e->m_children)
                visit(child, name, out);
        }
    };
    Walk::visit(this, className, found);
    return found;
}

std::vector<UIElement*> UIElement::findAllByStyleClass(std::string_view name) {
    std::vector<UIElement*> found;
    std::deque<UIElement*> queue{this};
    while (!queue.empty()) {
        UIElement* element = queue.front();
        queue.pop_front();
        if (element->hasStyleClass(name))
            found.push_back(element);
        for (UIElement* child : element->m_children)
            queue.push_back(child);
    }
    return found;
}

UIElement* UIElement::findByStyleClass(std::string_view name) {
    auto& queue = searchQueue();
    const std::size_t base = queue.size();
    queue.push_back(this);
    UIElement* found = nullptr;
    while (queue.size() > base) {
        UIElement* element = queue[base];
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(base));
        if (element->hasStyleClass(name)) {
            found = element;
            break;
        }
        for (UIElement* child : element->m_children)
            queue.push_back(child);
    }
    queue.resize(base);
    return found;
}

// --- Style classes and states
// ----------------------------------------------------------------------------------

StyleRecord& UIElement::styleRecord() {
    if (!m_styleState)
        m_styleState = std::make_unique<StyleRecord>();
    return *m_styleState;
}

void UIElement::addStyleClass(std::string_view name) {
    if (name.empty())
        return;
    StyleRecord& record = styleRecord();
    if (std::find(record.classes.begin(), record.classes.end(), name) != record.classes.end())
        return;
    if (record.negationUsed)
        record.needsRestyle = true;
    record.classes.emplace_back(NamePool::tagPool(), name);
    invalidateDrawing();
}

void UIElement::removeStyleClass(std::string_view name) {
    if (!m_styleState)
        return;
    auto& classes = m_styleState->classes;
    const auto it = std::find(classes.begin(), classes.end(), name);
    if (it == classes.end())
        return;
    classes.erase(it);
    if (m_styleState->negationUsed)
        m_styleState->needsRestyle = true;
    invalidateDrawing();
}

void UIElement::setStyleClass(std::string_view name) {
    invalidateDrawing();
    styleRecord().classes.clear();
    addStyleClass(name);
}

void UIElement::setStyleClasses(const std::vector<std::string>& names) {
    invalidateDrawing();
    styleRecord().classes.clear();
    for (const std::string& name : names)
        addStyleClass(name);
}

void UIElement::replaceStyleClasses(const std::vector<std::string>& names) {
    styleRecord().needsRestyle = true;
    setStyleClasses(names);
}

void UIElement::clearStyleClasses() {
    if (!m_styleState)
        return;
    while (!m_styleState->classes.empty())
        removeStyleClass(std::string(m_styleState->classes.front().view()));
}

bool UIElement::hasStyleClass(std::string_view name) const {
    if (!m_styleState)
        return false;
    const auto& classes = m_styleState->classes;
    return std::find(classes.begin(), classes.end(), name) != classes.end();
}

bool UIElement::hasStyleClass(const InternedName& name) const {
    if (!m_styleState)
        return false;
    const auto& classes = m_styleState->classes;
    return std::find(classes.begin(), classes.end(), name) != classes.end();
}

std::span<const InternedName> UIElement::styleClasses() const {
    if (!m_styleState)
        return {};
    return {m_styleState->classes.data(), m_styleState->classes.size()};
}

void UIElement::setClassesAttribute(std::string_view text) {
    const std::vector<std::string> tokens = splitString(text, " ");
    if (m_styleState && !tokens.empty() && tokens.front() == "!") {
        const auto& classes = m_styleState->classes;
        if (classes.size() == tokens.size() - 1 &&
            std::equal(classes.begin(), classes.end(), tokens.begin() + 1))
            return;
        m_styleState->classes.clear();
        m_styleState->needsRestyle = true;
        invalidateDrawing();
    }
    for (const std::string& token : tokens) {
        if (token != "!")
            addStyleClass(token);
    }
}

void UIElement::setStyleStateFlag(StyleRecord::Flag flag, bool value, bool applyNow) {
    StyleRecord& record = styleRecord();
    const bool changed = record.state[flag] != value;
    record.state[flag] = value;
    if (flag == StyleRecord::Hovered && !value)
        record.state[StyleRecord::Down] = false;
    bool depends = false;
    if (flag < 7)
        depends = record.depends[flag];
    if (flag == StyleRecord::Hovered)
        depends = record.depends[StyleRecord::Hovered] || record.depends[StyleRecord::Down];
    if (changed)
        invalidateDrawing();
    if ((changed && depends) || record.needsRestyle) {
        invalidateDrawing();
        if (applyNow && styleHooks().applyStyles) {
            styleHooks().applyStyles(this);
            record.needsRestyle = false;
        } else {
            record.needsRestyle = true;
        }
    }
}

void UIElement::markStyleStateUsed(StyleRecord::Flag flag) {
    if (flag < 7)
        styleRecord().depends[flag] = true;
}

std::uint32_t UIElement::styleStateBits() const {
    if (!m_styleState)
        return 0;
    StyleRecord& record = *m_styleState;
    std::uint32_t bits = 0;
    if (record.state[StyleRecord::Hovered])
        bits |= 1;
    if (record.state[StyleRecord::Focused])
        bits |= 2;
    if (record.state[StyleRecord::Disabled])
        bits |= 4;
    if (record.state[StyleRecord::Checked])
        bits |= 8;
    if (record.state[StyleRecord::Selected])
        bits |= 32;
    if (record.state[StyleRecord::Expanded])
        bits |= 64;
    if (record.state[StyleRecord::Down]) {
        const TouchPoint& pointer = MVTouchState::instance()->m_touches[0];
        if (isAnyButtonDown() || (pointer.pressed && pointer.moved))
            bits |= 16;
        else
            record.state[StyleRecord::Down] = false;
    }
    if (record.state[StyleRecord::AlternateRow])
        bits |= AlternateRow;
    if (record.state[StyleRecord::HeaderRow])
        bits |= HeaderRow;
    return bits;
}

void UIElement::dependOnState(std::uint32_t bit) {
    StyleRecord& record = styleRecord();
    if (bit & Hovered)
        record.depends[StyleRecord::Hovered] = true;
    if (bit & Focused)
        record.depends[StyleRecord::Focused] = true;
    if (bit & Disabled)
        record.depends[StyleRecord::Disabled] = true;
    if (bit & Checked)
        record.depends[StyleRecord::Checked] = true;
    if (bit & Down)
        record.depends[StyleRecord::Down] = true;
    if (bit & Selected)
        record.depends[StyleRecord::Selected] = true;
    if (bit & Expanded)
        record.depends[StyleRecord::Expanded] = true;
}

UIElement* UIElement::styleParent() const {
    if (m_styleState && m_styleState->styleParent)
        return m_styleState->styleParent;
    return m_parent ? m_parent : m_owner;
}

const InternedName& UIElement::typeName() const {
    if (m_typeName.isNull()) {
        std::string tag = styleHooks().tagName ? styleHooks().tagName(this) : std::string();
        m_typeName = InternedName(NamePool::tagPool(), tag.empty() ? std::string("panel") : tag);
    }
    return m_typeName;
}

void UIElement::restyleTree() {
    if (styleHooks().restyleTree)
        styleHooks().restyleTree(this);
}

// --- Positions
// -------------------------------------------------------------------------------------------------

int UIElement::indexInParent() const {
    return m_parent ? m_parent->indexOfChild(this) : -1;
}

namespace {

bool nthMatches(int position, int a, int b) {
    if (a == 0)
        return position == b;
    const int k = (position - b) / a;
    return k >= 0 && k * a + b == position;
}

} // namespace

bool UIElement::matchesNthChild(int a, int b) const {
    int position;
    if (m_styleState && m_styleState->explicitPosition >= 0) {
        position = m_styleState->explicitPosition + 1;
    } else {
        if (!m_parent || m_parent->m_children.empty())
            return false;
        if (a == 0 && b == 1)
            return m_parent->m_children.front() == this;
        const int index = indexInParent();
        if (index < 0)
            return false;
        position = index + 1;
    }
    return nthMatches(position, a, b);
}

bool UIElement::matchesNthLastChild(int a, int b) const {
    int position;
    if (m_styleState && m_styleState->explicitPositionFromEnd >= 0) {
        position = m_styleState->explicitPositionFromEnd + 1;
    } else {
        if (!m_parent || m_parent->m_children.empty())
            return false;
        if (a == 0 && b == 1)
            return m_parent->m_children.back() == this;
        const int index = indexInParent();
        if (index < 0)
            return false;
        position = static_cast<int>(m_parent->m_children.size()) - index;
    }
    return nthMatches(position, a, b);
}

void UIElement::moveChildToStart(UIElement* child) {
    const int index = indexOfChild(child);
    if (index < 0)
        return;
    m_children.erase(m_children.begin() + index);
    m_children.insert(m_children.begin(), child);
    invalidateDrawing();
    if (m_contentAlign != ContentNone)
        invalidateLayout();
}

void UIElement::moveChildToEnd(UIElement* child) {
    const int index = indexOfChild(child);
    if (index < 0)
        return;
    m_children.erase(m_children.begin() + index);
    m_children.push_back(child);
    invalidateDrawing();
    if (m_contentAlign != ContentNone)
        invalidateLayout();
}

void UIElement::moveChildAfter(UIElement* anchor, UIElement* child) {
    if (anchor == child || indexOfChild(anchor) < 0 || indexOfChild(child) < 0)
        return;
    m_children.erase(m_children.begin() + indexOfChild(child));
    m_children.insert(m_children.begin() + indexOfChild(anchor) + 1, child);
    invalidateDrawing();
}

void UIElement::moveChildBefore(UIElement* anchor, UIElement* child) {
    if (anchor == child || indexOfChild(anchor) < 0 || indexOfChild(child) < 0)
        return;
    m_children.erase(m_children.begin() + indexOfChild(child));
    m_children.insert(m_children.begin() + indexOfChild(anchor), child);
    invalidateDrawing();
}

// --- Cloning
// ---------------------------------------------------------------------------------------------------

UIElement* UIElement::clone() {
    auto* copy = new UIElement();
    copy->copyPropertiesFrom(*this);
    return copy;
}

void UIElement::copyPropertiesFrom(UIElement& other) {
    invalidateDrawing();
    m_kind = other.m_kind;
    m_parent = nullptr;
    m_name = other.m_name;
    m_className = other.m_className;
    m_maxLines = other.m_maxLines;
    m_visible = other.m_visible;
    setEnabled(other.m_enabled);
    m_clipChildren = other.m_clipChildren;
    m_scrollVertical = other.m_scrollVertical;
    m_scrollHorizontal = other.m_scrollHorizontal;
    m_solid = other.m_solid;
    m_snapToPixels = other.m_snapToPixels;
    m_textAlignSet = other.m_textAlignSet;

    m_opacity.assign(other.m_opacity);
    const bool positioned = other.isAnimationPositioned();
    m_horizontalAlignment = positioned ? AlignFixed : other.m_horizontalAlignment;
    m_verticalAlignment = positioned ? AlignFixed : other.m_verticalAlignment;
    m_widthMode = other.m_widthMode;
    m_heightMode = other.m_heightMode;
    m_contentAlign = other.m_contentAlign;
    m_scrollAlign = other.m_scrollAlign;
    std::copy(std::begin(other.m_textMargins), std::end(other.m_textMargins), std::begin(m_textMargins));

    setMargins(other.m_marginLeft, other.m_marginTop, other.m_marginRight, other.m_marginBottom);
    m_x.assign(other.m_x);
    m_y.assign(other.m_y);
    m_width.assign(other.m_width);
    m_height.assign(other.m_height);
    m_percentWidth = other.m_percentWidth;
    m_percentHeight = other.m_percentHeight;
    m_stretchWidth = other.m_stretchWidth;
    m_stretchHeight = other.m_stretchHeight;
    m_minWidth = other.m_minWidth;
    m_minHeight = other.m_minHeight;
    m_maxWidth = other.m_maxWidth;
    m_maxHeight = other.m_maxHeight;
    m_contentWidth = other.m_contentWidth;
    m_contentHeight = other.m_contentHeight;
    m_contentMeasured = other.m_contentMeasured;
    m_scrollOffsetX = other.m_scrollOffsetX;
    m_scrollOffsetY = other.m_scrollOffsetY;

    m_alpha.assign(other.m_alpha);
    m_red.assign(other.m_red);
    m_green.assign(other.m_green);
    m_blue.assign(other.m_blue);
    m_angle.assign(other.m_angle);
    setAngleY(other.m_angleY);
    setAngleX(other.m_angleX);
    m_scaleX.assign(other.m_scaleX);
    m_scaleY.assign(other.m_scaleY);
    m_pivotX.assign(other.m_pivotX);
    m_pivotY.assign(other.m_pivotY);
    m_fontScale.assign(other.m_fontScale);

    m_tooltip = other.m_tooltip ? std::make_unique<Tooltip>(*other.m_tooltip) : nullptr;
    m_elisionTooltip = other.m_elisionTooltip;

    setBackgroundSprite(other.m_background);
    m_backgroundName = other.m_backgroundName;
    m_mask = other.m_mask;
    m_maskName = other.m_maskName;
    m_backdropBlur = other.m_backdropBlur;
    m_backdropBlurRadius = other.m_backdropBlurRadius;
    m_effectName = other.m_effectName;
    m_effectPass = other.m_effectPass;
    m_effectAuxIndex = other.m_effectAuxIndex;
    m_effectCircle = other.m_effectCircle;
    m_code = other.m_code;
    m_viewMatrix = other.m_viewMatrix;
    m_projectionMatrix = other.m_projectionMatrix;
    m_viewportWidth = other.m_viewportWidth;
    m_viewportHeight = other.m_viewportHeight;
    m_transformComputed = other.m_transformComputed;
    m_autoScrollSpeedX = other.m_autoScrollSpeedX;
    m_autoScrollSpeedY = other.m_autoScrollSpeedY;
    m_autoScrollVelocityX = other.m_autoScrollVelocityX;
    m_autoScrollVelocityY = other.m_autoScrollVelocityY;
    m_autoScrollEdge = other.m_autoScrollEdge;
    m_textSelectable = other.m_textSelectable;
    m_selectionContainer = other.m_selectionContainer;
    m_zIndex = other.m_zIndex;
    m_renderAfterChildren = other.m_renderAfterChildren;

    m_customBrush =
        other.m_customBrush ? std::make_unique<renderer::canvas::Brush>(*other.m_customBrush) : nullptr;

    if (other.m_styleState) {
        auto record = std::make_unique<StyleRecord>();
        std::copy(std::begin(other.m_styleState->state), std::end(other.m_styleState->state),
                  std::begin(record->state));
        std::copy(std::begin(other.m_styleState->depends), std::end(other.m_styleState->depends),
                  std::begin(record->depends));
        record->negationUsed = other.m_styleState->negationUsed;
        record->siblingDependence = other.m_styleState->siblingDependence;
        record->classes = other.m_styleState->classes;
        m_styleState = std::move(record);
    } else {
        m_styleState.reset();
    }

    if (other.m_textLayout) {
        textLayout().assign(*other.m_textLayout);
        textLayout().setTextCopy(other.m_textLayout->text());
        if (other.m_elisionConnection)
            connectElision();
    }
    m_localizedText = other.m_localizedText ? other.m_localizedText->cloneFor(this) : nullptr;

    for (UIElement* child : std::vector<UIElement*>(other.m_children)) {
        if (UIElement* copy = child->clone()) {
            if (m_dead)
                delete copy;
            else
                insertChild(static_cast<int>(m_children.size()), copy);
        }
    }
}

} // namespace F2
