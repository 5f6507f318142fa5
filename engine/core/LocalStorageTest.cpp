#include "engine/core/LocalStorage.h"

#include "engine/io/testing/WithoutRootRights.h"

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

TEST_F(LocalStorageTest, DamagedFilesAreEachKeptAside) {
    const std::string damaged[] = {"{not json", "[\"a\",\"1\"]", std::string("{\"a\":\"1\"}\0x", 11)};
    const std::string asideNames[] = {".bad", ".bad.2", ".bad.3"};
    for (int i = 0; i < 3; ++i) {
        { std::ofstream(m_file, std::ios::binary) << damaged[i]; }
        LocalStorage storage(m_file);
        EXPECT_FALSE(storage.isFirstLaunch());
        EXPECT_FALSE(storage.contains("a"));
        storage.setValue("b", "2");
        EXPECT_TRUE(storage.flush());
        EXPECT_EQ(LocalStorage(m_file).getValue("b"), "2");
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read(m_file.string() + asideNames[i]), damaged[i]);
}

TEST_F(LocalStorageTest, WhatWasReadIsWrittenBackAsItWas) {
    const std::string nulKey("k\0ey", 4);
    const std::string file =
        std::string(R"({ "n" : 5 , "big":18446744073709551616,"f": 1.50, "t":true,"z":null,)") +
        R"("o": {"x": [1, "two", {"y": false}]}, "a":[ ], "s":"text", "k\u0000ey":"v\u0000w"})";
    { std::ofstream(m_file, std::ios::binary) << file; }
    {
        LocalStorage storage(m_file);
        EXPECT_EQ(storage.getValue(nulKey), std::string("v\0w", 3));
        EXPECT_EQ(storage.getValue("n", "none"), "none"); // not a string
        storage.setValue("added", "1");
        ASSERT_TRUE(storage.flush());
    }
    EXPECT_EQ(read(m_file), R"({"a":[ ],"added":"1","big":18446744073709551616,"f":1.50,)"
                            R"("k\u0000ey":"v\u0000w","n":5,"o":{"x": [1, "two", {"y": false}]},"s":"text",)"
                            R"("t":true,"z":null})");

    // Only setting or removing a member replaces it.
    LocalStorage storage(m_file);
    storage.setValue("n", "6");
    EXPECT_TRUE(storage.remove("o"));
    ASSERT_TRUE(storage.flush());
    LocalStorage reloaded(m_file);
    EXPECT_EQ(reloaded.getValue("n"), "6");
    EXPECT_EQ(read(m_file).find("\"o\""), std::string::npos);
    EXPECT_NE(read(m_file).find("\"t\":true"), std::string::npos);
}

TEST_F(LocalStorageTest, AFileThatCannotBeReadIsLeftAsItIs) {
    const std::string content = R"({"a":"1"})";
    { std::ofstream(m_file) << content; }
    std::filesystem::permissions(m_file, std::filesystem::perms::none);
    std::filesystem::permissions(m_folder, std::filesystem::perms::all);
    const int result = test::runWithoutRootRights([this] {
        LocalStorage storage(m_file);
        if (storage.isFirstLaunch())
            return 1;
        storage.setValue("b", "2");
        if (storage.flush() || !storage.isDirty())
            return 2;
        return 0;
    });
    EXPECT_EQ(result, 0);
    std::filesystem::permissions(m_file, std::filesystem::perms::owner_read);
    EXPECT_EQ(read(m_file), content);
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
