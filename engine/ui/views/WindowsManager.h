#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/element/ElementRef.h"

#include <unordered_map>
#include <vector>

namespace F2 {

class UIElement;
namespace renderer::api {
class ISystemWindow;
}

// The process's registry of secondary native windows, each with the rectangle (left, top, right, bottom) it
// covers: the input loop asks it for the keyboard target, text boxes whether their window is active, the
// core whether every window is minimised. It keeps an empty hidden layer, "pWindowsManager", attached to the
// root element of the current view. Main thread only.
class WindowsManager {
public:
    struct Rect {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };

    // Created on first use (with the view manager, when that does not exist yet); never destroyed.
    static WindowsManager* instance();
    // The registry, or null before anyone asked for it.
    static WindowsManager* existingInstance();
    // Detaches the layer from an element that is about to be destroyed; nothing before the registry exists.
    static void releaseLayerFrom(UIElement* element);

    // The first window, in the map's order, whose rectangle holds the point (edges included); null when none.
    renderer::api::ISystemWindow* windowAt(float x, float y) const;
    // The focused element, unless it lies in a registered window that is not active; null when none.
    UIElement* keyboardTarget() const;
    // The registered window's rectangle, or null.
    const Rect* rectOf(renderer::api::ISystemWindow* window) const;
    // The registered windows in the map's order.
    std::vector<renderer::api::ISystemWindow*> windows() const;

    // The rectangle is not owned and must outlive the registration.
    void registerWindow(renderer::api::ISystemWindow* window, const Rect* rect);
    void unregisterWindow(renderer::api::ISystemWindow* window);

    // The layer, made again when a tree it was in destroyed it.
    UIElement* layer();

private:
    WindowsManager();

    std::unordered_map<renderer::api::ISystemWindow*, const Rect*> m_windows;
    ElementRef m_layer;
    std::vector<connection> m_connections;
};

} // namespace F2
