// The cascade's application to elements: the subtree walk of the style sheet and the hand-over of the
// gathered pairs to each element.
#include "engine/ui/element/UIElement.h"
#include "engine/ui/styles/DeclarationList.h"
#include "engine/ui/styles/StyleSheet.h"
#include "engine/ui/themes/ThemeManager.h"

namespace F2::ui::styles {

void DeclarationList::applyTo(UIElement* element) const {
    if (!element)
        return;
    for (auto it = m_pairs.rbegin(); it != m_pairs.rend(); ++it) {
        const auto& [name, value] = *it;
        if (name == "class") {
            if (element->className().view() != value) {
                element->setClassString(value);
                ThemeManager::instance()->applyStyleClass(element);
            }
        } else if (name == "color" && m_hasAlpha) {
            element->setColorValue(value, true);
        } else {
            element->applyAttributeText(name, value);
        }
    }
}

void StyleSheet::applyStyles(UIElement* element) {
    if (!element)
        return;
    StyleContext& context = StyleContext::acquire(m_contextPool);
    int pushed = 0;
    pushed += context.pushScope(m_themeSheet) ? 1 : 0;
    pushed += context.pushScope(m_globalSheet) ? 1 : 0;

    UIElement* start = element;
    if (const StyleRecord* record = start->styleRecordIfAny();
        record && record->siblingDependence && start->parent())
        start = start->parent();
    for (UIElement* above = start->container(); above; above = above->container()) {
        if (above->styleSheetPath().empty())
            continue;
        if (RuleSet* sheet = elementSheet(above->styleSheetPath()))
            context.ancestorSheets.push_back(sheet);
    }
    for (auto it = context.ancestorSheets.rbegin(); it != context.ancestorSheets.rend(); ++it)
        pushed += context.pushScope(*it) ? 1 : 0;

    // A sheet that does not load takes no scope, so its element pops none.
    std::vector<bool> scoped;
    context.work.push_back({start, true});
    while (!context.work.empty()) {
        StyleContext::WorkItem& item = context.work.back();
        auto* current = static_cast<UIElement*>(item.element);
        if (!item.firstVisit) {
            if (!current->styleSheetPath().empty()) {
                if (scoped.back())
                    context.popScope();
                scoped.pop_back();
            }
            context.work.pop_back();
            continue;
        }
        item.firstVisit = false;
        if (!current->styleSheetPath().empty())
            scoped.push_back(context.pushScope(elementSheet(current->styleSheetPath())));
        for (UIElement* child : current->childList())
            context.work.push_back({child, true});
        context.matchElement(*current, context.output);
        if (current->styleRecordIfAny())
            current->styleRecord().needsRestyle = false;
        context.output.applyTo(current);
        context.output.clear();
    }
    for (int i = 0; i < pushed; ++i)
        context.popScope();
    StyleContext::release(m_contextPool, context);
}

} // namespace F2::ui::styles
