#include "engine/ui/html/TagAttributes.h"

#include "engine/base/Logger.h"
#include "engine/ui/html/DebugSwitches.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TagBase.h"

#include <unordered_map>

namespace F2::html {

namespace {

using Setter = void (*)(TagBase& tag, std::string_view name, std::string_view value);

void setMedia(TagBase& tag, std::string_view name, std::string_view value) {
    tag.setMediaAttribute(name, value);
}

const std::unordered_map<std::string_view, Setter>& attributes() {
    static const std::unordered_map<std::string_view, Setter> table = {
        {"width",
         [](TagBase& tag, std::string_view, std::string_view value) {
             for (int state = 0; state < tag.styleCount(); ++state)
                 tag.styleAt(state)->dimensions()->content()->setWidth(value);
         }},
        {"height",
         [](TagBase& tag, std::string_view, std::string_view value) {
             for (int state = 0; state < tag.styleCount(); ++state)
                 tag.styleAt(state)->dimensions()->content()->setHeight(value);
         }},
        {"id", [](TagBase& tag, std::string_view, std::string_view value) { tag.setId(std::string(value)); }},
        {"class", [](TagBase& tag, std::string_view,
                     std::string_view value) { tag.setClassName(std::string(value)); }},
        {"href",
         [](TagBase& tag, std::string_view, std::string_view value) { tag.setLink(std::string(value)); }},
        {"src", &setMedia},
        {"poster", &setMedia},
        {"alt", &setMedia},
        {"autoplay", &setMedia},
        {"controls", &setMedia},
        {"loop", &setMedia},
        {"muted", &setMedia},
        {"preload", &setMedia},
    };
    return table;
}

} // namespace

void applyTagAttribute(TagBase& tag, std::string_view name, std::string_view value) {
    if (name.empty() || name == "style")
        return;
    const auto& table = attributes();
    const auto found = table.find(name);
    if (found != table.end()) {
        found->second(tag, name, value);
        return;
    }
    if (DebugSwitches::unsupportedNames())
        getLogger().error("Unsupported attribute: {}", name);
}

} // namespace F2::html
