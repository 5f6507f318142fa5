#pragma once

#include "engine/ui/html/BlockBase.h"

#include <cstdint>
#include <memory>

namespace F2::html {

class TagBase;

// The room an inline tag takes on a line before its content (Begin: its left margin, border and padding) or
// after it (End: the right ones). Its parent is the inline tag; the layout sizes it. Never selected.
class InlineSpace final : public BlockBase {
public:
    struct Kind {
        enum : std::int32_t { Begin = 0, End = 1 };
    };

    InlineSpace(const std::shared_ptr<TagBase>& tag, std::int32_t kind);
    ~InlineSpace() override;

    void setSelected(bool) override { m_selected = false; }

    std::int32_t kind() const { return m_kind; }
    TagBase* tag() const;

private:
    std::int32_t m_kind;
};

} // namespace F2::html
