#include "engine/renderer/text/KerningCache.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(KerningCacheTest, AnswersBelongToTheirSizePairAndRevision) {
    KerningCache cache;
    EXPECT_EQ(cache.find(16, 'A', 'V', 0), nullptr);
    cache.store(16, 'A', 'V', 3, -2.0f);
    cache.store(20, 'A', 'V', 3, -1.0f);
    cache.store(16, 'V', 'A', 3, 1.0f);
    ASSERT_NE(cache.find(16, 'A', 'V', 3), nullptr);
    EXPECT_EQ(*cache.find(16, 'A', 'V', 3), -2.0f);
    EXPECT_EQ(*cache.find(20, 'A', 'V', 3), -1.0f);
    EXPECT_EQ(*cache.find(16, 'V', 'A', 3), 1.0f);
    EXPECT_EQ(cache.find(16, 'A', 'V', 4), nullptr) << "worked out under other hint deltas";
    EXPECT_EQ(cache.find(16, 'A', 'W', 3), nullptr);
    EXPECT_EQ(cache.find(17, 'A', 'V', 3), nullptr);

    cache.store(16, 'A', 'V', 4, 0.0f);
    EXPECT_EQ(*cache.find(16, 'A', 'V', 4), 0.0f);
    EXPECT_EQ(cache.find(16, 'A', 'V', 3), nullptr);
    cache.clear();
    EXPECT_EQ(cache.find(20, 'A', 'V', 3), nullptr);
}

TEST(KerningCacheTest, GrowsUntilItsBoundThenBeginsAgain) {
    KerningCache cache;
    // Shaped glyph codes lie far above Unicode; both halves of the pair count.
    const std::uint32_t base = 0x11000000;
    const std::uint32_t count = KerningCache::kMaxPairs;
    for (std::uint32_t i = 0; i < count; ++i)
        cache.store(16, base + i % 181, base + i / 181, 1, static_cast<float>(i));
    for (std::uint32_t i = 0; i < count; ++i) {
        const float* found = cache.find(16, base + i % 181, base + i / 181, 1);
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(*found, static_cast<float>(i));
    }
    cache.store(16, 'A', 'V', 1, 5.0f);
    EXPECT_EQ(cache.find(16, base, base, 1), nullptr) << "the full table was dropped";
    ASSERT_NE(cache.find(16, 'A', 'V', 1), nullptr);
    EXPECT_EQ(*cache.find(16, 'A', 'V', 1), 5.0f);
}

} // namespace
} // namespace F2
