#include "engine/ui/html/Layout.h"

#include "engine/base/Logger.h"
#include "engine/renderer/Color.h"
#include "engine/ui/html/CssSelector.h"
#include "engine/ui/html/Events.h"
#include "engine/ui/html/LayoutRegistry.h"
#include "engine/ui/html/ListSettings.h"
#include "engine/ui/html/Parser.h"
#include "engine/ui/html/Placeholder.h"
#include "engine/ui/html/SelectionRect.h"
#include "engine/ui/html/StyleCascade.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/TagAttributes.h"
#include "engine/ui/html/TagMedia.h"
#include "engine/ui/html/TagText.h"
#include "engine/ui/html/TagType.h"
#include "engine/ui/html/WordSettings.h"

namespace F2::html {

namespace {

void buildTag(const Parser::Tag& record, const std::shared_ptr<TagBase>& parent, const LayoutParams& params) {
    const std::int32_t type = record.type;
    if (type < TagType::Unknown || type > TagType::kLast) {
        getLogger().error("Unhandled tag type: {} {}", type, record.name);
        return;
    }
    if (type == TagType::Unknown) {
        getLogger().error("Unsupported tag: {}", record.name);
        return;
    }
    if (type == TagType::Root) {
        getLogger().error("No need to make root tag!");
        return;
    }
    std::shared_ptr<TagBase> tag;
    if (type == TagType::Text)
        tag = std::make_shared<TagText>(type, record.text);
    else if (type == TagType::Img || type == TagType::Video)
        tag = std::make_shared<TagMedia>(type);
    else
        tag = std::make_shared<TagBase>(type);
    if (const auto base = params.baseLinks.find(type); base != params.baseLinks.end())
        tag->setTypeString(base->second);
    parent->addChild(tag);
    for (const auto& [name, value] : record.attributes)
        applyTagAttribute(*tag, name, value);
    applyStyles(*tag, &record.styles, *params.cssSelector);
    if (type == TagType::Img) {
        // The alternative text, hidden until the image turns out to be missing.
        auto alternative = std::make_shared<TagText>(TagType::Text, std::string());
        for (int state = 0; state < alternative->styleCount(); ++state) {
            StyleClass& style = *alternative->styleAt(state);
            style.setDisplay("inline");
            style.pushDisplay();
            style.setDisplayValue(Display::None);
        }
        for (int state = 0; state < tag->styleCount(); ++state)
            tag->styleAt(state)->wordSettings()->parse("break-word");
        tag->addChild(std::move(alternative));
    }
    for (const auto& child : record.children)
        buildTag(*child, tag, params);
    if (type == TagType::Li) {
        std::int32_t ordinal = 0;
        for (const auto& sibling : parent->children()) {
            const TagBase* siblingTag = asTag(sibling.get());
            if (siblingTag && siblingTag->tagType() == TagType::Li)
                ++ordinal;
        }
        for (int state = 0; state < tag->styleCount(); ++state)
            tag->styleAt(state)->list()->setOrdinal(ordinal);
    }
}

void collectMedia(const BlockBase& block, std::vector<std::shared_ptr<TagMedia>>& media) {
    for (const auto& child : block.children()) {
        if (child->type() == BlockType::TagMedia)
            media.push_back(std::static_pointer_cast<TagMedia>(child));
        collectMedia(*child, media);
    }
}

void applyPlaceholderSettings(Placeholder& placeholder, const CssSelector& classes) {
    if (!classes.placeholderBackground().empty())
        placeholder.setBackground(parseColorString(classes.placeholderBackground()));
    if (!classes.placeholderImageTint().empty())
        placeholder.setImageTint(parseColorString(classes.placeholderImageTint()));
    if (!classes.spinnerColor().empty())
        placeholder.setSpinnerColor(parseColorString(classes.spinnerColor()));
    placeholder.setImage(classes.placeholderImage());
    placeholder.setSpinnerEnabled(classes.spinnerEnabled());
}

} // namespace

Layout::Layout()
    : m_selection(std::make_shared<SelectionRect>()) {}

Layout::~Layout() = default;

std::shared_ptr<Layout> Layout::create(const LayoutParams& params) {
    if (!params.parser) {
        getLogger().error("parser is missed!");
        return nullptr;
    }
    if (!params.cssSelector) {
        getLogger().error("cssSelector is missed!");
        return nullptr;
    }
    if (!params.eventsPtr) {
        getLogger().error("eventsPtr is missed!");
        return nullptr;
    }
    auto layout = std::make_shared<Layout>();
    layout->m_root = std::make_shared<TagBase>(TagType::Root);
    layout->m_width = params.width;
    layout->m_fontSize = params.fontSize;
    layout->m_events = params.eventsPtr;
    applyStyles(*layout->m_root, nullptr, *params.cssSelector);
    for (const auto& child : params.parser->root()->children)
        buildTag(*child, layout->m_root, params);
    collectMedia(*layout->m_root, layout->m_media);
    for (const auto& media : layout->m_media) {
        media->setSelectable(params.mediaSelectable);
        applyPlaceholderSettings(*media->placeholder(), *params.cssSelector);
    }
    LayoutRegistry::instance().add(layout);
    return layout;
}

} // namespace F2::html
