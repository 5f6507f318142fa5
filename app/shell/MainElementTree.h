#pragma once

namespace F2 {

class AppCoreCommon;
class UIElement;

// The program's element tree: a root the size of the screen that the core updates and routes input into,
// that the frame renderer draws and that hints are shown over. Views put their elements under it.
class MainElementTree {
public:
    explicit MainElementTree(AppCoreCommon& core);
    // Takes the root from the core and destroys the tree at once (before the renderer goes).
    ~MainElementTree();
    MainElementTree(const MainElementTree&) = delete;
    MainElementTree& operator=(const MainElementTree&) = delete;

    UIElement* root() const { return m_root; }

private:
    AppCoreCommon& m_core;
    UIElement* m_root;
};

} // namespace F2
