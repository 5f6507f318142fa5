#include "engine/ui/traderoom/UISpinBox.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/traderoom/testing/InputsFixture.h"
#include "engine/ui/widgets/Hints.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

using dvcalc::BigDecimal;

BigDecimal dec(const char* text) {
    return BigDecimal::fromString(text);
}

std::size_t stepErrors(const test::LogCapture& log) {
    std::size_t count = 0;
    for (const std::string& line : log.errors())
        count += line.find("step") != std::string::npos;
    return count;
}

class SpinBoxTest : public test::InputsFixture {
protected:
    void SetUp() override {
        InputsFixture::SetUp();
        setHintRoot(root);
    }
    void TearDown() override {
        hideAllHints(true);
        setHintRoot(nullptr);
        InputsFixture::TearDown();
    }
    UISpinBox* make(const std::string& attributes) {
        UISpinBox* spin = buildAs<UISpinBox>("uispinbox(spin) x=20; y=20; " + attributes + " {}");
        if (!spin || !spin->valueTextBox())
            return nullptr;
        m_keep.push_back(
            spin->valueCommitted.connect([this](BigDecimal v) { committed.push_back(v.toString()); }));
        m_keep.push_back(spin->valueEdited.connect([this](BigDecimal v) { edited.push_back(v.toString()); }));
        frame();
        return spin;
    }
    static std::string shown(UISpinBox* spin) { return spin->text(); }
    // The box takes the text when its validator lets it.
    static bool takes(UISpinBox* spin, const char* candidate, const char* expected = nullptr) {
        UITextBox* box = spin->valueTextBox();
        box->setText(UString());
        box->setText(UString::fromUtf8(candidate));
        return box->text() == (expected ? expected : candidate);
    }

    std::vector<std::string> committed;
    std::vector<std::string> edited;

private:
    std::vector<connection> m_keep;
};

TEST_F(SpinBoxTest, TheTypeSetsUpTheValidatorAndTheDecimalsShown) {
    struct Case {
        const char* type;
        const char* candidate;
        bool accepted;
    };
    const Case cases[] = {{"numeric.2", "12.34", true},      {"numeric.2", "-", false},
                          {"numeric.2", "12.345", false},    {"numeric.2", "1.2.3", false},
                          {"numeric.2", "5.", true},         {"numeric.2", ".5", true},
                          {"numeric.+10.5", "-12.5", true},  {"numeric.6.3", "123456.123", true},
                          {"numeric.6.3", "1234567", false}, {"numeric", "12 34", true},
                          {"numeric", "12a", false},         {"numeric", "-1", false},
                          {"numeric+3", "-123", true},       {"numeric+3", "1234", false}};
    for (const Case& c : cases) {
        UISpinBox* spin = make(std::string("type=") + c.type + "; min_value=-1000000;");
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(takes(spin, c.candidate), c.accepted) << c.type << " " << c.candidate;
    }
    UISpinBox* spin = make("type=numeric.2;");
    EXPECT_EQ(spin->decimals(), 2);
    EXPECT_TRUE(takes(spin, "12,34", "12.34")) << "a comma is the decimal point";
    EXPECT_EQ(make("type=numeric.6.3;")->decimals(), 3);
    EXPECT_EQ(make("type=numeric;")->decimals(), 0);
}

TEST_F(SpinBoxTest, AValueBeyondTheRangeIsKeptAndAnnouncedAsTheBoundItShows) {
    UISpinBox* spin = make("type=numeric.2; min_value=1; max_value=100;");
    ASSERT_NE(spin, nullptr);
    committed.clear();
    spin->setValue(dec("250.5"));
    EXPECT_EQ(shown(spin), "100");
    EXPECT_EQ(spin->current().toString(), "100");
    spin->setValue(dec("-3"));
    EXPECT_EQ(shown(spin), "1");
    EXPECT_EQ(spin->current().toString(), "1");
    spin->setValue(dec("12.349"));
    EXPECT_EQ(shown(spin), "12.34") << "cut to the decimals shown";
    EXPECT_EQ(committed, (std::vector<std::string>{"100", "1", "12.34"}));

    // Typed beyond the maximum: edited as typed, committed as the bound shown once editing ends.
    spin->startEditing();
    spin->valueTextBox()->selectAll();
    committed.clear();
    type("5000");
    EXPECT_EQ(edited.back(), "5000");
    spin->finishEditing();
    EXPECT_EQ(shown(spin), "100");
    EXPECT_EQ(spin->current().toString(), "100");
    ASSERT_FALSE(committed.empty());
    for (const std::string& amount : committed)
        EXPECT_EQ(amount, "100") << "nothing but the amount shown is committed";
}

TEST_F(SpinBoxTest, AStepOfZeroIsRefusedAndSteppingStaysExact) {
    UISpinBox* spin = make("type=numeric.2; min_value=0; max_value=10; change_step=0.1;");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->getAttribute("change_step"), "0.1");
    {
        test::LogCapture log;
        spin->setAttribute("change_step", "0");
        EXPECT_FALSE(spin->setStep("0.001")) << "nothing left at two decimals";
        EXPECT_FALSE(spin->setStep(dec("-1")));
        EXPECT_EQ(stepErrors(log), 3u);
    }
    EXPECT_EQ(spin->step().toString(), "0.1");
    for (int i = 0; i < 3; ++i)
        spin->stepUp();
    EXPECT_EQ(shown(spin), "0.3");
    EXPECT_EQ(spin->current().compare(dec("0.3")), dvcalc::CompareResult::Equal);

    test::LogCapture log;
    UISpinBox* zero = make("type=numeric.2; min_value=0; change_step=0;");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->step().toString(), "0.1") << "the default stays";
    // Finer than the box shows: one unit of the last decimal instead.
    UISpinBox* fine = make("type=numeric.2; min_value=0; change_step=0.001;");
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(stepErrors(log), 3u);
    EXPECT_EQ(fine->step().toString(), "0.01");
    fine->stepUp();
    EXPECT_EQ(shown(fine), "0.01");
}

TEST_F(SpinBoxTest, RoundingToTheStepSnapsExactlyBeforeStepping) {
    struct Case {
        const char* step;
        const char* from;
        bool up;
        const char* to;
    };
    const Case cases[] = {{"0.5", "1.3", true, "1.5"},
                          {"0.5", "1.3", false, "1"},
                          {"0.1", "0.3", true, "0.4"},
                          {"0.1", "0.3", false, "0.2"},
                          {"0.5", "9.8", true, "10"}};
    for (const Case& c : cases) {
        UISpinBox* spin = make(std::string("type=numeric.2; min_value=0; max_value=10; round_to_step=true; "
                                           "change_step=") +
                               c.step + ";");
        ASSERT_NE(spin, nullptr);
        spin->setValue(dec(c.from));
        c.up ? spin->stepUp() : spin->stepDown();
        EXPECT_EQ(spin->current().compare(dec(c.to)), dvcalc::CompareResult::Equal)
            << c.step << (c.up ? " up from " : " down from ") << c.from << " gave "
            << spin->current().toString();
    }
}

TEST_F(SpinBoxTest, SteppingAtTheMaximumLeavesTheTextAndRaisesTheRangeError) {
    UISpinBox* spin =
        make("type=numeric.2; min_value=0; max_value=1; change_step=0.5; show_error_tooltip=true;");
    ASSERT_NE(spin, nullptr);
    spin->setValue(dec("1"));
    spin->rangeMessage = [](const std::string& low, const std::string& high, bool below) {
        return (below ? "below " : "above ") + low + ".." + high;
    };
    spin->stepUp();
    EXPECT_EQ(shown(spin), "1");
    ASSERT_NE(spin->errorHint(), 0u);
    UIElement* hint = shownHint(spin->errorHint());
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->findChild("text"), nullptr);
    EXPECT_EQ(hint->findChild("text")->text(), "above 0..1");
    spin->stepDown();
    EXPECT_EQ(shown(spin), "0.5");
    EXPECT_EQ(spin->errorHint(), 0u) << "an in-range step hides it";
}

TEST_F(SpinBoxTest, TheSpecialTextStandsForTheMinimum) {
    UISpinBox* spin = make("type=numeric.2; min_value=0; max_value=10; change_step=0.25; specialValue=—;");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(shown(spin), "—");
    EXPECT_TRUE(spin->showsSpecialValue());
    EXPECT_EQ(spin->value().toString(), "0");
    spin->startEditing();
    EXPECT_EQ(shown(spin), "") << "typing goes over the special text";
    spin->stepUp();
    EXPECT_EQ(shown(spin), "0.25");

    int entered = 0;
    spin->setEnterHandler([&] { ++entered; });
    spin->valueTextBox()->selectAll();
    key(InputState::KeyBackspace);
    key(InputState::KeyEnter);
    EXPECT_EQ(entered, 1) << "the empty text counts as the minimum";

    UISpinBox* plain = make("type=numeric.2; min_value=2; max_value=10;");
    plain->setEnterHandler([&] { ++entered; });
    plain->startEditing();
    plain->valueTextBox()->selectAll();
    key(InputState::KeyBackspace);
    committed.clear();
    key(InputState::KeyEnter);
    EXPECT_EQ(shown(plain), "2");
    EXPECT_EQ(committed, (std::vector<std::string>{"2"}));
    EXPECT_EQ(entered, 1) << "an empty text is not entered";
}

TEST_F(SpinBoxTest, KeysAndButtonsStepAndAnotherHeldKeyStopsTheKeys) {
    UISpinBox* spin = make("type=numeric; min_value=0; max_value=100; change_step=5;");
    ASSERT_NE(spin, nullptr);
    spin->startEditing();
    key(InputState::KeyUp);
    key(InputState::KeyPlus);
    EXPECT_EQ(shown(spin), "10");
    keys({InputState::KeyShift, InputState::KeyUp});
    keys({InputState::KeyControl, InputState::KeyDown});
    EXPECT_EQ(shown(spin), "10");
    key(InputState::KeyDown);
    EXPECT_EQ(shown(spin), "5");

    int before = 0, after = 0;
    spin->beforeStepUp().setKeyed(1, [&](UIElement* button) {
        EXPECT_EQ(button, spin->upButton());
        return ++before > 1; // the second click is cancelled
    });
    spin->afterStepUp().setKeyed(1, [&](UIElement*) { return ++after, true; });
    click(spin->upButton());
    click(spin->upButton());
    EXPECT_EQ(shown(spin), "10");
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 1);
    click(spin->downButton());
    EXPECT_EQ(shown(spin), "5");
    EXPECT_EQ(spin->current().toString(), "5");
}

} // namespace
} // namespace F2
