#pragma once

#include "engine/ui/forms/ComboBox.h"

namespace F2 {

// The asset-group combo box of the asset selector (markup "active_group_selector"). The asset groups it
// lists come with the asset selector's models, which the program does not have yet: until then it is an
// empty combo box and says so in the log when made. Main thread only.
class ActiveGroupSelector : public New::ComboBox {
public:
    static constexpr const char* kTag = "active_group_selector";

    ActiveGroupSelector();
    ~ActiveGroupSelector() override;
    static void registerClass();
};

} // namespace F2
