#pragma once

#include <functional>

namespace F2 {

// What a bound bar asks of the scroll view, along the bar's axis.
class IScrollViewControl {
public:
    using Callback = std::function<void()>;

    virtual ~IScrollViewControl() = default;
    // The bar takes the content under its control, moves it to a fraction of the range while it holds it,
    // and gives it back.
    virtual void beginDrag() = 0;
    virtual bool setRelativePosition(float fraction) = 0;
    virtual void endDrag() = 0;
    virtual void scrollSteps(int steps) = 0;
    virtual void scrollToStep(int index) = 0;
    virtual void scrollPages(int pages) = 0;
    virtual void scrollToPage(int page) = 0;
    virtual float contentSize() const = 0;
    virtual float scrollPosition() const = 0;
    virtual float viewSize() const = 0;
    virtual int stepCount() const = 0;
    virtual int pageCount() const = 0;
    virtual void onScrollStart(Callback callback) = 0;
    virtual void onRelease(Callback callback) = 0;
    virtual void onScrollStop(Callback callback) = 0;
    virtual void onHover(Callback callback) = 0;
    virtual void onLeave(Callback callback) = 0;
    virtual void requestLayout() = 0;
};

} // namespace F2
