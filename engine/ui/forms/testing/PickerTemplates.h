#pragma once

#include "engine/ui/element/UIElement.h"

#include <cstddef>
#include <string>
#include <vector>

namespace F2::test {

// The picker templates of the pack, each with the tag of a picker type it shows and three items of that type.
struct PickerTemplateCase {
    const char* tag;
    const char* name;
    const char* items;
    const char* chosen;      // the value text of item 2
    const char* layout = ""; // what a template without a container needs of the picker to stack its items
};

inline const PickerTemplateCase kPickerTemplates[] = {
    {"picker_string", "select", "a|b|c", "c"},
    {"picker_string", "select_big", "a|b|c", "c"},
    {"picker_string", "select_text", "a|b|c", "c"},
    {"picker_string", "select_text_standart", "a|b|c", "c"},
    {"picker_string", "select_text_scrollable", "a|b|c", "c"},
    {"picker_string", "select_text_with_icon", "a|b|c", "c"},
    {"picker_string", "select_text_with_icon_squared", "a|b|c", "c"},
    {"picker_Color", "select_color", "#FF0000FF|#00FF00FF|#0000FFFF", "#0000FFFF"},
    {"picker_Color", "select_color_toolbar", "#FF0000FF|#00FF00FF|#0000FFFF", "#0000FFFF"},
    {"picker_MVLineWidth", "select_linewidth", "1|2|3", "3"},
    {"picker_MVLineWidth", "select_linewidth_toolbar", "1|2|3", "3"},
    {"picker_int", "minilist_ver", "10|20|30", "30"},
    {"picker_string", "minilist_hor", "a|b|c", "c"},
    {"picker_string", "minilist_hor2", "a|b|c", "c"},
    {"picker_string", "minilist_alone", "a|b|c", "c", "contentalign=stack|vertical;"},
};

// The markup of a picker of a template with its items, the first one chosen.
inline std::string pickerMarkup(const PickerTemplateCase& c, const std::string& place) {
    const std::string items = c.items;
    return std::string(c.tag) + "(p) template=" + c.name + "; " + place + " " + c.layout +
           " h=auto; isLocalized=false; label=caption; valueIcon=icon; items=\"" + items + "\"; value=\"" +
           items.substr(0, items.find('|')) + "\"; {}";
}

// The live item elements of a picker: those of its list container (the picker itself in a template without
// one) that come from an item template.
inline std::vector<UIElement*> pickerItems(UIElement* picker) {
    UIElement* container = picker->findChild("pItems");
    if (!container)
        container = picker;
    std::vector<UIElement*> items;
    for (std::size_t i = 0; i < container->childCount(); ++i) {
        UIElement* child = container->childAt(i);
        if (!child->dead() && child->className().str().rfind("picker_item", 0) == 0)
            items.push_back(child);
    }
    return items;
}

} // namespace F2::test
