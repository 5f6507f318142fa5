#include "engine/io/EmbeddedPack.h"

#include "engine/io/FileSystem.h"
#include "engine/io/MVDataSource.h"
#include "engine/io/Md5.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/ResourcePack.h"

#include <gtest/gtest.h>

using namespace F2;

// This program is linked with the real pack, as the application is.
TEST(EmbeddedPack, HoldsTheResourcesFolderAndTheFonts) {
    ASSERT_FALSE(io::embeddedPack().empty());
    const io::ResourcePack& pack = io::embeddedResourcePack();
    ASSERT_TRUE(pack.isValid());
    EXPECT_EQ(pack.name(), "res.vdat");

    const auto source = loadFile(std::string(ZR_SOURCE_DIR) + "/resources/fixtures/probe.txt");
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(pack.entryMd5("fixtures/probe.txt"), md5Hex(source));
    ResourceManager manager(&pack);
    EXPECT_EQ(io::readAll(manager, "fixtures/probe.txt"), std::string(source.begin(), source.end()));

    const auto font = pack.entryBytes("fonts/DejaVuSans.ttf");
    ASSERT_GT(font.size(), 4u);
    EXPECT_EQ(font[0], 0x00);
    EXPECT_EQ(font[1], 0x01);
    for (const std::string& name : pack.entryNames()) {
        EXPECT_TRUE(pack.verifyEntry(name)) << name;
        const auto bytes = pack.entryBytes(name);
        EXPECT_GE(bytes.data(), io::embeddedPack().data());
        EXPECT_LE(bytes.data() + bytes.size(), io::embeddedPack().data() + io::embeddedPack().size());
    }
}
