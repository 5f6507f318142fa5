#include "engine/ui/widgets/Hints.h"

#include "engine/renderer/MVScreen.h"
#include "engine/text/UString.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"

#include <algorithm>
#include <map>
#include <vector>

namespace F2 {

namespace {

ElementRef g_root;
HintId g_lastHintId = 0;

std::map<HintId, ElementRef>& shownHints() {
    static std::map<HintId, ElementRef> hints;
    return hints;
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

} // namespace

void setHintRoot(UIElement* root) {
    g_root = root ? root->ref() : ElementRef();
}

UIElement* hintRoot() {
    return g_root.get();
}

HintId showTextHintForElement(const UString& text, UIElement* element, int side, std::int64_t lifetimeNs,
                              const std::string& style, double fadeMs) {
    UIElement* root = g_root.get();
    if (!root || !element)
        return 0;
    UIElement* layer = hintLayer(root);
    if (layer != root->lastChild())
        layer->bringToFront();

    auto* hint = new UIElement();
    hint->setClass(style.substr(0, style.find(',')).c_str());
    hint->setWidthMode(SizeAuto);
    hint->setHeightMode(SizeAuto);
    auto* content = new UIElement();
    content->setName("text");
    content->setMaxLines(5);
    content->setMaxWidth(420.0f);
    content->setWidthMode(SizeText);
    content->setHeightMode(SizeText);
    content->setMargin(10.0f);
    content->setText(text);
    hint->appendChild(content);
    layer->appendChild(hint);

    const auto anchor = element->getGlobalRect(false);
    const float width = hint->getWidth();
    const float height = hint->getHeight();
    const float cx = (anchor.left + anchor.right) * 0.5f;
    const float cy = (anchor.top + anchor.bottom) * 0.5f;
    float x, y;
    switch (side) {
    case 2:
        x = cx - width * 0.5f;
        y = anchor.top - height;
        break;
    case 4:
        x = anchor.left - width;
        y = cy - height * 0.5f;
        break;
    case 7:
        x = cx - width * 0.5f;
        y = anchor.bottom;
        break;
    default:
        x = anchor.right;
        y = cy - height * 0.5f;
        break;
    }
    const float screenWidth = MVScreen::instance()->width();
    const float screenHeight = MVScreen::instance()->height();
    x = std::max(0.0f, std::min(x, screenWidth - width));
    y = std::max(0.0f, std::min(y, screenHeight - height));
    hint->setPositionImmediately(x, y);

    const HintId id = ++g_lastHintId;
    shownHints()[id] = hint->ref();
    hint->destroyHandlers().assign(-1, [id](UIElement*) {
        shownHints().erase(id);
        return true;
    });
    const std::int64_t lifetimeMs = lifetimeNs / 1'000'000;
    const ElementRef ref = hint->ref();
    UIEnvironment::current().postDelayed(
        [id, ref] {
            if (ref.get())
                hideHint(id, true);
        },
        lifetimeMs);
    (void)fadeMs;
    return id;
}

void hideHint(HintId id, bool) {
    const auto it = shownHints().find(id);
    if (it == shownHints().end())
        return;
    UIElement* hint = it->second.get();
    shownHints().erase(it);
    if (hint)
        hint->deleteLater();
}

void hideAllHints(bool destroy) {
    std::vector<HintId> ids;
    for (const auto& entry : shownHints())
        ids.push_back(entry.first);
    for (const HintId id : ids)
        hideHint(id, destroy);
}

UIElement* shownHint(HintId id) {
    const auto it = shownHints().find(id);
    return it == shownHints().end() ? nullptr : it->second.get();
}

} // namespace F2
