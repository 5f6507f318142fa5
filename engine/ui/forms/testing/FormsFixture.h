#pragma once

#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/testing/CompositeFixture.h"
#include "engine/ui/forms/DfcCollection.h"
#include "engine/ui/forms/DfcView.h"
#include "engine/ui/forms/FormWidgetTags.h"
#include "engine/ui/widgets/Hints.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace F2::test {

// A Dfc item with a text.
struct TextItem : Dfc::ModelBase {
    explicit TextItem(std::string t)
        : text(std::move(t)) {}
    std::string text;
};

// Views of a fixed height and margins, named after their item's text, as wide as the list.
class TextViewFactory : public Dfc::ViewFactory {
public:
    explicit TextViewFactory(float height = 20.0f, float margin = 2.0f)
        : m_height(height)
        , m_margin(margin) {}
    std::unique_ptr<Dfc::View> create(Dfc::ModelBase* item, New::ItemsControl*) override {
        auto view = std::make_unique<Dfc::View>();
        view->model = item;
        view->setWidthMode(SizeFill);
        view->setHeight(m_height);
        view->setMargins(0.0f, m_margin, 0.0f, m_margin);
        if (auto* text = dynamic_cast<TextItem*>(item))
            view->setNameString(text->text);
        ++created;
        return view;
    }
    int created = 0;

private:
    float m_height;
    float m_margin;
};

// A collection of text items "item0" ... and the items it points at.
class TextItems {
public:
    explicit TextItems(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            add("item" + std::to_string(i));
    }
    void add(const std::string& text) {
        m_items.push_back(std::make_unique<TextItem>(text));
        collection.append(m_items.back().get());
    }
    Dfc::ModelVector collection;

private:
    std::vector<std::unique_ptr<TextItem>> m_items;
};

// Markup widgets with the form widgets registered; the root stands as the current view's root (where the
// combo box puts its list).
class FormsFixture : public CompositeFixture {
protected:
    void SetUp() override {
        CompositeFixture::SetUp();
        registerFormWidgets();
        setHintRoot(root);
    }
    void TearDown() override {
        setHintRoot(nullptr);
        CompositeFixture::TearDown();
    }
    void key(int code) {
        InputState& input = InputState::instance();
        input.pushKey(code, true, ++m_keyTime * 1'000'000);
        input.pushKey(code, false, ++m_keyTime * 1'000'000);
        input.processEvents();
    }
    void wheel(float delta) {
        InputState::instance().pushWheel(delta);
        InputState::instance().processEvents();
    }
    void clickPoint(float x, float y) {
        press(x, y);
        release(x, y);
        router.endFrame();
    }

private:
    std::int64_t m_keyTime = 0;
};

} // namespace F2::test
