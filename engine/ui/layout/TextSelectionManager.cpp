#include "engine/ui/layout/TextSelectionManager.h"

#include "engine/renderer/MVTouchState.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/layout/ThemeColor.h"
#include "engine/ui/widgets/InputState.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace F2 {

namespace {

using RectF = renderer::canvas::RectF;

// Touching counts.
bool overlaps(const RectF& a, const RectF& b) {
    const float acx = (a.left + a.right) * 0.5f, acy = (a.top + a.bottom) * 0.5f;
    const float bcx = (b.left + b.right) * 0.5f, bcy = (b.top + b.bottom) * 0.5f;
    return std::fabs(acx - bcx) <= (a.right - a.left) * 0.5f + (b.right - b.left) * 0.5f &&
           std::fabs(acy - bcy) <= (a.bottom - a.top) * 0.5f + (b.bottom - b.top) * 0.5f;
}

bool verticallyWithin(const RectF& r, const RectF& selection) {
    return r.top >= selection.top && selection.bottom >= r.bottom;
}

std::uint32_t packed(const Color& c) {
    return c.packed();
}

// The text box's editing operations, which it installs: 0 undo, 1 redo, 2 select all.
std::function<void(UIElement*, int)>& textBoxEditing() {
    static std::function<void(UIElement*, int)> hook;
    return hook;
}

} // namespace

TextSelectionManager*& TextSelectionManager::existing() {
    static TextSelectionManager* manager = nullptr;
    return manager;
}

bool& TextSelectionManager::textSelectionMode() {
    static bool mode = false;
    return mode;
}

TextSelectionManager& TextSelectionManager::instance() {
    static TextSelectionManager* manager = [] {
        auto* created = new TextSelectionManager();
        existing() = created;
        return created;
    }();
    return *manager;
}

void TextSelectionManager::forgetElementIfAny(const UIElement* element) {
    if (TextSelectionManager* manager = existing())
        manager->forgetElement(element);
}

TextSelectionManager::TextSelectionManager() {
    const Color accent = themeColor("accentHoverColor", Color{0, 122, 255, 255});
    m_outlineColor = {accent.r, accent.g, accent.b, 128};
    m_fillColor = {accent.r, accent.g, accent.b, 40};
    MVTouchState::instance()->addUpListener([this](float, float) { onPointerReleased(); });
}

std::pair<float, float> TextSelectionManager::pointer() const {
    return InputState::instance().pointerPosition();
}

bool TextSelectionManager::beginSelection(UIElement* element) {
    for (auto& [address, entry] : m_selected) {
        if (UIElement* selected = entry.element.get()) {
            selected->clearTextSelection();
            selected->finishTextSelection();
        }
    }
    m_selected.clear();
    m_autoScrollTargets.clear();
    if (UIElement* focused = UIElement::focusedElement())
        focused->removeFocus();
    if (!element)
        return false;
    if (element->scrolls())
        m_autoScrollTargets.insert(element);
    for (UIElement* parent = element->parent(); parent; parent = parent->parent()) {
        if (parent->scrolls())
            m_autoScrollTargets.insert(parent);
        if (parent->isSelectionContainer())
            break;
    }
    UIElement* container = nullptr;
    if (element->parent()) {
        for (UIElement* ancestor = element->parent(); ancestor; ancestor = ancestor->parent()) {
            if (ancestor->isSelectionContainer()) {
                container = ancestor;
                break;
            }
        }
        if (!container)
            container = element;
    }
    m_selected[element] = {element->ref(), container ? container->ref() : ElementRef(),
                           element->getGlobalRect(false)};
    const auto [x, y] = pointer();
    m_startX = m_endX = x;
    m_startY = m_endY = y;
    m_active = true;
    selectionStarted.emit(element);
    return true;
}

void TextSelectionManager::updateSelection() {
    if (!m_active)
        return;
    const auto [px, py] = pointer();
    m_endX = px;
    m_endY = py;

    std::vector<ElementRef> roots;
    bool moved = false;
    float moveX = 0.0f, moveY = 0.0f;
    auto larger = [](float current, float candidate) {
        if (std::fabs(candidate) > std::fabs(current))
            return candidate;
        if (std::fabs(candidate) == std::fabs(current))
            return std::max(candidate, current);
        return current;
    };
    for (auto& [address, entry] : m_selected) {
        if (UIElement* container = entry.container.get()) {
            if (std::none_of(roots.begin(), roots.end(),
                             [&](const ElementRef& r) { return r.get() == container; }))
                roots.push_back(entry.container);
        }
        if (UIElement* element = entry.element.get()) {
            const RectF now = element->getGlobalRect(false);
            const float dx = now.left - entry.rect.left;
            const float dy = now.top - entry.rect.top;
            entry.rect = now;
            if (std::isfinite(dx) && std::isfinite(dy)) {
                moveX = moved ? larger(moveX, dx) : dx;
                moveY = moved ? larger(moveY, dy) : dy;
                moved = true;
            }
        }
    }
    if (moved) {
        m_startX += moveX;
        m_startY += moveY;
    }
    RectF selection = RectF{m_startX, m_startY, m_endX, m_endY}.normalized();

    for (auto it = m_selected.begin(); it != m_selected.end();) {
        UIElement* element = it->second.element.get();
        if (!element) {
            it = m_selected.erase(it);
            continue;
        }
        if (overlaps(it->second.rect.normalized(), selection) ||
            verticallyWithin(it->second.rect, selection)) {
            ++it;
            continue;
        }
        element->clearTextSelection();
        element->finishTextSelection();
        it = m_selected.erase(it);
    }
    for (const ElementRef& root : roots) {
        if (UIElement* element = root.get()) {
            RectF working = selection;
            applySelection(element, working, true);
        }
    }
}

void TextSelectionManager::selectPart(UIElement* element, const RectF& s, const RectF& q) {
    const float w = element->width();
    const float h = element->height();
    const float qw = q.right - q.left;
    const float qh = q.bottom - q.top;
    renderer::canvas::PointF first{(s.left - q.left) / qw * w, (s.top - q.top) / qh * h};
    renderer::canvas::PointF second{(s.right - q.left) / qw * w, (s.bottom - q.top) / qh * h};
    if (m_startX > m_endX)
        std::swap(first.x, second.x);
    if (m_startY > m_endY)
        std::swap(first.y, second.y);
    element->setTextSelection(first, second);
}

void TextSelectionManager::applySelection(UIElement* root, RectF& s, bool topLevel) {
    const RectF e = root->getGlobalRect(topLevel);
    RectF c;
    if (s.isEmpty())
        c = RectF{};
    else if (e.isEmpty())
        c = e;
    else
        c = e.normalized().intersected(s.normalized());
    const bool covers = !c.isEmpty();
    if (topLevel) {
        const bool upwards = m_startY >= m_endY;
        if (covers) {
            if (!upwards && e.bottom > s.top && s.bottom > e.bottom)
                s.bottom = e.bottom + 0.01f;
            if (upwards && e.top > s.top && s.bottom > e.top)
                s.top = e.top - 0.01f;
            if (root->isTextSelectable()) {
                const RectF unclipped = root->getGlobalRect(false);
                if (!m_selected.count(root))
                    m_selected[root] = {root->ref(), root->ref(), unclipped};
                selectPart(root, s, unclipped);
            }
        } else {
            if (upwards && s.top > e.bottom && s.bottom > e.bottom)
                s.top = e.bottom + 0.01f;
            if (!upwards && e.top > s.top && e.top > s.bottom)
                s.bottom = e.top - 0.01f;
        }
    }
    const std::vector<UIElement*> children = root->children();
    for (UIElement* child : children) {
        if (!child->isVisible())
            continue;
        const RectF dr = child->getGlobalRect(false);
        const bool outside =
            !(covers && !c.isEmpty() && !dr.isEmpty() && overlaps(dr.normalized(), c.normalized()));
        applySelection(child, s, false);
        if (!child->isTextSelectable())
            continue;
        const bool known = m_selected.count(child) != 0;
        if (!outside) {
            if (!known)
                m_selected[child] = {child->ref(), root->ref(), dr};
            selectPart(child, s, dr);
        } else if (known) {
            selectPart(child, s, dr);
        } else if (verticallyWithin(dr, s)) {
            child->selectAllText();
            m_selected[child] = {child->ref(), root->ref(), dr};
        }
    }
}

UString TextSelectionManager::selectionText() {
    struct Record {
        float x, y;
        UIElement* element;
    };
    std::vector<Record> records;
    for (const auto& [address, entry] : m_selected) {
        if (UIElement* element = entry.element.get())
            records.push_back({entry.rect.left, entry.rect.top, element});
    }
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        if (std::fabs(a.y - b.y) < 0.001f)
            return a.x < b.x;
        return a.y < b.y;
    });
    UString result;
    for (const Record& record : records) {
        const UString text = record.element->selectedText();
        if (text.isEmpty())
            continue;
        result += text;
        if (m_separator != 0)
            result += UString(1, m_separator);
    }
    if (!result.isEmpty() && result.unitAt(result.length() - 1) == u'\n')
        result = UString(result.begin(), result.end() - 1);
    return result;
}

bool TextSelectionManager::copyToClipboard() {
    const UString text = selectionText();
    if (text.isEmpty())
        return false;
    UIEnvironment::current().setClipboardText(text.toUtf8());
    return true;
}

void TextSelectionManager::onPointerReleased() {
    if (!m_active)
        return;
    for (auto& [address, entry] : m_selected) {
        if (UIElement* element = entry.element.get())
            element->finishTextSelection();
    }
    m_active = false;
    if (!selectionFinished.empty())
        selectionFinished.emit(selectionText().toUtf8());
}

void TextSelectionManager::clearSelection() {
    for (auto& [address, entry] : m_selected) {
        if (UIElement* element = entry.element.get()) {
            element->clearTextSelection();
            element->finishTextSelection();
        }
    }
    m_selected.clear();
    m_autoScrollTargets.clear();
}

void TextSelectionManager::forgetElement(const UIElement* element) {
    m_selected.erase(element);
    m_autoScrollTargets.erase(element);
}

std::pair<float, float> TextSelectionManager::selectionSize() const {
    const RectF r = RectF{m_startX, m_startY, m_endX, m_endY}.normalized();
    return {r.right - r.left, r.bottom - r.top};
}

void TextSelectionManager::drawSelectionOverlay(renderer::Canvas& canvas) {
    if (!m_active || !m_showRectangle)
        return;
    const RectF r = RectF{m_startX, m_startY, m_endX, m_endY}.normalized();
    canvas.pushState();
    canvas.setBrush(renderer::canvas::Brush::solid(packed(m_fillColor)));
    canvas.fillRect(r);
    renderer::canvas::Pen pen;
    pen.width = m_outlineWidth;
    pen.color = packed(m_outlineColor);
    pen.style = renderer::canvas::Pen::Solid;
    canvas.setPen(pen);
    renderer::canvas::Brush noFill;
    noFill.kind = renderer::canvas::Brush::NoFill;
    canvas.setBrush(noFill);
    canvas.beginPath();
    canvas.drawRect(r);
    canvas.endPath();
    canvas.popState();
}

void TextSelectionManager::setTextBoxEditing(std::function<void(UIElement*, int)> editing) {
    textBoxEditing() = std::move(editing);
}

void TextSelectionManager::registerGlobalShortcuts() {
    auto& handlers = InputState::instance().handlers;
    handlers["f2.shortcuts.default.globalcopy"] = [] {
        if (instance().copyToClipboard())
            return true;
        if (UIElement* focused = UIElement::focusedElement()) {
            focused->copyText();
            return true;
        }
        return false;
    };
    handlers["f2.shortcuts.default.globalpaste"] = [] {
        if (UIElement* focused = UIElement::focusedElement()) {
            focused->pasteText();
            return true;
        }
        return false;
    };
    handlers["f2.shortcuts.default.globalcut"] = [] {
        if (UIElement* focused = UIElement::focusedElement()) {
            focused->cutText();
            return true;
        }
        return false;
    };
    auto textBoxOperation = [](int operation) {
        return [operation] {
            UIElement* focused = UIElement::focusedElement();
            if (focused && focused->kind() == 2 && textBoxEditing())
                textBoxEditing()(focused, operation);
            return true;
        };
    };
    handlers["f2.shortcuts.default.globalundo"] = textBoxOperation(0);
    handlers["f2.shortcuts.default.globalredo"] = textBoxOperation(1);
    handlers["f2.shortcuts.default.globalselect all"] = textBoxOperation(2);
}

} // namespace F2
