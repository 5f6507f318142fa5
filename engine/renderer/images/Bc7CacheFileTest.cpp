#include "engine/renderer/images/Bc7CacheFile.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/io/FileSystem.h"
#include "engine/io/testing/TempDir.h"
#include "engine/renderer/images/testing/Bc7Reference.h"
#include "engine/renderer/images/testing/ImageFixtures.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace F2::renderer {
namespace {

const std::string kKey = "0123456789abcdef0123456789abcdef";

class Bc7CacheFileTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("TMPDIR", m_dir.path().c_str(), 1); }
    void TearDown() override { ::unsetenv("TMPDIR"); }

    test::TempDir m_dir;
    test::LogCapture m_log;
};

TEST_F(Bc7CacheFileTest, ReadsOnlyAFileWithItsKeyAndExactSize) {
    const std::string path = Bc7CacheFile::pathFor("atlas_generic1.webp");
    EXPECT_EQ(path, m_dir.path().string() + "/Zurered/atlas_generic1.webp.bc7");
    const std::vector<std::uint8_t> blocks(8 * 4, 0x5A);
    const std::string file = m_dir.file("a.bc7");
    ASSERT_TRUE(Bc7CacheFile::write(file, kKey, blocks.data(), 8, 4));
    const auto bytes = loadFile(file);
    ASSERT_EQ(bytes.size(), 48u + 32u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "bc7_data");
    EXPECT_EQ(std::string(bytes.begin() + 16, bytes.begin() + 48), kKey);

    Bc7CacheFile reader;
    std::uint32_t w = 0, h = 0;
    const std::uint8_t* read = reader.read(file, kKey, w, h);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(w, 8u);
    EXPECT_EQ(h, 4u);
    EXPECT_TRUE(std::equal(blocks.begin(), blocks.end(), read));

    // Every damaged or foreign form is refused.
    std::string otherKey = kKey;
    otherKey[31] = 'e';
    testing::writeFile(m_dir.file("short.bc7"), {bytes.begin(), bytes.end() - 1});
    testing::writeFile(m_dir.file("long.bc7"), [&] {
        auto longer = bytes;
        longer.push_back(0);
        return longer;
    }());
    testing::writeFile(m_dir.file("magic.bc7"), [&] {
        auto other = bytes;
        other[0] = 'B';
        return other;
    }());
    testing::writeFile(m_dir.file("header.bc7"), {bytes.begin(), bytes.begin() + 48});
    struct Case {
        std::string path;
        std::string key;
        bool sizesRead;
    };
    const Case cases[] = {{file, otherKey, true},
                          {m_dir.file("short.bc7"), kKey, true},
                          {m_dir.file("long.bc7"), kKey, true},
                          {m_dir.file("magic.bc7"), kKey, false},
                          {m_dir.file("header.bc7"), kKey, false},
                          {m_dir.file("none.bc7"), kKey, false},
                          {file, kKey.substr(1), false}};
    for (const Case& c : cases) {
        std::uint32_t cw = 0, ch = 0;
        EXPECT_EQ(reader.read(c.path, c.key, cw, ch), nullptr) << c.path;
        EXPECT_EQ(cw, c.sizesRead ? 8u : 0u) << c.path;
    }
    EXPECT_TRUE(m_log.errors().empty());
}

TEST_F(Bc7CacheFileTest, WritesNothingWithoutAKeyOrAWritableFolder) {
    const std::vector<std::uint8_t> blocks(16, 0);
    EXPECT_FALSE(Bc7CacheFile::write(m_dir.file("empty-key.bc7"), "", blocks.data(), 4, 4));
    EXPECT_FALSE(fileExists(m_dir.file("empty-key.bc7")));
    EXPECT_FALSE(Bc7CacheFile::write(m_dir.file("no/such/folder/x.bc7"), kKey, blocks.data(), 4, 4));
    EXPECT_TRUE(m_log.hasError("Can't open file '" + m_dir.file("no/such/folder/x.bc7") + "': "));
}

TEST_F(Bc7CacheFileTest, TheJobCompressesOverAStaleFileAndSkipsSizesNotDivisibleByFour) {
    const std::string path = Bc7CacheFile::pathFor("atlas.webp");
    const auto pixels = testing::interfaceImage(32, 16);
    // The folder is made on the way; a stale file from an earlier version of the atlas is replaced.
    Bc7CacheFile::compressJob(path, "ffffffffffffffffffffffffffffffff", 32, 16, pixels);
    Bc7CacheFile::compressJob(path, kKey, 32, 16, pixels);
    Bc7CacheFile reader;
    std::uint32_t w = 0, h = 0;
    const std::uint8_t* blocks = reader.read(path, kKey, w, h);
    ASSERT_NE(blocks, nullptr);
    const auto decoded = testing::decodeBc7Image(blocks, 32, 16);
    EXPECT_GT(testing::psnr(pixels, decoded, 4), 38.0);

    const std::string odd = Bc7CacheFile::pathFor("odd.webp");
    Bc7CacheFile::compressJob(odd, kKey, 1022, 4, std::vector<std::uint8_t>(1022 * 4 * 4, 9));
    EXPECT_FALSE(fileExists(odd));
}

// The job works in strips of rows and asks between them whether to go on: a program that stops does not
// wait for the rest, and nothing half-done is written.
TEST_F(Bc7CacheFileTest, TheJobGoesOnStripByStripUntilItIsToldToStop) {
    const auto pixels = testing::interfaceImage(32, 40);
    int asked = 0;
    const std::string path = Bc7CacheFile::pathFor("tall.webp");
    Bc7CacheFile::compressJob(path, kKey, 32, 40, pixels, [&] { return ++asked > 0; });
    EXPECT_EQ(asked, 3) << "strips of 16, 16 and 8 rows";
    Bc7CacheFile reader;
    std::uint32_t w = 0, h = 0;
    const std::uint8_t* blocks = reader.read(path, kKey, w, h);
    ASSERT_NE(blocks, nullptr);
    EXPECT_GT(testing::psnr(pixels, testing::decodeBc7Image(blocks, 32, 40), 4), 38.0);

    asked = 0;
    const std::string stopped = Bc7CacheFile::pathFor("stopped.webp");
    Bc7CacheFile::compressJob(stopped, kKey, 32, 40, pixels, [&] { return ++asked < 2; });
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(fileExists(stopped));
}

} // namespace
} // namespace F2::renderer
