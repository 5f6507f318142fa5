#include "engine/io/ResourcePack.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/io/FileSystem.h"
#include "engine/io/MVDataSource.h"
#include "engine/io/Md5.h"
#include "engine/io/PackFormat.h"
#include "engine/io/PackWriter.h"
#include "engine/io/testing/TempDir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace F2;
using F2::io::ResourcePack;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

void writeFile(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(saveFile(path.string(), text));
}

Bytes packOf(const std::map<std::string, std::string>& entries) {
    pack::PackWriter writer;
    for (const auto& [name, text] : entries) {
        EXPECT_TRUE(writer.addBytes(name, bytesOf(text)));
    }
    return writer.build();
}

void putU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void putU64(Bytes& bytes, std::size_t at, std::uint64_t value) {
    putU32(bytes, at, static_cast<std::uint32_t>(value));
    putU32(bytes, at + 4, static_cast<std::uint32_t>(value >> 32));
}

// Directory offsets of the first entry of a pack built by packOf.
constexpr std::size_t kFirstSize = io::pack::kHeaderSize;
constexpr std::size_t kFirstOffset = kFirstSize + 8;
constexpr std::size_t kFirstMd5 = kFirstSize + 16;
constexpr std::size_t kFirstName = kFirstSize + 32;

} // namespace

TEST(ResourcePack, RoundTripThroughTheWriter) {
    test::TempDir dir;
    const fs::path root = dir.path() / "resources";
    const std::map<std::string, std::string> files = {
        {"layouts/main.vui", "<view/>"},
        {"styles/themes.json", "{\"dark\":{}}"},
        {"empty.txt", ""},
        {"deep/er/still/x.lua", std::string(5000, 'x')},
        {"name with spaces.txt", "ok"},
    };
    for (const auto& [name, text] : files) {
        writeFile(root / name, text);
    }
    writeFile(root / ".gitkeep", "");
    writeFile(root / ".hidden/secret.txt", "not packed");
    writeFile(dir.path() / "font.ttf", std::string("\x00\x01\x00\x00 font", 10));

    pack::PackWriter writer;
    ASSERT_TRUE(writer.addDirectory(root)) << writer.error();
    ASSERT_TRUE(writer.addFile("fonts/Font.ttf", dir.path() / "font.ttf")) << writer.error();
    ASSERT_TRUE(writer.write(dir.path() / "res.vdat")) << writer.error();

    const ResourcePack reader = ResourcePack::fromFile(dir.file("res.vdat"), ResourcePack::Check::Contents);
    ASSERT_TRUE(reader.isValid());
    auto expected = files;
    expected["fonts/Font.ttf"] = std::string("\x00\x01\x00\x00 font", 10);
    std::vector<std::string> names;
    for (const auto& [name, text] : expected) {
        names.push_back(name);
        SCOPED_TRACE(name);
        ASSERT_TRUE(reader.contains(name));
        EXPECT_EQ(reader.entryMd5(name), md5Hex(bytesOf(text)));
        auto source = reader.open(name);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->size(), static_cast<std::int64_t>(text.size()));
        EXPECT_EQ(source->readAll(), text);
        // The source is a view into the pack, not a copy.
        EXPECT_EQ(source->contiguousBytes().data(), reader.entryBytes(name).data());
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(reader.entryBytes(name).data()) % io::pack::kDataAlignment,
                  0u);
    }
    EXPECT_EQ(reader.entryNames(), names);
    EXPECT_FALSE(reader.contains(".gitkeep"));
    EXPECT_FALSE(reader.contains("layouts"));
    EXPECT_FALSE(reader.contains("LAYOUTS/MAIN.VUI"));
    EXPECT_EQ(reader.entryMd5("layouts"), "");
}

TEST(ResourcePack, WriterIsDeterministicAndRefusesBadNames) {
    pack::PackWriter first;
    ASSERT_TRUE(first.addBytes("b", bytesOf("2")));
    ASSERT_TRUE(first.addBytes("a", bytesOf("1")));
    pack::PackWriter second;
    ASSERT_TRUE(second.addBytes("a", bytesOf("1")));
    ASSERT_TRUE(second.addBytes("b", bytesOf("2")));
    EXPECT_EQ(first.build(), second.build());

    EXPECT_FALSE(first.addBytes("a", bytesOf("again")));
    EXPECT_NE(first.error().find("duplicate"), std::string::npos);
    EXPECT_FALSE(first.addBytes("", {}));
    EXPECT_FALSE(first.addBytes(std::string("a\0b", 3), {}));
    EXPECT_FALSE(first.addFile("x", "/nonexistent/file"));
    EXPECT_FALSE(first.addDirectory("/nonexistent/folder"));
}

TEST(ResourcePack, SourcesOutliveAPackThatOwnsItsBytes) {
    std::shared_ptr<MVDataSource> source;
    {
        const ResourcePack reader(std::make_shared<const Bytes>(packOf({{"a.txt", "alpha"}})), "owned");
        source = reader.open("a.txt");
    }
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->readAll(), "alpha");
}

TEST(ResourcePack, MissingEntryLogsAndGivesNull) {
    const Bytes bytes = packOf({{"a.txt", "alpha"}});
    const ResourcePack reader(bytes, "res.vdat");
    test::LogCapture log;
    EXPECT_EQ(reader.open("b.txt"), nullptr);
    EXPECT_EQ(reader.open("a.tx"), nullptr);
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"Failed to load 'b.txt' from 'res.vdat'",
                                                      "Failed to load 'a.tx' from 'res.vdat'"}));
}

TEST(ResourcePack, CorruptPacksAreRefusedWithAReason) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "too short for the header"},
        {"short header", [](Bytes& b) { b.resize(15); }, "too short for the header"},
        {"wrong magic", [](Bytes& b) { b[0] = 'X'; }, "not a resource pack"},
        {"future version", [](Bytes& b) { putU32(b, 4, 2); }, "unsupported version 2"},
        {"directory past the end", [](Bytes& b) { putU32(b, 12, 0xfffffff0u); }, "runs past the end"},
        {"count overflow", [](Bytes& b) { putU32(b, 8, 0xffffffffu); }, "cannot fit a directory"},
        {"count one too many", [](Bytes& b) { putU32(b, 8, 3); }, "cannot fit a directory"},
        {"directory cut short", [](Bytes& b) { putU32(b, 12, 70); }, "cut off by the end of the directory"},
        {"count one too few", [](Bytes& b) { putU32(b, 8, 1); }, "bytes after the last entry"},
        {"size past the end", [](Bytes& b) { putU64(b, kFirstSize, b.size()); }, "lies outside the data"},
        {"size overflows with the offset", [](Bytes& b) { putU64(b, kFirstSize, ~0ull - 8); },
         "lies outside the data"},
        {"offset past the end", [](Bytes& b) { putU64(b, kFirstOffset, b.size() + 1); },
         "lies outside the data"},
        {"offset inside the directory", [](Bytes& b) { putU64(b, kFirstOffset, 0); },
         "lies outside the data"},
        {"name without terminator",
         [](Bytes& b) {
             // The last entry's terminator is the directory's last byte.
             const std::size_t directoryEnd = io::pack::kHeaderSize + (b[12] | b[13] << 8);
             b[directoryEnd - 1] = 'x';
         },
         "has no terminator"},
        {"empty name", [](Bytes& b) { b[kFirstName] = 0; }, "has an empty name"},
        {"duplicate name", [](Bytes& b) { b[kFirstName] = 'b'; }, "appears twice"},
        {"truncated data", [](Bytes& b) { b.resize(b.size() - 1); }, "lies outside the data"},
    };
    const Bytes good = packOf({{"a.txt", "alpha"}, {"b.txt", "bravo"}});
    ASSERT_TRUE(ResourcePack(good, "res.vdat").isValid());
    for (const Case& c : cases) {
        Bytes bytes = good;
        c.damage(bytes);
        test::LogCapture log;
        const ResourcePack reader(bytes, "res.vdat");
        EXPECT_FALSE(reader.isValid()) << c.what;
        EXPECT_EQ(reader.entryCount(), 0u) << c.what;
        EXPECT_FALSE(reader.contains("b.txt")) << c.what;
        EXPECT_EQ(reader.open("b.txt"), nullptr) << c.what;
        ASSERT_FALSE(log.errors().empty()) << c.what;
        EXPECT_EQ(log.errors()[0].rfind("Invalid resource pack 'res.vdat': ", 0), 0u) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find(c.reason), std::string::npos) << c.what << ": " << log.errors()[0];
    }
}

TEST(ResourcePack, Md5MismatchRefusesOnlyThatEntryWhenContentsAreChecked) {
    Bytes bytes = packOf({{"a.txt", "alpha"}, {"b.txt", "bravo"}});
    bytes[kFirstMd5] ^= 0xff; // "a.txt" sorts first
    {
        const ResourcePack unchecked(bytes, "res.vdat");
        EXPECT_TRUE(unchecked.contains("a.txt"));
        test::LogCapture log;
        EXPECT_FALSE(unchecked.verifyEntry("a.txt"));
        EXPECT_TRUE(unchecked.verifyEntry("b.txt"));
        EXPECT_TRUE(log.hasError("Resource 'a.txt' in 'res.vdat' does not match its MD5"));
    }
    test::LogCapture log;
    const ResourcePack checked(bytes, "res.vdat", ResourcePack::Check::Contents);
    EXPECT_TRUE(checked.isValid());
    EXPECT_TRUE(log.hasError("Resource 'a.txt' in 'res.vdat' does not match its MD5"));
    EXPECT_FALSE(checked.contains("a.txt"));
    EXPECT_EQ(checked.open("a.txt"), nullptr);
    ASSERT_NE(checked.open("b.txt"), nullptr);
    EXPECT_EQ(checked.open("b.txt")->readAll(), "bravo");
}

TEST(ResourcePack, MissingPackFileIsInvalid) {
    test::LogCapture log;
    const ResourcePack reader = ResourcePack::fromFile("/nonexistent/res.vdat");
    EXPECT_FALSE(reader.isValid());
    EXPECT_TRUE(log.hasError("Unable to load file: '/nonexistent/res.vdat'"));
    EXPECT_TRUE(log.hasError("Invalid resource pack '/nonexistent/res.vdat'"));
}

// Every prefix and random damage of a valid pack must be refused or read within bounds.
TEST(ResourcePack, TruncationsAndBitFlipsNeverReadOutOfBounds) {
    const Bytes good = packOf({{"a.txt", "alpha"}, {"dir/b.bin", std::string(300, 'b')}, {"c", ""}});
    test::LogCapture log;
    for (std::size_t size = 0; size < good.size(); ++size) {
        // An exact-size copy, so that the sanitizer sees any read past the end.
        const auto prefix = std::make_shared<const Bytes>(good.begin(), good.begin() + size);
        const ResourcePack reader(prefix, "cut");
        EXPECT_FALSE(reader.isValid()) << size;
    }
    std::mt19937 random(1234);
    for (int round = 0; round < 2000; ++round) {
        auto damaged = std::make_shared<Bytes>(good);
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) {
            (*damaged)[random() % damaged->size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        }
        const ResourcePack reader(std::shared_ptr<const Bytes>(damaged), "flipped");
        for (const std::string& name : reader.entryNames()) {
            const auto bytes = reader.entryBytes(name);
            EXPECT_GE(bytes.data(), damaged->data());
            EXPECT_LE(bytes.data() + bytes.size(), damaged->data() + damaged->size());
            auto source = reader.open(name);
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->readAll().size(), bytes.size());
        }
    }
}
