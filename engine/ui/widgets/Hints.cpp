#include "engine/ui/widgets/Hints.h"

#include "engine/renderer/MVScreen.h"
#include "engine/text/UString.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/element/TooltipState.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace F2 {

namespace {

using renderer::canvas::PointF;
using renderer::canvas::RectF;

constexpr double kDefaultFadeMs = 200.0;
// What a side must offer beyond the content, and what the content is limited to less than the side.
constexpr float kSideMargin = 40.0f;

enum Side : int { Right = 0, Above = 2, Left = 4, Below = 7 };

ElementRef g_root;
HintId g_lastHintId = 0;
HintMarkupBuilder g_markupBuilder = nullptr;

struct ShownHint {
    ElementRef element;
    double fadeMs = kDefaultFadeMs;
};

std::map<HintId, ShownHint>& shownHints() {
    static std::map<HintId, ShownHint> hints;
    return hints;
}

const ShownHint* recordOf(const UIElement* hint) {
    for (const auto& [id, record] : shownHints()) {
        if (record.element.get() == hint)
            return &record;
    }
    return nullptr;
}

UIElement* hintLayer(UIElement* root) {
    if (UIElement* layer = root->findByStyleClass("pHints"))
        return layer;
    auto* layer = new UIElement();
    layer->addStyleClass("pHints");
    layer->setWidthMode(SizeFill);
    layer->setHeightMode(SizeFill);
    root->appendChild(layer);
    return layer;
}

bool buildMarkup(UIElement* parent, const std::string& source, bool isTemplate, const char* part,
                 UIElement*& found) {
    found = nullptr;
    return g_markupBuilder && g_markupBuilder(parent, source, isTemplate, part, found);
}

// The frame without a template: a plain element whose content part has a margin and takes its size from
// what it holds.
UIElement* plainFrameContent(UIElement* hint) {
    auto* content = new UIElement();
    content->setName("content");
    content->setWidthMode(SizeAuto);
    content->setHeightMode(SizeAuto);
    content->setMargin(10.0f);
    hint->appendChild(content);
    return content;
}

std::string styleItem(const std::string& style, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t comma = style.find(',', start);
        if (comma == std::string::npos)
            return {};
        start = comma + 1;
    }
    const std::size_t end = style.find(',', start);
    return style.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void fadeTo(UIElement* hint, float target, double fadeMs, std::function<void()> finished) {
    auto animation = OpacityAnimation::create(static_cast<float>(fadeMs), target);
    animation.syncVisibility = false;
    animation.onFinish = std::move(finished);
    hint->addAnimation(animation.build());
}

bool isShown(UIElement* hint) {
    return hint->opacity() > 0.0f && hint->parent();
}

// The arrows of the frame, in the element of class "__meta".
struct Arrows {
    UIElement* top = nullptr;
    UIElement* bottom = nullptr;
    UIElement* left = nullptr;
    UIElement* right = nullptr;
};

Arrows arrowsOf(UIElement* hint) {
    Arrows arrows;
    UIElement* meta = hint->findChildByClass("__meta");
    if (!meta)
        return arrows;
    arrows.top = meta->findChildByClass("top");
    arrows.bottom = meta->findChildByClass("bottom");
    arrows.left = meta->findChildByClass("left");
    arrows.right = meta->findChildByClass("right");
    return arrows;
}

// An arrow's image size: its templates size each arrow as its image.
float arrowWidth(UIElement* arrow) {
    return arrow ? arrow->getWidth() : 0.0f;
}
float arrowHeight(UIElement* arrow) {
    return arrow ? arrow->getHeight() : 0.0f;
}

bool isVertical(int side) {
    return side == Above || side == Below;
}

} // namespace

void setHintRoot(UIElement* root) {
    g_root = root ? root->ref() : ElementRef();
}

UIElement* hintRoot() {
    return g_root.get();
}

void setHintMarkupBuilder(HintMarkupBuilder builder) {
    g_markupBuilder = builder;
}

std::map<std::string, UIHint::Predicate>& UIHint::predicates() {
    static std::map<std::string, Predicate> table = {
        {"__aspecthorizontal",
         [](vec2f best, vec2f tried) {
             if (std::fabs(tried.y) < 1.0f)
                 return Worse;
             if (std::fabs(best.y) < 1.0f)
                 return Better;
             return tried.x / tried.y > best.x / best.y ? Better : Worse;
         }},
    };
    return table;
}

UIHint::Placement UIHint::calculate(UIElement* hint, UIElement* content, int side, RectF bounds, RectF anchor,
                                    PointF point) {
    const Predicate* predicate = nullptr;
    for (const auto& [className, candidate] : predicates()) {
        if (content && content->findChildByClass(className)) {
            predicate = &candidate;
            break;
        }
    }
    const float px = point.x, py = point.y;
    const bool inside = anchor.left <= px && px <= anchor.right && anchor.top <= py && py <= anchor.bottom;

    const Arrows arrows = arrowsOf(hint);
    const float offTop = arrows.top ? arrowHeight(arrows.top) * 0.5f - 0.5f : 0.0f;
    const float offBottom = arrows.bottom ? arrowHeight(arrows.bottom) * 0.5f - 0.5f : 0.0f;
    const float offLeft = arrows.left ? std::floor(arrowWidth(arrows.left) * 0.5f - 0.5f) : 0.0f;
    const float offRight = arrows.right ? std::floor(arrowWidth(arrows.right) - 1.5f) : 0.0f;

    const float bw = bounds.right - bounds.left;
    const float bh = bounds.bottom - bounds.top;
    float spaceLeft = px - bounds.left - offLeft;
    float spaceAbove = py - bounds.top - offTop;
    float spaceRight = bw - spaceLeft + offRight;
    float spaceBelow = bh - spaceAbove - offBottom;
    if (inside) {
        spaceBelow -= anchor.bottom - py;
        spaceLeft -= px - anchor.left;
        spaceAbove -= py - anchor.top;
        spaceRight -= anchor.right - px;
    }
    struct Candidate {
        int side;
        float width;
        float height;
    };
    const Candidate table[11] = {
        {Right, spaceRight, bh}, {Left, spaceLeft, bh},   {Above, bw, spaceAbove}, {Below, bw, spaceBelow},
        {Left, spaceLeft, bh},   {Right, spaceRight, bh}, {Above, bw, spaceAbove}, {Below, bw, spaceBelow},
        {Above, bw, spaceAbove}, {Left, spaceLeft, bh},   {Right, spaceRight, bh},
    };
    const int s = side == Above || side == Left || side == Below ? side : Right;
    int chosen = s;

    const bool fitting = [&] {
        if (!content || content->widthMode() == SizeFixed || content->heightMode() == SizeFixed)
            return false;
        if (content->childList().empty())
            return true;
        const UIElement* first = content->childList().front();
        return (first->widthMode() != SizeFixed && first->heightMode() != SizeFixed) ||
               first->widthMode() == SizeFill || first->heightMode() == SizeFill;
    }();
    if (fitting) {
        const float infinity = std::numeric_limits<float>::infinity();
        int best = 0;
        vec2f bestSize;
        int lastLimited = -1;
        for (int i = 0; i < 4; ++i) {
            const Candidate& c = table[s + i];
            const bool vertical = isVertical(c.side);
            const float space = vertical ? c.height : c.width;
            if (space < kSideMargin)
                continue;
            content->setMaxWidth(vertical ? infinity : std::max(1.0f, space - kSideMargin));
            content->setMaxHeight(vertical ? std::max(1.0f, space - kSideMargin) : infinity);
            lastLimited = i;
            content->invalidateLayout();
            const vec2f size{content->getWidth(), content->getHeight()};
            if (i == 0)
                bestSize = size;
            const bool fails = vertical ? size.x > c.width : size.y > c.height;
            if (fails || !predicate)
                continue;
            const PredicateResult result = (*predicate)(bestSize, size);
            if (result == Better) {
                best = i;
                bestSize = size;
            } else if (result == Stop) {
                break;
            }
        }
        if (lastLimited != best) {
            content->setMaxWidth(table[s + best].width);
            content->setMaxHeight(table[s + best].height);
            content->invalidateLayout();
        }
        chosen = table[s + best].side;
    } else if (content) {
        const float w = content->getWidth();
        const float h = content->getHeight();
        if (bw >= w && bh >= h) {
            static const std::map<int, std::vector<int>> orders = {
                {Right, {Right, Left, Above, Below}},
                {Left, {Left, Right, Above, Below}},
                {Above, {Above, Below, Right, Left}},
                {Below, {Below, Above, Right, Left}},
            };
            for (const int plain : orders.at(s)) {
                const Candidate& c = table[plain];
                if (c.width >= w + kSideMargin && c.height >= h + kSideMargin) {
                    chosen = plain;
                    break;
                }
            }
        }
    }

    hint->invalidateLayout();
    const float W = hint->getWidth();
    const float H = hint->getHeight();
    // The arrow goes beside the frame, outside what sizes it.
    hint->setWidthMode(SizeFixed);
    hint->setHeightMode(SizeFixed);
    hint->setSize(W, H);
    Placement placement;
    placement.side = chosen;
    float x = 0.0f, y = 0.0f;
    UIElement* arrow = nullptr;
    switch (chosen) {
    case Above:
        y = py - H - offTop - (inside ? py - anchor.top : 0.0f);
        x = px - W * 0.5f;
        arrow = arrows.top;
        placement.arrow = {(W - arrowWidth(arrow) * 0.5f) * 0.5f, H};
        break;
    case Below:
        y = py + offBottom + (inside ? anchor.bottom - py : 0.0f);
        x = px - W * 0.5f;
        arrow = arrows.bottom;
        placement.arrow = {(W - arrowWidth(arrow) * 0.5f) * 0.5f, -offBottom};
        break;
    case Left:
        y = py - H * 0.5f;
        x = px - W - offLeft - (inside ? px - anchor.left : 0.0f);
        arrow = arrows.left;
        placement.arrow = {W, (H - arrowHeight(arrow)) * 0.5f};
        break;
    default:
        y = py - H * 0.5f;
        x = px + offRight + (inside ? anchor.right - px : 0.0f);
        arrow = arrows.right;
        placement.arrow = {-offRight, (H - arrowHeight(arrow)) * 0.5f};
        break;
    }
    float dx = bounds.left - x;
    if (dx <= 0.0f)
        dx = std::min(0.0f, bounds.right - (x + W));
    float dy = bounds.top - y;
    if (dy <= 0.0f)
        dy = std::min(0.0f, bounds.bottom - (y + H));
    placement.position = {x + dx, y + dy};
    placement.arrow = {placement.arrow.x - dx, placement.arrow.y - dy};
    hint->setPositionImmediately(placement.position.x, placement.position.y);
    if (arrow) {
        arrow->removeFromParent();
        hint->appendChild(arrow);
        arrow->setPositionImmediately(placement.arrow.x, placement.arrow.y);
        arrow->show();
    }
    return placement;
}

HintId showHint(UIElement* content, PointF point, int side, std::int64_t lifetimeNs, RectF bounds,
                RectF anchor, const std::string& style, double fadeMs) {
    UIElement* root = g_root.get();
    if (!root) {
        delete content;
        return 0;
    }
    if (fadeMs < 0.0)
        fadeMs = kDefaultFadeMs;
    if (std::isinf(bounds.right) && std::isinf(bounds.bottom)) {
        bounds.right = root->getWidth();
        bounds.bottom = root->getHeight();
    }
    UIElement* layer = hintLayer(root);
    if (layer != root->lastChild())
        layer->bringToFront();

    auto* hint = new UIElement();
    hint->setWidthMode(SizeAuto);
    hint->setHeightMode(SizeAuto);
    const std::string frame = styleItem(style, 0);
    hint->setClass(frame.c_str());
    UIElement* contentPart = nullptr;
    if (frame.empty() || !buildMarkup(hint, frame, true, "content", contentPart) || !contentPart) {
        hint->removeAllChildren();
        contentPart = plainFrameContent(hint);
    }
    if (content)
        contentPart->appendChild(content);
    layer->appendChild(hint);
    UIHint::calculate(hint, contentPart, side, bounds, anchor, point);

    const HintId id = ++g_lastHintId;
    shownHints()[id] = {hint->ref(), fadeMs};
    hint->destroyHandlers().assign(-1, [id](UIElement*) {
        shownHints().erase(id);
        return true;
    });
    hint->setOpacity(0.0f);
    if (fadeMs > 0.0)
        fadeTo(hint, 1.0f, fadeMs, nullptr);
    else
        hint->setOpacity(1.0f);

    // The lifetime runs from the end of the fade-in.
    const std::int64_t lifetimeMs = lifetimeNs / 1'000'000;
    const ElementRef ref = hint->ref();
    UIEnvironment::current().postDelayed(
        [ref, fadeMs] {
            if (UIElement* alive = ref.get())
                hideHintElement(alive, std::fabs(fadeMs) < 0x1p-51);
        },
        lifetimeMs + static_cast<std::int64_t>(fadeMs));
    return id;
}

HintId showHintForElement(UIElement* content, UIElement* element, int side, std::int64_t lifetimeNs,
                          RectF bounds, const std::string& style, double fadeMs) {
    if (!element) {
        delete content;
        return 0;
    }
    const float x = element->getGlobalX();
    const float y = element->getGlobalY();
    const RectF anchor{x, y, x + element->getScaledWidth(), y + element->getScaledHeight()};
    return showHint(content, {(anchor.left + anchor.right) * 0.5f, (anchor.top + anchor.bottom) * 0.5f}, side,
                    lifetimeNs, bounds, anchor, style, fadeMs);
}

HintId showTextHint(const UString& text, PointF point, int side, std::int64_t lifetimeNs, RectF bounds,
                    RectF anchor, const std::string& style, double fadeMs) {
    auto* content = new UIElement();
    content->setWidthMode(SizeAuto);
    content->setHeightMode(SizeAuto);
    std::string layout = styleItem(style, 1);
    if (layout.empty())
        layout = "layout_simple_hint";
    UIElement* label = nullptr;
    // The pack keeps layout files under "layouts/".
    if (!buildMarkup(content, "layouts/" + layout + ".vui", false, "text", label) || !label) {
        content->removeAllChildren();
        label = new UIElement();
        label->setName("text");
        label->setMaxLines(5);
        label->setMaxWidth(420.0f);
        label->setWidthMode(SizeText);
        label->setHeightMode(SizeText);
        content->appendChild(label);
    }
    label->setText(text);
    return showHint(content, point, side, lifetimeNs, bounds, anchor, style, fadeMs);
}

HintId showTextHintForElement(const UString& text, UIElement* element, int side, std::int64_t lifetimeNs,
                              const std::string& style, double fadeMs) {
    if (!element || !g_root.get())
        return 0;
    const RectF screen{0.0f, 0.0f, static_cast<float>(MVScreen::instance()->width()),
                       static_cast<float>(MVScreen::instance()->height())};
    const RectF anchor = element->getGlobalRect(false);
    return showTextHint(text, {(anchor.left + anchor.right) * 0.5f, (anchor.top + anchor.bottom) * 0.5f},
                        side, lifetimeNs, screen, anchor, style, fadeMs);
}

HintId showErrorHint(const UString& text, UIElement* element, int side, std::int64_t lifetimeNs,
                     double fadeMs) {
    const HintId id = showTextHintForElement(text, element, side, lifetimeNs, "hint_frame_error", fadeMs);
    if (UIElement* hint = shownHint(id)) {
        std::vector<UIElement*> labels = hint->findAllByClass("label");
        for (UIElement* solid : hint->findAllByClass("labelSolid"))
            labels.push_back(solid);
        for (UIElement* label : labels) {
            label->setColor(255, 255, 255, 255);
            label->setClass("contentText");
        }
    }
    return id;
}

void hideHintElement(UIElement* hint, bool destroy) {
    if (!hint || hint->dead())
        return;
    const ShownHint* record = recordOf(hint);
    const double fadeMs = record ? record->fadeMs : kDefaultFadeMs;
    if (destroy || !isShown(hint) || fadeMs <= 0.0) {
        hint->deleteLater();
        return;
    }
    hint->stopAnimations();
    const ElementRef ref = hint->ref();
    fadeTo(hint, 0.0f, fadeMs, [ref] {
        if (UIElement* alive = ref.get())
            alive->deleteLater();
    });
}

void hideHint(HintId id, bool destroy) {
    if (UIElement* hint = shownHint(id))
        hideHintElement(hint, destroy);
}

void hideAllHints(bool destroy) {
    TooltipState::instance().hide();
    std::vector<ElementRef> hints;
    for (const auto& [id, record] : shownHints())
        hints.push_back(record.element);
    for (const ElementRef& hint : hints)
        hideHintElement(hint.get(), destroy);
}

void setHintClosedCallback(HintId id, std::function<void()> callback) {
    UIElement* hint = shownHint(id);
    if (!hint || !callback)
        return;
    hint->destroyHandlers().assign(1, [callback](UIElement*) {
        callback();
        return true;
    });
}

UIElement* shownHint(HintId id) {
    const auto it = shownHints().find(id);
    UIElement* hint = it == shownHints().end() ? nullptr : it->second.element.get();
    // A hint let go waits for the deleter, but is no longer shown.
    return hint && !hint->dead() ? hint : nullptr;
}

} // namespace F2
