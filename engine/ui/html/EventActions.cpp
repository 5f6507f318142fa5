#include "engine/base/AppContext.h"
#include "engine/base/CommandOpenLink.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/ui/html/Event.h"
#include "engine/ui/html/Links.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TagType.h"

namespace F2::html {

namespace {

void openLink(std::string link) {
    if (MVMessageQueueImpl* bus = AppContext::messageQueue())
        bus->post<CommandOpenLink>(std::move(link), true);
}

} // namespace

std::string Event::escapedLink() const {
    std::string text = link();
    if (text.find('?') == std::string::npos)
        return text;
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == ' ')
            escaped += "%20";
        else
            escaped += c;
    }
    return escaped;
}

bool Event::isMailLink() const {
    return link().starts_with("mailto:");
}

bool Event::isOpenableLink() const {
    const std::string text = link();
    return !text.empty() && isSupportedLink(text);
}

void Event::performDefaultAction() const {
    const auto tag = m_tag.lock();
    if (!tag || tag->tagType() != TagType::A)
        return;
    if (isOpenableLink()) {
        openLink(link());
        return;
    }
    if (isSupportedLink(baseLink())) {
        // The join is checked again: the relative part comes from the text and may carry control characters.
        std::string joined = joinLink(baseLink(), link());
        if (isSupportedLink(joined)) {
            openLink(std::move(joined));
            return;
        }
    }
    if (isMailLink())
        openLink(escapedLink());
}

} // namespace F2::html
