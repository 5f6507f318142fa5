#include "engine/ui/controls/BasicWidgetTags.h"

#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/CompositeWidgetTags.h"
#include "engine/ui/controls/FormBasicTags.h"
#include "engine/ui/controls/ScrollWidgetTags.h"
#include "engine/ui/controls/TextWidgetTags.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/layout/DockPanel.h"
#include "engine/ui/layout/StackPanel.h"
#include "engine/ui/widgets/UIControl.h"
#include "engine/ui/widgets/UILine.h"
#include "engine/ui/widgets/UIScale.h"

namespace F2 {

void registerBasicWidgets() {
    // The builder registers "panel" (a plain element) when it is made.
    UIBuilder::instance();
    UIButton::registerClass();
    UIScale::registerClass();
    UIButton::registerAttributes();
    UIScale::registerAttributes();
    UIControl::registerAttributes();
    UILine::registerClass();
    StackPanel::registerClass();
    DockPanel::registerClass();
    registerCompositeWidgets();
    registerTextWidgets();
    registerScrollWidgets();
    registerFormBasicWidgets();
}

} // namespace F2
