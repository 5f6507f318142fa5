#include "engine/ui/styles/KatanaScanner.h"

#include "engine/ui/markup/MonotonicArena.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Each token as "TYPE:value"; single characters as themselves; blanks as "_".
std::vector<std::string> scan(const std::string& text) {
    F2::MonotonicArena arena;
    KatanaScanner scanner(arena, text.data(), text.size());
    std::vector<std::string> tokens;
    for (KatanaToken token = scanner.next(); token.type != KATANA_CSS_END; token = scanner.next()) {
        const std::string value(token.text, token.length);
        std::string name;
        switch (token.type) {
        case KATANA_CSS_WHITESPACE:
            tokens.push_back("_");
            continue;
        case KATANA_CSS_IDENT:
            name = "IDENT";
            break;
        case KATANA_CSS_STRING:
            name = "STRING";
            break;
        case KATANA_CSS_HEX:
            name = "HEX";
            break;
        case KATANA_CSS_IDSEL:
            name = "IDSEL";
            break;
        case KATANA_CSS_INTEGER:
            name = "INTEGER";
            break;
        case KATANA_CSS_FLOATTOKEN:
            name = "FLOAT";
            break;
        case KATANA_CSS_PXS:
            name = "PX";
            break;
        case KATANA_CSS_EMS:
            name = "EM";
            break;
        case KATANA_CSS_MSECS:
            name = "MS";
            break;
        case KATANA_CSS_PERCENTAGE:
            name = "PERCENT";
            break;
        case KATANA_CSS_DIMEN:
            name = "DIMEN";
            break;
        case KATANA_CSS_NTH:
            name = "NTH";
            break;
        case KATANA_CSS_FUNCTION:
            name = "FUNCTION";
            break;
        case KATANA_CSS_NOTFUNCTION:
            name = "NOT";
            break;
        case KATANA_CSS_URI:
            name = "URI";
            break;
        case KATANA_CSS_UNICODERANGE:
            name = "RANGE";
            break;
        case KATANA_CSS_MEDIA_SYM:
            name = "MEDIA";
            break;
        case KATANA_CSS_MEDIA_AND:
            name = "AND";
            break;
        case KATANA_CSS_MEDIA_NOT:
            name = "MNOT";
            break;
        case KATANA_CSS_IMPORTANT_SYM:
            name = "IMPORTANT";
            break;
        case KATANA_CSS_ATKEYWORD:
            name = "AT";
            break;
        case KATANA_CSS_PAGE_SYM:
            name = "PAGE";
            break;
        case KATANA_CSS_INCLUDES:
            name = "INCLUDES";
            break;
        case KATANA_CSS_INVALID:
            name = "INVALID";
            break;
        default:
            tokens.push_back(std::string(1, static_cast<char>(token.type)));
            continue;
        }
        if ((token.type >= KATANA_CSS_REMS && token.type <= KATANA_CSS_PERCENTAGE) ||
            token.type == KATANA_CSS_INTEGER || token.type == KATANA_CSS_FLOATTOKEN) {
            name += "=" + std::to_string(token.number).substr(0, 5);
        }
        tokens.push_back(name + ":" + value);
    }
    return tokens;
}

using Tokens = std::vector<std::string>;

} // namespace

TEST(KatanaScanner, LexicalFormsAndTheirValues) {
    struct Case {
        const char* text;
        Tokens tokens;
    };
    const Case cases[] = {
        {"10PX 2em .5 7",
         {"PX=10.00:10PX", "_", "EM=2.000:2em", "_", "FLOAT=0.500:.5", "_", "INTEGER=7.000:7"}},
        {"1e3 -13 20ms 50%",
         {"DIMEN=1.000:1e3", "_", "-", "INTEGER=13.00:13", "_", "MS=20.00:20ms", "_", "PERCENT=50.00:50%"}},
        {"#ffffff66 #abc #tbValue #1ab9z",
         {"HEX:ffffff66", "_", "HEX:abc", "_", "IDSEL:tbValue", "_", "HEX:1ab9", "IDENT:z"}},
        {"'a b' \"c\" url( \"a.png\" ) url(x/y.png)",
         {"STRING:a b", "_", "STRING:c", "_", "URI:a.png", "_", "URI:x/y.png"}},
        {"rgba( not( -n+3 2n+1 n odd",
         {"FUNCTION:rgba(", "_", "NOT:not(", "_", "NTH:-n+3", "_", "NTH:2n+1", "_", "IDENT:n", "_",
          "IDENT:odd"}},
        {"a /* note */ b", {"IDENT:a", "_", "_", "IDENT:b"}},
        {"x ! important y~=U+0-7F",
         {"IDENT:x", "_", "IMPORTANT:! important", "_", "IDENT:y", "INCLUDES:~=", "RANGE:U+0-7F"}},
        {"@MEDIA not screen AND (x) { and }",
         {"MEDIA:@MEDIA", "_", "MNOT:not", "_", "IDENT:screen", "_", "AND:AND", "_", "(", "IDENT:x", ")", "_",
          "{", "_", "IDENT:and", "_", "}"}},
        {"@page @foo-bar", {"PAGE:@page", "_", "AT:@foo-bar"}},
        {"'cut\nx", {"INVALID:'cut", "_", "IDENT:x"}},
        {"-webkit-calc -x", {"IDENT:-webkit-calc", "_", "IDENT:-x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scan(c.text), c.tokens) << c.text;
}

TEST(KatanaScanner, ReadNumberTakesTheWholeTextOrReportsIt) {
    bool ok = true;
    EXPECT_EQ(katana_read_number("", 0, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(katana_read_number("12.5", 4, &ok), 12.5);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(katana_read_number("3\x7f", 2, &ok), 3);
    EXPECT_FALSE(ok);
}

TEST(KatanaScanner, UnterminatedCommentsAndStringsEndTheTokens) {
    for (const std::string text : {"a /* never closed", "a 'never closed"}) {
        F2::MonotonicArena arena;
        KatanaScanner scanner(arena, text.data(), text.size());
        int count = 0;
        while (scanner.next().type != KATANA_CSS_END)
            ++count;
        EXPECT_LE(count, 3);
        EXPECT_TRUE(scanner.sawUnterminated()) << text;
    }
}
