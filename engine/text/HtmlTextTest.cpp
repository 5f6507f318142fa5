#include "engine/text/HtmlText.h"

#include "engine/base/testing/LogCapture.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(HtmlTextTest, EscapesTheFiveSpecialCharacters) {
    const struct {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"a < b & \"c\" > 'd'", "a &lt; b &amp; &quot;c&quot; &gt; &#39;d&#39;"},
        {"&amp;", "&amp;amp;"},
        {"plain", "plain"},
        {"", ""},
    };
    for (auto c : cases) {
        escapeHtml(c.text);
        EXPECT_EQ(c.text, c.escaped);
    }
}

TEST(HtmlTextTest, DecodesNamedAndDecimalReferences) {
    const struct {
        std::string text;
        std::string decoded;
    } cases[] = {
        {"Caf&eacute; &amp; more", "Caf\xC3\xA9 & more"},
        {"&lsquo;x&rsquo;", "'x'"},
        {"&#65;&#65;", "AA"},
        {"&#8364;", "\xE2\x82\xAC"},
        {"&#128512;", "\xF0\x9F\x98\x80"},
        {"&#233; and &#233;", "\xC3\xA9 and \xC3\xA9"},
        {"a&#0;b", "ab"},
        {"a&#x41;b", "ab"},
        {"&sup2; &hellip; &times; &Ouml; &nbsp;|&shy;|&brkbar;",
         "\xC2\xB2 \xE2\x80\xA6 \xC3\x97 \xC3\x96  | ||"},
        {"&larr;&uarr;&rarr;&darr;&frasl;&mdash;", "<^> /-"},
        {"&nosuch;", "&nosuch;"},
        {"AT&T", "AT&T"},
        {"& amp;", "& amp;"},
        {"x &", "x &"},
        {"x&a", "x&a"},
        {"&#;", "&#;"},
        {"&verylongname;", "&verylongname;"}, // the semicolon lies beyond ten bytes
        {"&#55296;|&#1114112;|&#9999999;", "\xEF\xBF\xBD|\xEF\xBF\xBD|\xEF\xBF\xBD"},
    };
    for (auto c : cases) {
        const std::string original = c.text;
        decodeHtmlEntities(c.text);
        EXPECT_EQ(c.text, c.decoded) << original;
    }
    EXPECT_EQ(htmlEntityTable.size(), 123u);
    EXPECT_EQ(htmlEntityTable.at("&Atilde;"), "\xC3\x83");
    EXPECT_EQ(htmlEntityTable.at("&alpha;"), "\xCE\xB1");
    EXPECT_EQ(htmlEntityTable.at("&divide;"), "\xC3\xB7");
}

TEST(HtmlTextTest, WrapsLinksAndEscapesTheRest) {
    const std::string a = "<a href=\"";
    const std::string mid = "\" target=\"_blank\">";
    const auto anchor = [&](const std::string& link) { return a + link + mid + link + "</a>"; };
    const struct {
        std::string text;
        std::string html;
    } cases[] = {
        {"see https://example.com/path?a=1&b=22 now",
         "see " + anchor("https://example.com/path?a=1&b=22") + " now"},
        {"1<2", "1&lt;2"},
        {"deeplink://deals/5", anchor("deeplink://deals/5")},
        {"open zurered://room/7 & http://www.test.org",
         "open " + anchor("zurered://room/7") + " &amp; " + anchor("http://www.test.org")},
        {"http://localhost/x", "http://localhost/x"},
        {"", ""},
    };
    for (auto c : cases) {
        const std::string original = c.text;
        wrapLinks(c.text, "zurered");
        EXPECT_EQ(c.text, c.html) << original;
    }
}

TEST(HtmlTextTest, AStrayByteDoesNotCostTheLinksOfTheText) {
    test::LogCapture log;
    std::string text = "caf\xc3\xa9 <b> https://example.com/a \xff zurered://room/7";
    wrapLinks(text, "zurered");
    EXPECT_EQ(
        text,
        "caf\xc3\xa9 &lt;b&gt; <a href=\"https://example.com/a\" target=\"_blank\">https://example.com/a</a> "
        "\xff <a href=\"zurered://room/7\" target=\"_blank\">zurered://room/7</a>");
    EXPECT_TRUE(log.errors().empty());
}

TEST(HtmlTextTest, WrapsAVeryLongLink) {
    std::string text = "https://example.com/" + std::string(200000, 'a');
    const std::string link = text;
    wrapLinks(text, "zurered");
    EXPECT_EQ(text, "<a href=\"" + link + "\" target=\"_blank\">" + link + "</a>");
}

} // namespace
} // namespace F2
