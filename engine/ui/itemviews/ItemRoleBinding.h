#pragma once

#include <string>
#include <vector>

namespace F2 {

class ModelIndex;
class UIElement;

// What a factory asks of applyItemStyle for one item: the item's state and the class and attribute lists to
// fall back to when the model gives no style of its own.
struct ItemStyleOptions {
    bool selected = false;
    bool alternateRow = false;
    bool alternateColumn = false;
    // The model's class and attribute roles are not read ("enabled" still is).
    bool ignoreModelStyle = false;
    std::vector<std::string> classes;
    std::vector<std::string> disabledClasses;
    std::vector<std::string> selectedClasses;
    std::vector<std::string> alternateRowClasses;
    std::vector<std::string> alternateColumnClasses;
    std::vector<std::string> attributes;
    std::vector<std::string> disabledAttributes;
    std::vector<std::string> selectedAttributes;
    std::vector<std::string> alternateRowAttributes;
    std::vector<std::string> alternateColumnAttributes;
};

// The element's text from the index: "localization" as a localisation key, else "display" as plain text;
// either makes the width follow the text. Without both the element is left alone.
void applyItemText(UIElement* element, const ModelIndex& index);
// Enables the element from "enabled", then gives it the classes and attributes of its state from the model's
// style roles, falling back to the options' lists (unless keepStyle, when the element keeps its own), then
// those of an alternate row and column.
void applyItemStyle(UIElement* element, const ModelIndex& index, const ItemStyleOptions& options,
                    bool keepStyle);
// False exactly when "enabled" holds the boolean false.
bool isItemEnabled(const ModelIndex& index);

} // namespace F2
