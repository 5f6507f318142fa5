#include "engine/base/LockedHashMap.h"

#include <gtest/gtest.h>

namespace {

TEST(LockedHashMap, IdsStartAtOneAndErasingReleasesTheValue) {
    auto value = std::make_shared<int>(5);
    F2::LockedHashMap<int> map;
    const auto first = map.insert(value);
    const auto second = map.insert(value);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(value.use_count(), 3);

    EXPECT_TRUE(map.erase(first));
    EXPECT_FALSE(map.erase(first));
    EXPECT_FALSE(map.erase(F2::LockedHashMap<int>::noId));
    EXPECT_EQ(value.use_count(), 2);
    EXPECT_EQ(*map.find(second), 5);

    map.clear();
    EXPECT_EQ(value.use_count(), 1);
    EXPECT_EQ(map.insert(value), 3u); // ids are never reused
}

} // namespace
