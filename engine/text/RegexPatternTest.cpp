#include "engine/text/RegexPattern.h"

#include "engine/base/testing/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace F2 {
namespace {

using test::LogCapture;

TEST(RegexPatternTest, MatchesWholeTextsWithPatternsFromData) {
    const struct {
        std::string text;
        std::string pattern;
        bool matches;
    } cases[] = {
        {"Anne-Marie O'Neil", "^[a-z A-Z-']+$", true},
        {"R2D2", "^[a-z A-Z-']+$", false},
        {"aaa", "a+", true},
        {"aaab", "a+", false}, // the whole text must match
        {"baaa", "a+", false},
        {"\xC3\xA9", "^.$", true}, // one character, two bytes
        {"", "a*", true},
        {"anything", "", false},
        {"(", "(", false}, // does not compile
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matchesRegex(c.text, c.pattern), c.matches) << c.text << " / " << c.pattern;
    }
}

TEST(RegexPatternTest, SearchReportsPrefixGroupsAndSuffix) {
    const std::string subject = "baaab";
    RegexMatch match;
    ASSERT_TRUE(RegexPattern("a+").search(subject.data(), subject.size(), match));
    EXPECT_EQ(match.prefix().view(), "b");
    EXPECT_EQ(match.view(0), "aaa");
    EXPECT_EQ(match.suffix().view(), "b");
    EXPECT_EQ(match.group(0).begin, subject.data() + 1);
    EXPECT_EQ(match.group(0).length(), 3u);

    const std::string y = "y";
    const RegexPattern optional("(x)?y");
    ASSERT_TRUE(optional.search(y.data(), y.size(), match));
    ASSERT_EQ(match.size(), 2u);
    EXPECT_TRUE(match.group(0).matched);
    EXPECT_FALSE(match.group(1).matched);
    EXPECT_EQ(match.group(1).begin, nullptr);
    EXPECT_EQ(match.view(1).data(), nullptr);
    EXPECT_EQ(match.view(5).data(), nullptr);
    EXPECT_FALSE(match.group(5).matched);
    EXPECT_TRUE(match.prefix().empty());
    EXPECT_EQ(match.prefix().length(), 0u);

    // A failed match leaves the previous result alone.
    const std::string other = "zzz";
    EXPECT_FALSE(optional.search(other.data(), other.size(), match));
    EXPECT_EQ(match.size(), 2u);
    EXPECT_EQ(match.view(0), "y");
}

TEST(RegexPatternTest, CompileErrorsAreLoggedOnceAndNeverMatch) {
    LogCapture log;
    const RegexPattern broken("(abc");
    EXPECT_FALSE(broken.isValid());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "Error compiling '(abc' at symbol 4: [114] missing closing parenthesis");

    RegexMatch match;
    EXPECT_FALSE(broken.search("abc", 3, match));
    EXPECT_FALSE(broken.fullMatch("(abc", 4, match));
    EXPECT_EQ(match.size(), 0u);

    const RegexPattern empty("");
    EXPECT_FALSE(empty.isValid());
    EXPECT_FALSE(empty.search("", 0, match));
    EXPECT_FALSE(matchesRegex("x", ""));
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST(RegexPatternTest, MatchErrorsAreLoggedButANoMatchIsNot) {
    LogCapture log;
    const RegexPattern pattern("a");
    RegexMatch match;
    EXPECT_FALSE(pattern.search("bbb", 3, match));
    EXPECT_TRUE(log.errors().empty());

    const std::string invalidUtf8 = "a\xC3";
    EXPECT_FALSE(pattern.search(invalidUtf8.data(), invalidUtf8.size(), match));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "Match failed: [-3] UTF-8 error: 1 byte missing at end");
    EXPECT_EQ(match.size(), 0u);
}

TEST(RegexPatternTest, MovingAndSwappingHandOverThePattern) {
    RegexPattern first("a");
    RegexPattern second(std::move(first));
    EXPECT_FALSE(first.isValid());
    RegexMatch match;
    EXPECT_TRUE(second.fullMatch("a", 1, match));
    EXPECT_FALSE(first.fullMatch("a", 1, match));

    RegexPattern third("b");
    third.swap(second);
    EXPECT_TRUE(third.fullMatch("a", 1, match));
    EXPECT_TRUE(second.fullMatch("b", 1, match));
    second = std::move(third);
    EXPECT_TRUE(second.fullMatch("a", 1, match));
}

} // namespace
} // namespace F2
