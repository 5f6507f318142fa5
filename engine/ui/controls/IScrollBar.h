#pragma once

#include <memory>

namespace F2 {

class IScrollBarControl;
class IScrollViewControl;

// The contract between a scroll view and the scroll bars put into it. The view recognises a bar among its
// inserted children by IScrollBar, hands it an IScrollViewControl for the bar's axis and keeps the
// IScrollBarControl the bar hands back. From then on the view places the bar and its cursor, and the bar
// only asks the view to move. Each side's control object is shared and outlives its maker, answering
// neutral values once the maker is gone. Main thread only.
class IScrollBar {
public:
    virtual ~IScrollBar() = default;
    virtual bool isVertical() const = 0;
    // Keeps the view control (replacing an earlier one) and writes the bar's own control into `barControl`;
    // binding again replaces the bar's handlers instead of adding more.
    virtual void bindScrollView(std::shared_ptr<IScrollViewControl> viewControl,
                                std::shared_ptr<IScrollBarControl>& barControl) = 0;
};

} // namespace F2
