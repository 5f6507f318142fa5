#pragma once

#include "engine/ui/forms/DfcCollection.h"

namespace F2 {

namespace Dfc {
class View;
}
namespace New {
class ComboBox;
}

// An item of a small-framework combo box that knows how it looks: it fills the view made for the closed
// combo box's header and the view of its own row of the list. Main thread only.
class ComboboxModel : public Dfc::ModelBase {
public:
    ~ComboboxModel() override;

    virtual void buildHeader(Dfc::View& view, New::ComboBox& comboBox) = 0;
    virtual void buildItem(Dfc::View& view, New::ComboBox& comboBox) = 0;

    // This model is the combo box's item at `index`.
    bool isAt(unsigned int index, New::ComboBox& comboBox) const;
    // This model is the first selected item (selected indexes past the end ignored).
    bool isSelectedIn(New::ComboBox& comboBox) const;
};

} // namespace F2
