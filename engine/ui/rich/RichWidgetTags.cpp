#include "engine/ui/rich/RichWidgetTags.h"

#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/rich/UIAnimatedSprite.h"
#include "engine/ui/rich/UICollapsibleLabel.h"
#include "engine/ui/rich/UIElidedLabel.h"
#include "engine/ui/rich/UIGridColorPicker.h"
#include "engine/ui/rich/UIPreloader.h"
#include "engine/ui/rich/UIQRCodeElement.h"
#include "engine/ui/rich/UIWebCamera.h"
#include "engine/ui/rich/UIWebView.h"

namespace F2 {

namespace {

// The class record, then the builder's creator as a callable object.
template <class T> void registerCallable(const char* tag) {
    T::registerClass();
    UIBuilder::registerElement(tag, [] { return static_cast<UIElement*>(new T()); });
}

} // namespace

void registerRichWidgets() {
    static const bool done = [] {
        registerCallable<UIAnimatedSprite>("animatedsprite");
        registerCallable<UICollapsibleLabel>("collapsiblelabel");
        registerCallable<UIQRCodeElement>("qrcodepanel");
        registerCallable<UIGridColorPicker>("gridcolorpicker");
        registerCallable<UIWebView>("webview");
        UIWebCamera::registerClass();
        UIPreloader::registerClass();
        UIElidedLabel::registerClass();
        UIBuilder::registerElementFactory(
            "elidedLabel", +[]() -> UIControl* { return new UIElidedLabel(); });
        return true;
    }();
    (void)done;
}

} // namespace F2
