#include "engine/text/ModelValue.h"

#include "engine/text/BigDecimal.h"
#include "engine/text/MemoryPool.h"
#include "engine/text/UString.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

namespace F2 {
namespace {

TEST(ModelValue, ConversionsUseTheDefaultWhenTheValueDoesNotConvert) {
    EXPECT_EQ(ModelValue(2147483647.0).toInt(-7), -7);
    EXPECT_EQ(ModelValue(-2147483648.0).toInt(-7), -7);
    EXPECT_EQ(ModelValue(2147483646.9).toInt(-7), 2147483646);
    EXPECT_EQ(ModelValue(-0.5).toInt(-7), 0);
    EXPECT_EQ(ModelValue(std::nan("")).toInt64(-7), -7);
    EXPECT_EQ(ModelValue(255.0).toUChar(9), 9);
    EXPECT_EQ(ModelValue(254.9).toUChar(9), 254);
    EXPECT_EQ(ModelValue(3000000000u).toInt(0), -1294967296);
    EXPECT_EQ(ModelValue(std::string("12")).toInt(-1), -1);
    EXPECT_EQ(ModelValue(std::string("12")).toDouble(-1), -1);
    EXPECT_EQ(ModelValue().toDouble(4.5), 4.5);
    EXPECT_EQ(ModelValue(dvcalc::BigDecimal::fromString("2.5")).toDouble(0), 2.5);
}

TEST(ModelValue, TextsAndKinds) {
    EXPECT_EQ(ModelValue(true).toString(), "1");
    EXPECT_EQ(ModelValue('A').toString(), "65");
    EXPECT_EQ(ModelValue(2.5).toString(), "2.5");
    EXPECT_EQ(ModelValue(std::int64_t(-4)).toString(), "-4");
    EXPECT_EQ(ModelValue("chars").toString(), "chars");
    EXPECT_EQ(ModelValue(UString::fromUtf8("ü")).toString(), "ü");
    EXPECT_EQ(ModelValue().toString("none"), "none");
    struct Record {};
    EXPECT_EQ(ModelValue(Record{}).toString("none"), "none");

    EXPECT_TRUE(ModelValue(1.5f).isNumber());
    EXPECT_TRUE(ModelValue(dvcalc::BigDecimal()).isNumber());
    EXPECT_TRUE(ModelValue(std::uint64_t(1)).isUnsigned());
    EXPECT_FALSE(ModelValue(std::string("1")).isNumber());
    EXPECT_TRUE(ModelValue("x").isString());
    EXPECT_FALSE(ModelValue().isNumber());
    EXPECT_FALSE(ModelValue(Record{}).isString());

    ModelValue original(std::string("kept"));
    ModelValue copy = original;
    original = ModelValue(1);
    EXPECT_EQ(copy.toString(), "kept");
}

TEST(ModelValue, ABoxedCStringOutlivesItsTextAndKeepsThePointerType) {
    auto text = std::make_unique<std::string>("transient");
    ModelValue value(static_cast<const char*>(text->c_str()));
    ModelValue copy = value;
    text.reset();
    EXPECT_EQ(value.type(), typeid(const char*));
    ASSERT_NE(value.get<const char*>(), nullptr);
    EXPECT_STREQ(*value.get<const char*>(), "transient");
    EXPECT_EQ(copy.toString(), "transient");
    EXPECT_NE(*copy.get<const char*>(), *value.get<const char*>());
    EXPECT_EQ(ModelValue(static_cast<const char*>(nullptr)).toString("default"), "");
    EXPECT_EQ(ModelValue(static_cast<char*>(nullptr)).toString("default"), "");
    EXPECT_EQ(ModelValue(static_cast<const char*>(nullptr)).get<const char*>()[0], nullptr);
    EXPECT_EQ(ModelValue("literal").value<const char*>(nullptr), std::string("literal"));
    EXPECT_EQ(ModelValue(dvcalc::BigDecimal::fromString("1.5")).toBigDecimal(dvcalc::BigDecimal()).toString(),
              "1.5");
    EXPECT_EQ(ModelValue(1.5).toBigDecimal(dvcalc::BigDecimal::fromString("7")).toString(), "7");
}

TEST(ModelValue, ComparisonIsAStrictWeakOrderAcrossEmptyNaNAndMixedKinds) {
    struct Record {};
    const double nan = std::nan("");
    const std::vector<ModelValue> values{ModelValue(),
                                         ModelValue(),
                                         ModelValue(5),
                                         ModelValue(-5),
                                         ModelValue(10),
                                         ModelValue(2.5),
                                         ModelValue(3),
                                         ModelValue(nan),
                                         ModelValue(nan),
                                         ModelValue(1.0f),
                                         ModelValue(true),
                                         ModelValue(std::int64_t(-1)),
                                         ModelValue(std::int64_t(9007199254740993)),
                                         ModelValue(9007199254740992.0),
                                         ModelValue(std::uint64_t(18446744073709551615u)),
                                         ModelValue(0u),
                                         ModelValue(dvcalc::BigDecimal::fromString("2.5")),
                                         ModelValue(dvcalc::BigDecimal::fromString("nan")),
                                         ModelValue(std::string("9")),
                                         ModelValue(std::string("a")),
                                         ModelValue("10a"),
                                         ModelValue(UString::fromUtf8("a")),
                                         ModelValue(Record{}),
                                         ModelValue(std::make_shared<int>(1))};
    const auto less = [](const ModelValue& a, const ModelValue& b) { return ModelValue::compare(a, b) < 0; };
    for (const auto& a : values) {
        EXPECT_FALSE(less(a, a));
        for (const auto& b : values) {
            EXPECT_EQ(ModelValue::compare(a, b), -ModelValue::compare(b, a));
            for (const auto& c : values) {
                if (less(a, b) && less(b, c))
                    EXPECT_TRUE(less(a, c));
                const bool ab = !less(a, b) && !less(b, a);
                const bool bc = !less(b, c) && !less(c, b);
                if (ab && bc)
                    EXPECT_TRUE(!less(a, c) && !less(c, a));
            }
        }
    }
    EXPECT_EQ(ModelValue::compare(ModelValue(), ModelValue(5)), -1);
    EXPECT_EQ(ModelValue::compare(ModelValue(5), ModelValue()), 1);
    EXPECT_EQ(ModelValue::compare(ModelValue(-5), ModelValue()), 1);
    EXPECT_EQ(ModelValue::compare(ModelValue(10), ModelValue(std::string("9"))), -1);
    EXPECT_EQ(ModelValue::compare(ModelValue(3), ModelValue(2.5)), 1);
    EXPECT_EQ(ModelValue::compare(ModelValue(std::int64_t(-1)), ModelValue(0u)), -1);
    EXPECT_EQ(ModelValue::compare(ModelValue(std::uint64_t(1)), ModelValue(-1)), 1);
    EXPECT_EQ(ModelValue::compare(ModelValue(nan), ModelValue(1e300)), 1);
    EXPECT_EQ(ModelValue::compare(ModelValue(std::string("b")), ModelValue("a")), 1);
    EXPECT_EQ(ModelValue::compare(ModelValue(UString::fromUtf8("b")), ModelValue(std::string("b"))), 0);
    EXPECT_EQ(ModelValue::compare(ModelValue(Record{}), ModelValue(std::make_shared<int>(1))), 0);
}

TEST(MemoryPool, ChunksGrowInPlaceWhileTheyFitAndCountLiveAllocations) {
    MemoryPool pool;
    char* chunk = static_cast<char*>(pool.allocate(5));
    std::memcpy(chunk, "abcde", 5);
    EXPECT_EQ(pool.reallocate(chunk, 8), chunk); // rounded-up size already fits
    char* grown = static_cast<char*>(pool.reallocate(chunk, 10000));
    EXPECT_NE(grown, chunk);
    EXPECT_EQ(std::memcmp(grown, "abcde", 5), 0);
    EXPECT_EQ(pool.liveAllocations(), 1u);
    pool.free(grown);
    EXPECT_EQ(pool.liveAllocations(), 0u);

    for (int i = 0; i < 1000; ++i)
        std::memset(pool.allocateSmall(40), i & 0xff, 40);
    EXPECT_STREQ(pool.copyText("text", 4), "text");
    pool.reset();
    EXPECT_EQ(pool.liveAllocations(), 0u);
}

} // namespace
} // namespace F2
