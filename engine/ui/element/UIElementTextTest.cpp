#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/images/testing/HeadlessDevice.h"
#include "engine/renderer/text/testing/FontEnvironment.h"
#include "engine/text/MVLocalization.h"
#include "engine/text/UString.h"
#include "engine/ui/element/IMarkupValue.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"
#include "engine/ui/models/ModelBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

namespace F2 {
namespace {

using ::testing::ElementsAre;

// Texts are laid out with the program's fonts on the headless device.
class UIElementTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_gpu.device())
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        m_fonts = std::make_unique<renderer::testing::FontEnvironment>();
        renderer::api::IDevice* device = m_gpu.device();
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource([device] { return device; });
        m_savedScreen = *MVScreen::instance();
        MVScreen::instance()->setSize(800, 600, 0, false);
        root = new UIElement();
        root->setSize(800, 600);
    }
    void TearDown() override {
        delete root;
        UIElement::deletePending();
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource(nullptr);
        *MVScreen::instance() = m_savedScreen;
        m_fonts.reset();
    }
    UIElement* label(UIElement* parent, const char* text) {
        auto* e = new UIElement();
        e->setWidthMode(SizeText);
        e->setHeightMode(SizeText);
        e->setAttribute("text", text);
        parent->appendChild(e);
        return e;
    }

    renderer::testing::HeadlessDevice m_gpu;
    std::unique_ptr<renderer::testing::FontEnvironment> m_fonts;
    test::TestUIEnvironment environment;
    UIElement* root = nullptr;
    MVScreen m_savedScreen;
};

TEST_F(UIElementTextTest, TextSizesTheElementAndAnUnchangedTextLaysNothingOut) {
    UIElement* parent = new UIElement();
    parent->setSize(400, 100);
    root->appendChild(parent);
    UIElement* short_ = label(parent, "Hi");
    UIElement* long_ =
        label(parent, "A text far too long to fit a narrow parent, repeated until it overflows for sure");
    long_->setX(50);
    root->updateLayout();
    EXPECT_GT(short_->width(), 5.0f);
    EXPECT_GT(short_->height(), 5.0f);
    EXPECT_LE(long_->width(), 350.0f) << "never wider than the parent minus its offset";
    EXPECT_GT(long_->width(), 300.0f);

    EXPECT_FALSE(short_->layoutDirty());
    short_->setText(UString::fromUtf8("Hi"));
    EXPECT_FALSE(short_->layoutDirty()) << "the same text requests no layout";
    short_->setText(UString::fromUtf8("Hello there"));
    EXPECT_TRUE(short_->layoutDirty());

    UIElement plain;
    plain.setText(UString());
    EXPECT_EQ(plain.textLayoutIfAny(), nullptr) << "no text, no text layout";
    plain.setTextLocKey("");
    EXPECT_EQ(plain.textLayoutIfAny(), nullptr);
}

TEST_F(UIElementTextTest, KeysFollowTheLanguageUntilAPlainTextReplacesThem) {
    MVLocalization& localization = MVLocalization::instance();
    localization.addMessage("desktop.element_test.greeting", "Hello {0}");
    UIElement* element = label(root, "");
    element->setTextArgument(0, "ignored");
    element->setAttribute("textLoc", "desktop.element_test.greeting");
    element->setTextArgument(0, "Ann");
    EXPECT_EQ(element->text(), "Hello Ann") << "arguments bound after the key";

    localization.addMessage("desktop.element_test.greeting", "Bonjour {0}");
    localization.changed.emit();
    EXPECT_EQ(element->text(), "Bonjour Ann")
        << "a new language formats the message again with its arguments";
    EXPECT_EQ(element->getAttribute("textOrLoc"), "desktop.element_test.greeting");

    element->setAttribute("text", "Plain");
    EXPECT_EQ(element->textLocKey(), "");
    localization.addMessage("desktop.element_test.greeting", "Hola {0}");
    localization.changed.emit();
    EXPECT_EQ(element->text(), "Plain");

    UIElement* unknown = label(root, "");
    unknown->setAttribute("textOrLoc", "desktop.element_test.missing");
    EXPECT_EQ(unknown->text(), "desktop.element_test.missing")
        << "a loaded table without the key: the text itself";
    EXPECT_EQ(unknown->textLocKey(), "");
    unknown->setAttribute("textLoc", "desktop.element_test.missing");
    EXPECT_EQ(unknown->textLocKey(), "desktop.element_test.missing") << "textLoc keeps the key";
}

TEST_F(UIElementTextTest, AlignmentElisionAndTheElisionTooltip) {
    UIElement* element = label(root, "x");
    element->setAttribute("textAlign", "justify");
    EXPECT_EQ(element->textLayout().horizontalAlignment(), 3);
    element->setAttribute("textAlign", "middle");
    EXPECT_EQ(element->textLayout().horizontalAlignment(), 3);
    EXPECT_TRUE(element->textAlignmentSet());

    UIElement* narrow = new UIElement();
    narrow->setSize(40, 20);
    narrow->setAttribute("elisionTextTooltip", "true");
    narrow->setAttribute("elisionMode", "end");
    narrow->setAttribute("text", "A long text that cannot fit forty units");
    root->appendChild(narrow);
    root->updateLayout();
    narrow->textLayout().update();
    ASSERT_NE(narrow->tooltipIfAny(), nullptr);
    EXPECT_TRUE(narrow->tooltipIfAny()->automaticActive) << "elided: the full text becomes the tooltip";
    narrow->setWidth(2000);
    root->updateLayout();
    narrow->textLayout().update();
    EXPECT_FALSE(narrow->tooltipIfAny()->automaticActive);
}

// Rows of a table with the roles "name" and "price".
class TableModel final : public ModelBase {
public:
    ModelIndex index(int row, int column, const ModelIndex&) const override {
        return row >= 0 && row < static_cast<int>(rows.size()) && column == 0 ? createIndex(row, column)
                                                                              : ModelIndex();
    }
    int rowCount(const ModelIndex&) const override { return static_cast<int>(rows.size()); }
    int columnCount(const ModelIndex&) const override { return 1; }
    ModelValue data(const ModelIndex& index, std::string_view role) const override {
        const auto& row = rows[static_cast<std::size_t>(index.row())];
        const auto it = row.find(std::string(role));
        return it == row.end() ? ModelValue() : ModelValue(it->second);
    }
    void change(int row, const std::string& role, const std::string& value) {
        rows[static_cast<std::size_t>(row)][role] = value;
        dataChanged.emit(index(row, 0, {}), index(row, 0, {}));
    }
    std::vector<std::map<std::string, std::string>> rows;
};

// "{role}": the role's data of the row.
class RoleValue final : public IMarkupValue {
public:
    RoleValue(std::string role, std::vector<std::string>& log)
        : m_role(std::move(role))
        , m_log(log) {}
    bool hasModelBinding() const override { return true; }
    std::string toString() const override { return "{" + m_role + "}"; }
    std::string evaluate(const ModelIndex& index) const override {
        m_log.push_back(m_role);
        return index.data(m_role).toString();
    }

private:
    std::string m_role;
    std::vector<std::string>& m_log;
};

TEST_F(UIElementTextTest, BindingsFollowTheirRowAndApplyParentBeforeChildrenLastFirst) {
    TableModel model;
    model.rows = {{{"name", "EUR/USD"}, {"price", "1.08"}}, {{"name", "BTC"}, {"price", "64000"}}};
    std::vector<std::string> evaluated;
    UIElement* row = new UIElement();
    root->appendChild(row);
    UIElement* a = label(row, "");
    UIElement* a1 = label(a, "");
    UIElement* b = label(row, "");
    row->applyMarkupAttribute("name", std::make_shared<RoleValue>("name", evaluated));
    a->applyMarkupAttribute("text", std::make_shared<RoleValue>("price", evaluated));
    a1->applyMarkupAttribute("name", std::make_shared<RoleValue>("a1", evaluated));
    b->applyMarkupAttribute("text", std::make_shared<RoleValue>("name", evaluated));
    row->setBindingValue("a1", "default");

    evaluated.clear();
    row->bindModel(model.index(0, 0, {}), true);
    EXPECT_THAT(evaluated, ElementsAre("name", "name", "price", "a1")) << "root, B, A, A1";
    EXPECT_EQ(row->name(), "EUR/USD");
    EXPECT_EQ(a->text(), "1.08");
    EXPECT_EQ(a1->name(), "default") << "a value set on the binding stands in for a missing role";

    evaluated.clear();
    model.change(1, "price", "65000");
    EXPECT_TRUE(evaluated.empty()) << "another row";
    model.change(0, "price", "1.09");
    EXPECT_EQ(a->text(), "1.09");

    a->applyAttributeText("text", "fixed");
    model.change(0, "price", "1.10");
    EXPECT_EQ(a->text(), "fixed") << "an explicit value replaces the binding";
}

} // namespace
} // namespace F2
