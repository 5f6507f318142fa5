#include "engine/base/testing/LogCapture.h"
#include "engine/io/FileSystem.h"
#include "engine/io/MVInputFileStream.h"
#include "engine/io/MVMemoryDataSource.h"
#include "engine/io/testing/TempDir.h"

#include <gtest/gtest.h>

using namespace F2;

namespace {

std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    }
    return bytes;
}

std::string readInPieces(MVDataSource& source, std::int64_t piece) {
    std::string out;
    std::string buffer(static_cast<std::size_t>(piece), '\0');
    for (;;) {
        const auto got = source.read(buffer.data(), piece);
        if (got <= 0) {
            return out;
        }
        out.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

// Both kinds of source must behave the same over the same bytes.
class SourceKinds : public ::testing::TestWithParam<bool> {
protected:
    std::shared_ptr<MVDataSource> make(const std::string& bytes, std::int64_t offset = 0,
                                       std::int64_t length = MVDataSource::kToEnd) {
        if (!GetParam()) {
            const auto start = std::min<std::size_t>(offset, bytes.size());
            const auto count = std::min<std::size_t>(length, bytes.size() - start);
            return std::make_shared<MVMemoryDataSource>(bytes.substr(start, count));
        }
        const std::string path = m_dir.file("data.bin");
        EXPECT_TRUE(saveFile(path, bytes));
        return std::make_shared<MVInputFileStream>(path, offset, length);
    }

    test::TempDir m_dir;
};

} // namespace

TEST_P(SourceKinds, ReadsEveryByteWhateverThePieceSize) {
    const std::string bytes = pattern(10000);
    for (const std::int64_t piece : {1, 7, 4096, 10000, 20000}) {
        auto source = make(bytes);
        EXPECT_EQ(source->size(), 10000);
        EXPECT_EQ(readInPieces(*source, piece), bytes) << "piece " << piece;
        char byte;
        EXPECT_EQ(source->read(&byte, 1), 0) << "at the end";
    }
}

TEST_P(SourceKinds, ReadAllCrossesBlockBoundaries) {
    for (const std::size_t size : {0u, 1u, 4095u, 4096u, 4097u, 8192u, 12289u}) {
        const std::string bytes = pattern(size);
        EXPECT_EQ(make(bytes)->readAll(), bytes) << size;
        const auto asBytes = make(bytes)->readAllBytes();
        EXPECT_EQ(std::string(asBytes.begin(), asBytes.end()), bytes) << size;
    }
}

TEST_P(SourceKinds, PositionStaysInsideTheSource) {
    const std::string bytes = pattern(100);
    auto source = make(bytes);
    EXPECT_FALSE(source->setPosition(-1));
    EXPECT_FALSE(source->setPosition(101));
    EXPECT_EQ(source->position(), 0);
    ASSERT_TRUE(source->setPosition(90));
    EXPECT_TRUE(source->applyPosition());
    EXPECT_EQ(source->readAll(), bytes.substr(90));
    ASSERT_TRUE(source->setPosition(100));
    EXPECT_EQ(source->readAll(), "");
    ASSERT_TRUE(source->setPosition(0));
    EXPECT_EQ(source->readAll(), bytes);
}

TEST_P(SourceKinds, ClosedSourceReadsNothing) {
    auto source = make(pattern(50));
    source->close();
    char buffer[10];
    EXPECT_EQ(source->read(buffer, 10), 0);
    EXPECT_FALSE(source->setPosition(0));
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, SourceKinds, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST(MVInputFileStream, RangeIsClippedToTheFile) {
    struct Case {
        std::int64_t offset;
        std::int64_t length;
        std::size_t expectStart;
        std::size_t expectSize;
    };
    const Case cases[] = {
        {0, MVDataSource::kToEnd, 0, 300},
        {100, 50, 100, 50},
        {250, 1000, 250, 50},
        {300, 10, 300, 0},
        {500, 10, 300, 0},
        {-5, 10, 0, 10},
        {10, -1, 10, 0},
        {299, MVDataSource::kToEnd, 299, 1},
    };
    test::TempDir dir;
    const std::string bytes = pattern(300);
    ASSERT_TRUE(saveFile(dir.file("f"), bytes));
    for (const Case& c : cases) {
        MVInputFileStream stream(dir.file("f"), c.offset, c.length);
        EXPECT_EQ(stream.size(), static_cast<std::int64_t>(c.expectSize)) << c.offset << "+" << c.length;
        EXPECT_EQ(stream.readAll(), bytes.substr(c.expectStart, c.expectSize)) << c.offset << "+" << c.length;
    }
}

TEST(MVInputFileStream, MissingFileOrDirectoryReadsNothing) {
    test::TempDir dir;
    for (const std::string& path : {dir.file("absent"), dir.path().string()}) {
        test::LogCapture log;
        MVInputFileStream stream(path);
        EXPECT_FALSE(stream.isOpen());
        EXPECT_EQ(stream.size(), 0);
        EXPECT_EQ(stream.readAll(), "");
        EXPECT_TRUE(log.hasError("Can't open file '" + path + "'")) << path;
    }
}

TEST(MVMemoryDataSource, SharedViewKeepsItsOwnerAlive) {
    auto owner = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3, 4, 5});
    std::weak_ptr<const void> watch = owner;
    auto source = std::make_shared<MVMemoryDataSource>(std::span(owner->data() + 1, 3), owner);
    owner.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(source->contiguousBytes().size(), 3u);
    const auto bytes = source->readAllBytes();
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{2, 3, 4}));
    source.reset();
    EXPECT_TRUE(watch.expired());
}
