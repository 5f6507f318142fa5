#include "engine/ui/itemviews/ItemRoleBinding.h"

#include "engine/text/UString.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/models/ModelIndex.h"

namespace F2 {

namespace {

std::string roleText(const ModelIndex& index, std::string_view role) {
    return index.data(role).toString(std::string());
}

void applyAttributes(UIElement* element, const std::vector<std::string>& texts) {
    for (const std::string& text : texts)
        UIElement::applyStyleText(element, text);
}

void addClasses(UIElement* element, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        element->addStyleClass(name);
}

// An alternate row or column: the model's texts are added to what the element has, else the options' lists.
void applyAlternate(UIElement* element, const ModelIndex& index, bool ignoreModel,
                    std::string_view attributeRole, std::string_view classRole,
                    const std::vector<std::string>& attributes, const std::vector<std::string>& classes) {
    std::string a;
    std::string c;
    if (!ignoreModel) {
        a = roleText(index, attributeRole);
        c = roleText(index, classRole);
    }
    if (!a.empty())
        UIElement::applyStyleText(element, a);
    if (!c.empty())
        element->addStyleClass(c);
    if (a.empty() && c.empty()) {
        applyAttributes(element, attributes);
        addClasses(element, classes);
    }
}

} // namespace

void applyItemText(UIElement* element, const ModelIndex& index) {
    if (!element)
        return;
    const std::string key = roleText(index, "localization");
    if (!key.empty()) {
        element->setTextLocKey(key);
        element->setWidthMode(SizeText);
        return;
    }
    const ModelValue display = index.data("display");
    if (display.isEmpty())
        return;
    element->setTextLocKey(std::string());
    element->setText(UString::fromUtf8(display.toString(std::string())));
    element->setWidthMode(SizeText);
}

bool isItemEnabled(const ModelIndex& index) {
    const ModelValue value = index.data("enabled");
    const bool* held = value.get<bool>();
    return !held || *held;
}

void applyItemStyle(UIElement* element, const ModelIndex& index, const ItemStyleOptions& options,
                    bool keepStyle) {
    if (!element)
        return;
    const bool enabled = isItemEnabled(index);
    element->setEnabled(enabled);

    std::string a;
    std::string c;
    if (!options.ignoreModelStyle) {
        if (options.selected) {
            a = roleText(index, "attributes_selected");
            c = roleText(index, "classes_selected");
        }
        if (!enabled) {
            a = roleText(index, "attributes_disabled");
            c = roleText(index, "classes_disabled");
        }
        if (enabled && a.empty() && c.empty()) {
            a = roleText(index, "attributes");
            c = roleText(index, "classes");
        }
    }
    if (!c.empty()) {
        element->clearStyleClasses();
        element->addStyleClass(c);
    }
    if (!a.empty())
        UIElement::applyStyleText(element, a);
    if (a.empty() && c.empty() && !keepStyle) {
        element->clearStyleClasses();
        if (options.selected && (!options.selectedAttributes.empty() || !options.selectedClasses.empty())) {
            applyAttributes(element, options.selectedAttributes);
            addClasses(element, options.selectedClasses);
        } else if (!enabled && (!options.disabledAttributes.empty() || !options.disabledClasses.empty())) {
            applyAttributes(element, options.disabledAttributes);
            addClasses(element, options.disabledClasses);
        } else {
            applyAttributes(element, options.attributes);
            addClasses(element, options.classes);
        }
    }

    if (options.alternateRow)
        applyAlternate(element, index, options.ignoreModelStyle, "alt_row_attributes", "alt_row_classes",
                       options.alternateRowAttributes, options.alternateRowClasses);
    if (options.alternateColumn)
        applyAlternate(element, index, options.ignoreModelStyle, "alt_col_attributes", "alt_col_classes",
                       options.alternateColumnAttributes, options.alternateColumnClasses);
}

} // namespace F2
