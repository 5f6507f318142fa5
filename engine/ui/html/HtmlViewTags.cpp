#include "engine/ui/html/HtmlViewTags.h"

#include "engine/ui/html/UIHtmlView.h"

namespace F2 {

void registerHtmlView() {
    UIHtmlView::registerClass();
}

} // namespace F2
