#pragma once

#include "engine/ui/controls/UIScrollView.h"

#include <cstdint>
#include <map>
#include <vector>

namespace F2 {

// A scroll view whose content is a vertical stack of sections (markup "sectionlist", with the scroll view's
// attributes). Each section has a header that sits at its anchor inside the section, sticks to the top of
// the view while the section is scrolled past, and is pushed up by the header of the section below as that
// one arrives. Main thread only.
class UISectionList : public UIScrollView {
public:
    static constexpr int kScrollKey = 100;

    struct Section {
        // The section's block in the stack; its visible part decides whether the section shows.
        ElementRef area;
        // Placed in the header layout over the stack.
        ElementRef header;
        // The header's place inside the area; its height follows the header's.
        ElementRef anchor;
        bool visible = false;
    };

    UISectionList();
    ~UISectionList() override;

    // (list, section key, header, overlap: negative, how far the header was pushed up)
    BasicHandlerList<UISectionList*, std::int32_t, UIElement*, float> onHeaderPushed;
    // (list, section key, header)
    BasicHandlerList<UISectionList*, std::int32_t, UIElement*> onSectionShown;
    BasicHandlerList<UISectionList*, std::int32_t, UIElement*> onSectionHidden;

    // Adds a section: the area goes into the stack, the header into the header layout; the anchor is an
    // element inside the area. A key already present is replaced in the table.
    void addSection(std::int32_t key, UIElement* area, UIElement* header, UIElement* anchor);
    const std::map<std::int32_t, Section>& sections() const { return m_sections; }
    UIElement* stack() const;
    UIElement* headerLayout() const;

    void layoutSections();
    // Places every header and sticks or pushes those of the visible sections.
    void updateHeaders();

    static void registerClass();
    static AttributeRegistry& attributeTable();

    void clearContent() override;
    void afterLayout() override { layoutSections(); }
    UIElement* clone() override;

private:
    struct HeaderRecord {
        std::int32_t key;
        UIElement* header;
        float sortKey;
    };

    void updateSection(std::int32_t key, Section& section);
    void arrangeHeaders();

    std::map<std::int32_t, Section> m_sections;
    std::vector<HeaderRecord> m_visibleHeaders;
    ElementRef m_headerLayout;
    ElementRef m_stack;
};

} // namespace F2
