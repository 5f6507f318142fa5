#include "engine/text/ModelValue.h"

#include "engine/text/BigDecimal.h"
#include "engine/text/MemoryPool.h"
#include "engine/text/UString.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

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
