#include "engine/core/LocalStorage.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace F2 {
namespace {

class LocalStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() /
                   ("zr_localstorage_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_file = m_folder / LocalStorage::fileName;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_file;
};

TEST_F(LocalStorageTest, RoundTripAndFirstLaunch) {
    {
        LocalStorage storage(m_file);
        EXPECT_TRUE(storage.isFirstLaunch());
        EXPECT_FALSE(storage.isDirty());
        storage.setValue("LimitFPS", "on");
        storage.setValue("quote\"and\\slash", "line\nbreak \xD1\x8F");
        storage.setValue("empty", "");
        EXPECT_TRUE(storage.isDirty());
        EXPECT_TRUE(storage.flush());
        EXPECT_FALSE(storage.isDirty());
    }
    LocalStorage reloaded(m_file);
    EXPECT_FALSE(reloaded.isFirstLaunch());
    EXPECT_EQ(reloaded.getValue("LimitFPS", "off"), "on");
    EXPECT_EQ(reloaded.getValue("quote\"and\\slash"), "line\nbreak \xD1\x8F");
    EXPECT_TRUE(reloaded.contains("empty"));
    EXPECT_EQ(reloaded.getValue("empty", "default"), "");
    EXPECT_EQ(reloaded.getValue("missing", "default"), "default");
    EXPECT_FALSE(std::filesystem::exists(m_file.string() + ".tmp"));
}

TEST_F(LocalStorageTest, RemoveMarksDirtyOnlyWhenPresent) {
    LocalStorage storage(m_file);
    storage.setValue("a", "1");
    ASSERT_TRUE(storage.flush());
    EXPECT_FALSE(storage.remove("missing"));
    EXPECT_FALSE(storage.isDirty());
    EXPECT_TRUE(storage.remove("a"));
    EXPECT_TRUE(storage.isDirty());
    ASSERT_TRUE(storage.flush());
    EXPECT_FALSE(LocalStorage(m_file).contains("a"));
}

TEST_F(LocalStorageTest, UnreadableFileIsKeptAside) {
    { std::ofstream(m_file) << "{not json"; }
    LocalStorage storage(m_file);
    EXPECT_FALSE(storage.isFirstLaunch());
    EXPECT_FALSE(storage.contains("a"));
    EXPECT_EQ(read(m_file.string() + ".bad"), "{not json");
    storage.setValue("a", "1");
    EXPECT_TRUE(storage.flush());
    EXPECT_EQ(LocalStorage(m_file).getValue("a"), "1");
}

TEST_F(LocalStorageTest, FailedWriteStaysDirtyAndKeepsTheOldFile) {
    LocalStorage storage(m_file);
    storage.setValue("a", "1");
    ASSERT_TRUE(storage.flush());

    // The folder of the file is replaced by a regular file: nothing can be created in it.
    LocalStorage blocked(m_folder / "not-a-folder" / LocalStorage::fileName);
    { std::ofstream(m_folder / "not-a-folder") << "x"; }
    blocked.setValue("b", "2");
    EXPECT_FALSE(blocked.flush());
    EXPECT_TRUE(blocked.isDirty());
    EXPECT_EQ(LocalStorage(m_file).getValue("a"), "1");
}

} // namespace
} // namespace F2
