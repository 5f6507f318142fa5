#pragma once

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/html/CssSelector.h"
#include "engine/ui/html/Events.h"
#include "engine/ui/html/Layout.h"
#include "engine/ui/html/Parser.h"
#include "engine/ui/html/TagBase.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace F2::html::testing {

// Documents built from HTML through the real parser and builder, with a class table and events of their own
// as an HTML view has them, and the log they wrote.
class DocumentFixture : public ::testing::Test {
protected:
    std::shared_ptr<Layout> build(const std::string& html) {
        Parser parser(html, true);
        LayoutParams params = m_params;
        params.parser = &parser;
        params.cssSelector = &m_classes;
        params.eventsPtr = m_events;
        return Layout::create(params);
    }

    // The element tags (types 4 to 6) among a block's children.
    static std::vector<TagBase*> tags(const BlockBase& block) {
        std::vector<TagBase*> found;
        for (const auto& child : block.children()) {
            if (TagBase* tag = asTag(child.get()))
                found.push_back(tag);
        }
        return found;
    }
    // The first tag of the type in document order, or null.
    static TagBase* find(const BlockBase& block, std::int32_t tagType) {
        for (const auto& child : block.children()) {
            TagBase* tag = asTag(child.get());
            if (tag && tag->tagType() == tagType)
                return tag;
            if (TagBase* inner = find(*child, tagType))
                return inner;
        }
        return nullptr;
    }

    CssSelector m_classes;
    std::shared_ptr<Events> m_events = std::make_shared<Events>();
    LayoutParams m_params;
    test::LogCapture m_log;
};

} // namespace F2::html::testing
