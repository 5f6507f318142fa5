#pragma once

#include "engine/base/Signal.h"

#include <memory>

namespace F2 {

class UIElement;
class UIView;

// The program's bottom view: a plain view with a root the size of the screen, opened first on the view
// manager, which the screens of the program open over. Hints are shown over whichever view is current.
class MainElementTree {
public:
    MainElementTree();
    // Closes the view and destroys its tree at once (before the renderer goes).
    ~MainElementTree();
    MainElementTree(const MainElementTree&) = delete;
    MainElementTree& operator=(const MainElementTree&) = delete;

    UIView* view() const { return m_view.get(); }
    UIElement* root() const;

private:
    std::unique_ptr<UIView> m_view;
    connection m_viewChanged;
};

} // namespace F2
