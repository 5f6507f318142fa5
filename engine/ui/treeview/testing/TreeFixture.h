#pragma once

#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/testing/DeviceFixture.h"
#include "engine/ui/element/PointerRouter.h"
#include "engine/ui/styles/CssValueParser.h"
#include "engine/ui/treeview/TreeViewTags.h"
#include "engine/ui/treeview/ViewItemsTree.h"
#include "engine/ui/treeview/testing/TreeModels.h"
#include "engine/ui/widgets/InputState.h"
#include "engine/ui/widgets/testing/PointerInput.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace F2::test {

// Cells that fill their rectangle with a colour by column (the index's "color" data when it has one), so
// that read-back pixels show which column is drawn where.
class ColumnSwatchFactory : public ViewFactoryBase {
public:
    static constexpr std::uint32_t kColours[] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u,
                                                 0xFF00FFFFu, 0xFFFF00FFu, 0xFFFFFF00u};

protected:
    UIElement* newElement() override { return new Swatch(); }
    void fillElement(const ViewFactoryRequest& request, UIElement* element) override {
        element->setSize(request.cellSize.x, request.cellSize.y > 0.0f ? request.cellSize.y : 24.0f);
        const std::uint32_t c = kColours[request.index.column() % 6];
        element->setColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, 0xFF);
    }
};

// A 400 x 400 screen drawn through the device, with a tree view of 400 x 300 at the top left built from
// markup (its header cells from the program's pack), and the pointer going through the input state and the
// router as the window's events do.
class TreeFixture : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        if (IsSkipped())
            return;
        registerTreeView();
        ui::styles::installCssValueParser();
        router.setMainRoot(root);
        InputState::instance().setPointerDispatcher(
            [this](float x, float y, int kind, int index) { router.route(x, y, kind, index); });
        UIBuilder::instance()->parser().buildFromText(
            root, "ViewItemsTree(tree) w=400; h=300; defaultRowHeight=24; headerHeight=20; {}");
        tree = dynamic_cast<ViewItemsTree*>(root->findChild("tree"));
        ASSERT_NE(tree, nullptr);
    }
    void TearDown() override {
        InputState::instance().setPointerDispatcher(nullptr);
        DeviceFixture::TearDown();
        // Elements the tree's factories held go with the tree; their children are deleted a frame later.
        UIElement::deletePending();
    }

    void bind(const std::shared_ptr<ModelBase>& bound) {
        tree->setModel(bound);
        frame();
    }
    // One frame: input bookkeeping, update and drawing, read back.
    renderer::api::PixelData frame(std::int64_t ms = 16) {
        router.endFrame();
        env.advance(ms - 16);
        return drawn();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
    // "display" of each shown row's column-0 index, in order.
    std::vector<std::string> shownRows() const {
        std::vector<std::string> out;
        for (const auto& row : tree->rows())
            out.push_back(row.index.data("display").toString());
        return out;
    }
    // The same walk over the model: each row followed by its children when the tree has it expanded.
    std::vector<std::string> expectedRows(const ModelIndex& parent = ModelIndex()) const {
        std::vector<std::string> out;
        const ModelBase& m = *tree->model();
        for (int r = 0; r < m.rowCount(parent); ++r) {
            const ModelIndex index = m.index(r, 0, parent);
            out.push_back(index.data("display").toString());
            if (tree->isExpanded(index)) {
                const auto below = expectedRows(index);
                out.insert(out.end(), below.begin(), below.end());
            }
        }
        return out;
    }
    static bool near(renderer::canvastest::Rgba a, std::uint32_t colour) {
        const auto b = renderer::canvastest::GlCanvasFixture::rgba(colour);
        return std::abs(a[0] - b[0]) < 8 && std::abs(a[1] - b[1]) < 8 && std::abs(a[2] - b[2]) < 8;
    }

    PointerRouter router;
    ViewItemsTree* tree = nullptr;
};

} // namespace F2::test
