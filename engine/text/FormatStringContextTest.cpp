#include "engine/text/FormatStringContext.h"

#include "engine/base/ProcessValues.h"
#include "engine/text/FormatString.h"
#include "engine/text/LocalizedMessage.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace F2::l10n {
namespace {

class FormatStringContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedLocale = currentLocaleName();
        currentLocaleName() = "en_US";
    }
    void TearDown() override { currentLocaleName() = m_savedLocale; }

    static std::string format(const std::string& text, const FormatStringContext& context) {
        return FormatString(text).format(context);
    }

private:
    std::string m_savedLocale;
};

TEST_F(FormatStringContextTest, PositionalAndPercentArguments) {
    FormatStringContext context;
    context.addArgument(std::string("3"));
    EXPECT_EQ(format("{0} of {1}", context), "3 of ");
    context.addArgument(5);
    EXPECT_EQ(format("{0} of {1}", context), "3 of 5");
    EXPECT_EQ(format("{} of {}", context), "3 of 5");

    FormatStringContext empty;
    EXPECT_EQ(format("%ticker rose by %1", empty), "%ticker rose by %1");
    empty.setArgument("ticker", std::string("EURUSD"));
    EXPECT_EQ(format("%ticker rose by %1", empty), "EURUSD rose by %1");

    FormatStringContext sparse;
    sparse.setArgument(2, 7.5);
    EXPECT_EQ(format("[{0}][{1}][{2}]", sparse), "[][][7.5]");

    sparse.clearArguments();
    EXPECT_EQ(format("[{2}]", sparse), "[]");
}

TEST_F(FormatStringContextTest, EmptyAndFailedMessagesFormatAsNothing) {
    FormatStringContext context;
    EXPECT_EQ(FormatString().format(context), "");
    EXPECT_EQ(format("", context), "");
    EXPECT_EQ(format("{0,", context), "");
    EXPECT_EQ(LocalizedMessage("a}b").toString(), "");
}

struct PluralCase {
    const char* message;
    std::int64_t count;
    const char* expected;
};

class PluralFormatTest : public FormatStringContextTest, public ::testing::WithParamInterface<PluralCase> {};

TEST_P(PluralFormatTest, ChoosesCaseAndPrintsNumber) {
    FormatStringContext context;
    context.setArgument("count", GetParam().count);
    EXPECT_EQ(format(GetParam().message, context), GetParam().expected);
}

constexpr const char* items = "{count,plural,=0 {none} one {{#} item} other {{#} items}}";
constexpr const char* offsetMessage =
    "{count,plural,offset:1 =1 {only you} one {you and {#} other} other {you and {#} others}}";
constexpr const char* noOther = "{count,plural,one {single}}";

INSTANTIATE_TEST_SUITE_P(
    Cases, PluralFormatTest,
    ::testing::Values(PluralCase{items, 0, "none"}, PluralCase{items, 1, "1 item"},
                      PluralCase{items, 5, "5 items"}, PluralCase{items, -1, "-1 items"},
                      PluralCase{offsetMessage, 1, "only you"},
                      PluralCase{offsetMessage, 2, "you and 1 other"},
                      PluralCase{offsetMessage, 3, "you and 2 others"}, PluralCase{noOther, 1, "single"},
                      PluralCase{noOther, 2, ""},
                      PluralCase{"{count,plural,one {# item} other {# items}}", 4, "# items"},
                      PluralCase{"{count,plural,other {{#,plural,other {{#}}}}}", 7, "0"}));

TEST_F(FormatStringContextTest, PluralOfTextOrMissingValueUsesOther) {
    FormatStringContext context;
    context.setArgument("count", std::string("many"));
    EXPECT_EQ(format("{count,plural,one {one} other {{#} of them}}", context), "0 of them");
    FormatStringContext missing;
    EXPECT_EQ(format("{count,plural,=0 {zero} other {other}}", missing), "other");
}

TEST_F(FormatStringContextTest, PluralFollowsTheContextLocale) {
    currentLocaleName() = "ru_RU";
    const FormatString message("{nn,plural,one {{#} час} few {{#} часа} many {{#} часов} other {{#} ч}}");
    const std::map<std::int64_t, std::string> expected = {{1, "1 час"},   {3, "3 часа"},   {5, "5 часов"},
                                                          {21, "21 час"}, {22, "22 часа"}, {-1, "-1 ч"}};
    for (const auto& [n, text] : expected) {
        FormatStringContext context;
        context.setArgument("nn", n);
        EXPECT_EQ(message.format(context), text) << n;
    }
}

TEST_F(FormatStringContextTest, SelectMatchesTextsAgainstNamesAndNumbersAgainstNumbers) {
    const FormatString gender("{gender,select,male {he} female {she} other {they}}");
    const FormatString keyed("{key,select,1 {one} other {x}}");
    struct Case {
        const FormatString* message;
        ModelValue value;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {&gender, std::string("male"), "he"},
        {&gender, std::string("female"), "she"},
        {&gender, 3, "they"},
        {&gender, ModelValue(), "they"},
        {&keyed, 1, "one"},
        {&keyed, std::string("1"), "x"},
        {&keyed, 1.9, "one"},
    };
    for (const Case& c : cases) {
        FormatStringContext context;
        context.setArgument("gender", c.value);
        context.setArgument("key", c.value);
        EXPECT_EQ(c.message->format(context), c.expected) << c.value.toString("(empty)");
    }
}

TEST_F(FormatStringContextTest, NestedSelectAndPlural) {
    const FormatString message(
        "{host,select,female {{guests,plural,=0 {%name stays home} one {%name invites "
        "{guest}} other {%name invites {guest} and {#} others}}} other {{guests,plural,"
        "=0 {%name stays home} other {%name hosts {#}}}}}");
    struct Case {
        const char* host;
        int guests;
        const char* expected;
    };
    for (const Case& c : {Case{"female", 0, "Ann stays home"}, Case{"female", 1, "Ann invites Bob"},
                          Case{"female", 4, "Ann invites Bob and 4 others"}, Case{"male", 2, "Ann hosts 2"},
                          Case{"male", 0, "Ann stays home"}}) {
        FormatStringContext context;
        context.setArgument("host", std::string(c.host));
        context.setArgument("name", std::string("Ann"));
        context.setArgument("guests", c.guests);
        context.setArgument("guest", std::string("Bob"));
        EXPECT_EQ(message.format(context), c.expected) << c.host << " " << c.guests;
    }
    FormatStringContext missing;
    EXPECT_EQ(message.format(missing), "%name hosts 0"); // no number: the other case
}

class FakeRow : public FormatRow {
public:
    bool valid = true;
    bool isValid() const override { return valid; }
    ModelValue data(std::string_view role) const override { return std::string("row:") + std::string(role); }
    ModelValue cellData(int column, std::string_view role) const override {
        if (column < 0 || column > 3)
            return {};
        return std::string("cell") + std::to_string(column) + ":" + std::string(role);
    }
    int columnByName(const std::string& header) const override { return header == "Price" ? 2 : -1; }
};

TEST_F(FormatStringContextTest, BoundRowAnswersNamesAndColumns) {
    FormatStringContext context;
    context.setArgument("name", std::string("plain"));
    auto row = std::make_shared<FakeRow>();
    context.bindRow(row);

    const std::map<std::string, std::string> byName = {{"value", "row:value"},
                                                       {"[2]", "cell2:display"},
                                                       {"['Price']value", "cell2:value"},
                                                       {"['Volume']value", "(empty)"},
                                                       {"['']", "(empty)"},
                                                       {"[]", "(empty)"},
                                                       {"[9]", "(empty)"},
                                                       {"[1]edit", "cell1:edit"},
                                                       {"[x", "(empty)"}};
    for (const auto& [name, expected] : byName)
        EXPECT_EQ(context.argument(name).toString("(empty)"), expected) << name;
    EXPECT_EQ(context.argument(std::size_t(1)).toString(), "cell1:display");
    EXPECT_EQ(FormatString("{name} {1}").format(context), "row:name cell1:display");

    row->valid = false; // a row that went away leaves the context's own values
    EXPECT_EQ(FormatString("{name}").format(context), "plain");

    row->valid = true;
    context.setArgument("other", 1); // every setter unbinds
    EXPECT_EQ(FormatString("{name}").format(context), "plain");
}

TEST_F(FormatStringContextTest, NewContextsCopyLocaleAndDefaultOffset) {
    currentLocaleName() = "de_DE";
    FormatStringContext::setDefaultTimeOffset(10800);
    FormatStringContext context;
    FormatStringContext::setDefaultTimeOffset(0);
    EXPECT_EQ(context.locale(), "de_DE");
    EXPECT_EQ(context.timeOffset(), 10800);
    EXPECT_EQ(context.currency(), "");
    EXPECT_EQ(FormatStringContext().timeOffset(), 0);
}

TEST_F(FormatStringContextTest, LocalizedMessageChainsArgumentsAndSharesParsedParts) {
    LocalizedMessage message("{0}: {who} has {nn,plural,one {{#} deal} other {{#} deals}}");
    message.addArgument(std::string("Today")).setArgument("who", std::string("Ann")).setArgument("nn", 2);
    EXPECT_EQ(message.toString(), "Today: Ann has 2 deals");

    LocalizedMessage copy(message.message());
    EXPECT_EQ(copy.message().state(), message.message().state());
    copy.setArgument("nn", 1);
    EXPECT_EQ(copy.toString(), ":  has 1 deal");

    FormatStringContext other;
    other.setArgument("who", std::string("Bo"));
    EXPECT_EQ(message.format(other), ": Bo has 0 deals");
}

TEST_F(FormatStringContextTest, LongOutputMovesPastTheInlineBuffer) {
    const std::string word(300, 'w');
    FormatStringContext context;
    context.addArgument(word);
    context.addArgument(word);
    EXPECT_EQ(format("{0}-{1}", context), word + "-" + word);
}

} // namespace
} // namespace F2::l10n
