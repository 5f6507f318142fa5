#pragma once

#include "engine/renderer/Color.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/ui/forms/DfcView.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace F2::test {

// Rows 24 high, filled with the given colours in turn, so that a drawn list shows where each row went.
class RowFactory : public Dfc::ViewFactory {
public:
    class Row : public Dfc::View {
    public:
        void drawContent(renderer::Canvas& canvas) override {
            canvas.fillRect({0.0f, 0.0f, width(), height()});
        }
    };
    explicit RowFactory(std::vector<Color> colours)
        : m_colours(std::move(colours)) {}
    std::unique_ptr<Dfc::View> create(Dfc::ModelBase* item, New::ItemsControl*) override {
        auto view = std::make_unique<Row>();
        view->model = item;
        view->setWidthMode(SizeFill);
        view->setHeight(kRowHeight);
        const Color& colour = m_colours[m_next++ % m_colours.size()];
        view->setColor(colour.r, colour.g, colour.b, colour.a);
        return view;
    }
    static constexpr float kRowHeight = 24.0f;

private:
    std::vector<Color> m_colours;
    std::size_t m_next = 0;
};

} // namespace F2::test
