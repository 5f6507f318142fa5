#include "engine/ui/markup/NamePool.h"

#include <gtest/gtest.h>

using namespace F2;

TEST(NamePool, EqualTextsShareOneCountedEntry) {
    NamePool pool;
    EXPECT_EQ(pool.intern(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(pool.size(), 1u) << "the empty text is there from the start";

    NamePool::Entry* first = pool.intern("bText");
    NamePool::Entry* second = pool.intern(std::string_view("bText"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->count, 2);

    NamePool::release(first);
    NamePool::release(second);
    EXPECT_EQ(first->count, 0);
    EXPECT_EQ(pool.releasedCount(), 1u);
    EXPECT_EQ(pool.intern("bText"), first) << "a released entry is found again";
    EXPECT_EQ(pool.releasedCount(), 0u);
}

TEST(NamePool, HandlesCountCopiesAndCompareAcrossPoolsByText) {
    NamePool tags;
    NamePool names;
    {
        InternedName a(tags, "panel");
        InternedName copy = a;
        EXPECT_EQ(tags.find("panel")->count, 2);
        InternedName moved = std::move(copy);
        EXPECT_TRUE(copy.isNull());
        EXPECT_EQ(tags.find("panel")->count, 2);
        EXPECT_EQ(a, InternedName(names, "panel")) << "different pools compare by text";
        EXPECT_FALSE(a == InternedName(tags, "button"));
        EXPECT_EQ(a, std::string_view("panel"));
    }
    EXPECT_EQ(tags.find("panel")->count, 0);
    EXPECT_TRUE(InternedName().empty());
}

TEST(NamePool, HashRotatesAndMixesSignedBytes) {
    EXPECT_EQ(NamePool::hash(""), 5381u);
    // ((5381 rotl 5) ^ 'a') and a byte above 0x7f widened with its sign.
    EXPECT_EQ(NamePool::hash("a"), ((5381u << 5) | (5381u >> 27)) ^ 0x61u);
    EXPECT_EQ(NamePool::hash("\xff"), ((5381u << 5) | (5381u >> 27)) ^ 0xffffffffu);
}
