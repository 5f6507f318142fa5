#include "engine/io/FileDevice.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/io/FileSystem.h"
#include "engine/io/StandardIODevice.h"
#include "engine/io/testing/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using F2::io::FileDevice;
using F2::io::IODevice;

std::string text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(FileDevice, WritesReadsPeeksAndSeeksAtItsPosition) {
    F2::test::TempDir dir;
    const std::string path = dir.file("data.bin");
    FileDevice file;
    EXPECT_EQ(file.write("x", 1), -1); // closed
    ASSERT_TRUE(file.open(path, IODevice::WriteOnly | IODevice::CreateOrTruncate));
    EXPECT_EQ(file.write(std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}), 5);
    EXPECT_EQ(file.name(), "data.bin");
    file.close();
    EXPECT_EQ(file.name(), path);

    ASSERT_TRUE(file.open(path, IODevice::ReadOnly));
    EXPECT_FALSE(file.isSequential());
    EXPECT_EQ(file.size(), 5);
    EXPECT_EQ(text(file.peek(3)), "hel");
    EXPECT_EQ(text(file.read(2)), "he");
    EXPECT_EQ(file.pos(), 2);
    EXPECT_EQ(text(file.peekAll()), "llo");
    ASSERT_TRUE(file.seek(1));
    EXPECT_EQ(text(file.readAllBytes()), "ello");
    EXPECT_EQ(file.read(4).size(), 0u);

    // Open-or-create keeps what is there; create-or-truncate starts empty.
    ASSERT_TRUE(file.open(path, IODevice::ReadWrite | IODevice::OpenOrCreate));
    EXPECT_EQ(file.size(), 5);
    ASSERT_TRUE(file.open(path, IODevice::ReadWrite | IODevice::CreateOrTruncate));
    EXPECT_EQ(file.size(), 0);
}

TEST(FileDevice, RefusesMissingFilesAndFoldersWithTheLogLine) {
    F2::test::TempDir dir;
    F2::test::LogCapture log;
    FileDevice file;
    EXPECT_FALSE(file.open(dir.file("missing"), IODevice::ReadOnly));
    EXPECT_FALSE(file.open(dir.path().string(), IODevice::ReadOnly));
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.read(4).size(), 0u);
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_EQ(log.errors()[0].rfind("Can't open file '" + dir.file("missing") + "': ", 0), 0u);
}

TEST(StandardIODevice, ReadsAndWritesAStreamUntilItsEnd) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    F2::io::StandardIODevice reader;
    F2::io::StandardIODevice writer;
    EXPECT_FALSE(reader.isOpen());
    ASSERT_TRUE(reader.setHandle(fds[0]));
    ASSERT_TRUE(writer.setHandle(fds[1]));
    EXPECT_TRUE(reader.isSequential());
    EXPECT_EQ(reader.size(), -1);
    EXPECT_EQ(writer.write("stream", 6), 6);
    writer.close();
    EXPECT_EQ(text(reader.readAllBytes()), "stream");
}

} // namespace
