#pragma once

#include "engine/text/UString.h"

#include <cstdint>
#include <functional>

namespace F2 {

class UIElement;

// The input-method connection the application core hands to a text box when it opens the on-screen keyboard.
// The box tells it its text and selection while the connection is open; the handlers are how the input
// method talks back (a new text, a new selection, the keyboard closed). Main thread only.
class MVPlatformIME {
public:
    using TextHandler = std::function<void(const UString&)>;
    using SelectionHandler = std::function<void(std::uint32_t start, std::uint32_t end)>;
    using ClosedHandler = std::function<void()>;

    virtual ~MVPlatformIME() = default;
    virtual void setText(const UString& text) = 0;
    virtual void setSelection(std::uint32_t start, std::uint32_t end) = 0;
    // The box that uses the connection from now on; detach ends that use.
    virtual void attach(UIElement* owner) = 0;
    virtual void detach(UIElement* owner) = 0;
    virtual void setTextHandler(TextHandler handler) = 0;
    virtual void setSelectionHandler(SelectionHandler handler) = 0;
    virtual void setClosedHandler(ClosedHandler handler) = 0;
};

} // namespace F2
