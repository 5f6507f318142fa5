#pragma once

#include "engine/renderer/MVTouchState.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/ui/controls/testing/DeviceFixture.h"
#include "engine/ui/element/PointerRouter.h"
#include "engine/ui/itemviews/ItemRoleBinding.h"
#include "engine/ui/itemviews/ItemViewTags.h"
#include "engine/ui/itemviews/ViewFactoryBase.h"
#include "engine/ui/itemviews/ViewItemsList.h"
#include "engine/ui/itemviews/ViewScroller.h"
#include "engine/ui/models/ModelBase.h"
#include "engine/ui/widgets/InputState.h"
#include "engine/ui/widgets/testing/PointerInput.h"

#include <fmt/format.h>
#include <memory>
#include <string>

namespace F2::test {

// A row element that fills its rectangle with its colour, so that drawn lists show where their rows went.
class RowCell : public UIElement {
public:
    void drawContent(renderer::Canvas& canvas) override { canvas.fillRect({0.0f, 0.0f, width(), height()}); }
};

// Rows as wide as their view and as high as their "height" value (20 without one), red on even and green on
// odd rows, showing the row's text.
class RowFactory : public ViewFactoryBase {
public:
    static constexpr float kRowHeight = 20.0f;

protected:
    UIElement* newElement() override { return new RowCell(); }
    void fillElement(const ViewFactoryRequest& request, UIElement* element) override {
        applyItemText(element, request.index);
        element->setWidthMode(SizeFixed);
        const float width = request.view ? request.view->width() : 100.0f;
        element->setSize(width, request.index.data("height").toFloat(kRowHeight));
        if (request.index.row() % 2 == 0)
            element->setColor(255, 0, 0, 255);
        else
            element->setColor(0, 255, 0, 255);
    }
};

// The device fixture with the item views registered, lists of 200 x 300 at (0, 0) showing rows through a
// RowFactory, and the pointer going through the input state and the router into the tree, as the window's
// events do.
class ItemViewFixture : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        if (IsSkipped())
            return;
        registerItemViews();
        MVTouchState::instance()->setClock([] { return UIEnvironment::current().elapsedMs(); });
        router.setOverlayRoot(root);
        InputState::instance().setPointerDispatcher(
            [this](float x, float y, int kind, int index) { router.route(x, y, kind, index); });
    }
    void TearDown() override {
        InputState::instance().setPointerDispatcher(nullptr);
        DeviceFixture::TearDown();
    }
    // One frame after pointer input: the router's hover bookkeeping, then the update and drawing.
    renderer::api::PixelData step() {
        router.endFrame();
        return drawn();
    }
    void wheel(float delta) {
        InputState::instance().pushWheel(delta);
        InputState::instance().processEvents();
    }
    ViewItemsList* makeList(const std::shared_ptr<ModelBase>& model, float width = 200.0f,
                            float height = 300.0f) {
        auto* list = new ViewItemsList();
        list->setSize(width, height);
        factory = std::make_shared<RowFactory>();
        list->setDefaultFactory(factory);
        root->appendChild(list);
        list->setModel(model);
        return list;
    }
    // Frames until the row animations and the kinetic scroll end; false when they never do.
    bool settle(ViewItemsList* list, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            drawn();
            if (list->rowAnimationCount() == 0 && !list->scroller()->isMoving())
                return true;
        }
        return false;
    }
    // Empty when the shown rows are contiguous, cover the visible rectangle and show the model's text; else
    // the first difference.
    static std::string shownAgree(ViewItemsList* list, const ModelBase& model) {
        const std::vector<int> rows = list->shownRows();
        const int count = model.rowCount();
        if (count == 0)
            return rows.empty() ? std::string() : "rows shown for an empty model";
        if (rows.empty())
            return "no rows shown";
        for (std::size_t i = 1; i < rows.size(); ++i)
            if (rows[i] != rows[i - 1] + 1)
                return fmt::format("rows {} and {} are not neighbours", rows[i - 1], rows[i]);
        const ViewRect visible = list->visibleRect();
        // A row whose box only touches the visible rectangle may stay shown from the frame before.
        const int first = list->rowAt(visible.y0);
        const int last = list->rowAt(visible.y1);
        if (rows.front() > first || rows.front() < first - 1 || rows.back() < last || rows.back() > last + 1)
            return fmt::format("rows {}..{} shown for {}..{}", rows.front(), rows.back(),
                               list->rowAt(visible.y0), list->rowAt(visible.y1));
        for (int row : rows) {
            const std::string expected = model.data(model.index(row, 0), "display").toString();
            const std::string shown = list->elementOfRow(row)->text();
            if (shown != expected)
                return fmt::format("row {} shows '{}' for '{}'", row, shown, expected);
        }
        return {};
    }

    std::shared_ptr<RowFactory> factory;
    PointerRouter router;
};

} // namespace F2::test
