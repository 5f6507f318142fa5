#pragma once

#include "engine/ui/itemviews/ViewBase.h"
#include "engine/ui/itemviews/ViewFactoryBase.h"

#include <memory>

namespace F2 {

// Shows one cell of a model (markup "ViewFrame"): the element the view's factories make for it, rebuilt
// whenever a model change can touch that cell. It does not scroll and emits nothing of its own; the model
// combo box shows its chosen item through one. Main thread only.
class ViewFrame : public ViewBase {
public:
    ViewFrame();
    ~ViewFrame() override;

    void setCurrentIndex(const ModelIndex& index);
    void setCurrentCell(int row, int column);
    // Makes a new element for whatever the model now holds at the shown (row, column).
    void refresh();
    ItemRect cellRect();
    int row() const { return m_row; }
    int column() const { return m_column; }
    UIElement* shownElement() const { return m_element ? m_element->element() : nullptr; }

    // ViewBase
    void setModel(std::shared_ptr<ModelBase> model) override;
    vec2f contentSize() override { return cellRect().size(); }
    ViewRect visibleRect() override { return {0.0f, 0.0f, width(), height()}; }
    int firstVisibleRow() override { return m_row; }
    int lastVisibleRow() override { return m_row; }
    int firstVisibleColumn() override { return m_column; }
    int lastVisibleColumn() override { return m_column; }
    ItemRect visualRect(const ModelIndex& index) override;
    void setScrollPosition(vec2f, bool) override {}
    void scrollTo(const ModelIndex&, ScrollOffset, bool) override {}
    void resetItems() override { setCurrentIndex(ModelIndex()); }
    std::vector<UIElement*> visibleElements() override;
    void onGeometryChanged(int) override { refresh(); }

    // UIElement
    static void registerClass();
    void styleApplied() override { refresh(); }
    void drawContent(renderer::Canvas& canvas) override;
    void onUpdate() override;
    void onPress(float x, float y) override { dispatchPointer({x, y}, 0); }
    void onRelease(float x, float y) override { dispatchPointer({x, y}, 1); }
    void onMove(float x, float y) override { dispatchPointer({x, y}, 2); }
    void onPointerEnter(float x, float y) override { dispatchPointer({x, y}, 4); }
    void onDeactivated() override;
    UIElement* clone() override;

protected:
    bool dispatchPointer(vec2f position, int kind) override;

private:
    void connectModel();

    int m_row = -1;
    int m_column = -1;
    std::unique_ptr<ViewFactoryElementHandle> m_element;
};

} // namespace F2
