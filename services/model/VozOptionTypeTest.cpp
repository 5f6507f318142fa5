#include "services/model/VozOptionType.h"

#include <gtest/gtest.h>

namespace {

using F2::VozOptionType;

struct TextCase {
    const char* text;
    int exact;  // optionTypeFromString
    int parsed; // parseOptionType
};

TEST(VozOptionTypeTest, ReadingTheTwoForms) {
    const TextCase cases[] = {
        {"binary", 1, 1},         {"binary-option", 0, 1},
        {"turbo-option", 0, 3},   {"exchange-option", 18, 18},
        {"digital-option", 7, 7}, {"fx-option", 12, 12},
        {"blitz-option", 19, 19}, {"cfd-option", 0, 8},
        {"digital", 0, 0},        {"boom-option", 999, 0}, // the suffix is cut, and "boom" is no table name
        {"Binary", 0, 0},         {"", 0, 0},
        {"-option", 0, 0},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(static_cast<int>(F2::optionTypeFromString(c.text)), c.exact);
        EXPECT_EQ(static_cast<int>(F2::parseOptionType(c.text)), c.parsed);
    }
}

struct TypeCase {
    int type;
    const char* table;
    const char* request;
    bool known;
    const char* marginal;
};

TEST(VozOptionTypeTest, WritingTheTwoForms) {
    const TypeCase cases[] = {
        {1, "binary", "binary-option", true, ""},
        {3, "turbo", "turbo-option", true, ""},
        {7, "digital-option", "digital-option", true, ""},
        {8, "cfd", "cfd", true, ""},
        {15, "marginal-forex", "marginal-forex", true, "marginal-forex"},
        {16, "marginal-cfd", "marginal-cfd", true, "marginal-cfd"},
        {17, "marginal-crypto", "marginal-crypto", true, "marginal-crypto"},
        {999, "boom-option", "boom-option", true, ""},
        {0, "", "", false, ""},
        {2, "", "", false, ""},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.type);
        const auto type = static_cast<VozOptionType>(c.type);
        EXPECT_EQ(F2::optionTypeToString(type), c.table);
        EXPECT_EQ(F2::optionTypeToWireName(type), c.request);
        EXPECT_EQ(F2::isKnownOptionType(type), c.known);
        EXPECT_EQ(F2::marginalTypeName(type), c.marginal);
        EXPECT_EQ(F2::isMarginalOptionType(type), c.marginal[0] != '\0');
    }
}

} // namespace
