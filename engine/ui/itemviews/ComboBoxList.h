#pragma once

#include "engine/ui/element/UIElement.h"

#include <string>

namespace F2 {

class ViewItemsList;

namespace combobox {

// The drop-down of a model combo box: a list view at (4, 4) with a frame over it, and optionally a search
// box built from a layout template above the rows. It lives in a shared lists holder, not under its combo
// box. Main thread only.
class List : public UIElement {
public:
    List();
    ~List() override;

    ViewItemsList* view() const { return m_view; }
    UIElement* frame() const { return m_frame; }
    UIElement* searchBox() const { return m_searchBox.get(); }
    const std::string& searchBoxTemplate() const { return m_searchBoxTemplate; }

    // An empty name drops the search box; a name that does not instantiate leaves the list without one.
    void setSearchBoxTemplate(const std::string& name);
    // With true the search box takes the focus from whoever held it; with false it hands it back.
    void focusSearchBox(bool take);

private:
    ViewItemsList* m_view = nullptr;
    UIElement* m_frame = nullptr;
    // A child: a tree destroyed children first may already have taken it.
    ElementRef m_searchBox;
    ElementRef m_focusedBefore;
    std::string m_searchBoxTemplate;
};

} // namespace combobox
} // namespace F2
