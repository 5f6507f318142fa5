#include "engine/platform/RegistryStore.h"

#include "engine/io/FileSystem.h"
#include "engine/io/testing/WithoutRootRights.h"
#include "engine/platform/Uuid.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace F2::platform {
namespace {

class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() /
                   ("zr-registry-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_path = (m_folder / "registry.json").string();
    }
    void TearDown() override {
        F2::setBeforeRenameHookForTesting({});
        std::filesystem::remove_all(m_folder);
    }

    std::string fileContent() const {
        std::ifstream in(m_path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    void writeFile(const std::string& content) const { std::ofstream(m_path, std::ios::binary) << content; }

    std::filesystem::path m_folder;
    std::string m_path;
};

TEST_F(RegistryStoreTest, ValuesSurviveANewInstanceAndMatchWithoutRegardToCase) {
    {
        RegistryStore store(m_path);
        EXPECT_TRUE(store.setString("HKCU\\Software\\Tolvane", "Name", "caf\xC3\xA9 \"quoted\" \\ back"));
        EXPECT_TRUE(store.setInt("HKEY_CURRENT_USER\\Software\\Tolvane\\", "Count", -42));
        EXPECT_TRUE(store.setInt("HKLM\\SOFTWARE\\Tolvane", "Big", 1LL << 40));
    }
    RegistryStore store(m_path);
    EXPECT_EQ(store.readString("hkcu\\SOFTWARE\\tolvane", "name"), "caf\xC3\xA9 \"quoted\" \\ back");
    EXPECT_EQ(store.readInt("HKCU\\Software\\Tolvane", "COUNT"), -42);
    EXPECT_EQ(store.readInt("HKEY_LOCAL_MACHINE\\Software\\Tolvane", "Big"), 1LL << 40);

    // Overwriting keeps one value, even when the name is spelt differently.
    EXPECT_TRUE(store.setString("HKCU\\Software\\Tolvane", "NAME", "second"));
    EXPECT_EQ(store.readString("HKCU\\Software\\Tolvane", "Name"), "second");
    EXPECT_EQ(fileContent().find("caf"), std::string::npos);
}

TEST_F(RegistryStoreTest, MissingKeysValuesAndOtherTypesReadAsEmpty) {
    RegistryStore store(m_path);
    EXPECT_FALSE(store.hasKey("HKLM\\Software\\Microsoft\\Internet Explorer"));
    EXPECT_EQ(store.readString("HKLM\\Software\\Microsoft\\Internet Explorer", "svcVersion"), "");
    EXPECT_EQ(store.readInt("HKLM\\Software\\X", "n"), 0);

    ASSERT_TRUE(store.setString("HKLM\\Software\\X\\Sub", "text", "12"));
    EXPECT_TRUE(store.hasKey("HKLM\\Software\\X\\Sub"));
    EXPECT_TRUE(store.hasKey("HKLM\\Software\\X")); // a key with sub-keys exists
    EXPECT_FALSE(store.hasKey("HKLM\\Software\\X\\Su"));
    EXPECT_FALSE(store.hasKey("HKCU\\Software\\X\\Sub")); // the other root
    EXPECT_FALSE(store.intValue("HKLM\\Software\\X\\Sub", "text").has_value());
    EXPECT_FALSE(store.stringValue("HKLM\\Software\\X\\Sub", "missing").has_value());

    // A path without a known root is refused rather than stored somewhere unexpected.
    EXPECT_FALSE(store.setString("Software\\X", "a", "b"));
    EXPECT_FALSE(store.setString("HKCUX\\Software", "a", "b"));
    EXPECT_FALSE(store.hasKey("Software\\X"));
}

TEST_F(RegistryStoreTest, RemovingAValueKeepsTheKeyAndRemovingAKeyTakesItsSubKeys) {
    RegistryStore store(m_path);
    ASSERT_TRUE(store.setString("HKCU\\A", "v", "1"));
    ASSERT_TRUE(store.setString("HKCU\\A\\B", "v", "2"));
    ASSERT_TRUE(store.setString("HKCU\\AB", "v", "3"));

    EXPECT_TRUE(store.removeValue("HKCU\\A", "v"));
    EXPECT_TRUE(store.hasKey("HKCU\\A"));
    EXPECT_EQ(store.readString("HKCU\\A", "v"), "");

    EXPECT_TRUE(store.removeKey("HKCU\\A"));
    EXPECT_FALSE(store.hasKey("HKCU\\A\\B"));
    EXPECT_EQ(store.readString("HKCU\\AB", "v"), "3"); // a sibling sharing the prefix stays
}

TEST_F(RegistryStoreTest, DamagedFileReadsAsEmptyAndIsKeptAsideOnTheNextWrite) {
    const std::string cases[] = {
        "{\"HKCU\\\\A\": {\"v\": \"1\"", // cut short mid-write
        "not json at all",
        "[1, 2, 3]",
        std::string("{\"HKCU\\\\A\": {\"v\": \"\xFF\xFE\"}}"), // invalid UTF-8
        "",
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(content);
        writeFile(content);
        RegistryStore store(m_path);
        EXPECT_FALSE(store.hasKey("HKCU\\A"));
        EXPECT_EQ(store.readString("HKCU\\A", "v"), "");
        ASSERT_TRUE(store.setString("HKCU\\A", "v", "fresh"));
        EXPECT_EQ(store.readString("HKCU\\A", "v"), "fresh");
    }
    // Every damaged copy is kept, each under its own name.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string aside = m_path + ".damaged" + (i == 0 ? "" : "." + std::to_string(i + 1));
        std::ifstream damaged(aside, std::ios::binary);
        std::ostringstream kept;
        kept << damaged.rdbuf();
        EXPECT_EQ(kept.str(), cases[i]) << aside;
    }
}

TEST_F(RegistryStoreTest, TextThatIsNotUtf8IsRefusedAndCostsNoOtherValue) {
    const std::string maker = "SOFTWARE\\Tolvane";
    RegistryStore store(m_path);
    const auto id = store.deviceId(maker);
    ASSERT_TRUE(id.has_value());
    ASSERT_TRUE(store.setString("HKCU\\A", "v", "kept"));
    const std::string before = fileContent();

    const struct {
        std::string key, name, value;
    } refused[] = {
        {"HKCU\\A", "v", "caf\xE9"},
        {"HKCU\\A", "v\xFF", "x"},
        {"HKCU\\A\xC3", "v", "x"},
        {"HKCU\\A", "v", "\xED\xA0\x80"}, // an encoded surrogate
    };
    for (const auto& c : refused)
        EXPECT_FALSE(store.setString(c.key, c.name, c.value)) << c.name << " = " << c.value;
    EXPECT_FALSE(store.setInt("HKCU\\B\xFE", "n", 1));
    EXPECT_FALSE(store.deviceId("SOFTWARE\\\xFF").has_value());

    EXPECT_EQ(fileContent(), before);
    EXPECT_EQ(store.readString("HKCU\\A", "v"), "kept");
    EXPECT_EQ(store.deviceId(maker), id);
    EXPECT_FALSE(std::filesystem::exists(m_path + ".damaged"));
}

TEST_F(RegistryStoreTest, AFileThatCannotBeReadIsLeftAsItIs) {
    const std::string content = "{\"HKCU\\\\A\": {\"v\": \"1\"}}";
    writeFile(content);
    std::filesystem::permissions(m_path, std::filesystem::perms::none);
    std::filesystem::permissions(m_folder, std::filesystem::perms::all);
    const int result = test::runWithoutRootRights([this] {
        RegistryStore store(m_path);
        if (store.readString("HKCU\\A", "v") != "")
            return 1;
        if (store.setString("HKCU\\A", "v", "2") || store.removeKey("HKCU\\A"))
            return 2;
        if (store.deviceId("SOFTWARE\\Tolvane").has_value())
            return 3;
        return 0;
    });
    EXPECT_EQ(result, 0);
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_read);
    EXPECT_EQ(fileContent(), content);
    EXPECT_FALSE(std::filesystem::exists(m_path + ".damaged"));
}

TEST_F(RegistryStoreTest, AWriterKilledBeforeTheRenameLeavesTheOldContent) {
    RegistryStore store(m_path);
    ASSERT_TRUE(store.setString("HKCU\\A", "v", "old"));
    const std::string before = fileContent();

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        F2::setBeforeRenameHookForTesting([] { ::raise(SIGKILL); });
        RegistryStore writer(m_path);
        writer.setString("HKCU\\A", "v", "new");
        ::_exit(0); // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    EXPECT_EQ(fileContent(), before);
    EXPECT_EQ(store.readString("HKCU\\A", "v"), "old");
    // The lock died with the writer and the leftover temporary file does not block the next write.
    EXPECT_TRUE(store.setString("HKCU\\A", "v", "next"));
    EXPECT_EQ(store.readString("HKCU\\A", "v"), "next");
}

TEST_F(RegistryStoreTest, WritersInSeveralProcessesLoseNoValues) {
    constexpr int kWriters = 4;
    constexpr int kValues = 15;
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RegistryStore store(m_path);
            bool ok = true;
            for (int value = 0; value < kValues; ++value)
                ok = store.setInt("HKCU\\W" + std::to_string(writer), "v" + std::to_string(value), value) &&
                     ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    RegistryStore store(m_path);
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int value = 0; value < kValues; ++value)
            EXPECT_EQ(store.intValue("HKCU\\W" + std::to_string(writer), "v" + std::to_string(value)), value);
    }
}

TEST_F(RegistryStoreTest, AFailedWriteKeepsTheOldContentAndReportsFailure) {
    RegistryStore store(m_path);
    ASSERT_TRUE(store.setString("HKCU\\A", "v", "old"));
    // The temporary file vanishing before the rename makes the write fail at its last step.
    const std::string folder = std::filesystem::path(m_path).parent_path().string();
    F2::setBeforeRenameHookForTesting([folder] {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                std::filesystem::remove(entry.path());
    });
    EXPECT_FALSE(store.setString("HKCU\\A", "v", "new"));
    F2::setBeforeRenameHookForTesting({});
    EXPECT_EQ(store.readString("HKCU\\A", "v"), "old");
}

TEST_F(RegistryStoreTest, DeviceIdIsCreatedOnceAndPrefersTheMachineValue) {
    const std::string maker = "SOFTWARE\\Tolvane";
    std::string first;
    {
        RegistryStore store(m_path);
        auto id = store.deviceId(maker);
        ASSERT_TRUE(id.has_value());
        first = *id;
        EXPECT_TRUE(Uuid::parse(first).has_value());
        EXPECT_EQ(store.readString("HKCU\\" + maker, "DeviceID"), first);
    }
    RegistryStore other(m_path);
    EXPECT_EQ(other.deviceId(maker), first);

    ASSERT_TRUE(other.setString("HKLM\\" + maker, "DeviceID", "MACHINE-ID"));
    EXPECT_EQ(other.deviceId(maker), "MACHINE-ID");
    // An empty machine value does not count.
    ASSERT_TRUE(other.setString("HKLM\\" + maker, "DeviceID", ""));
    EXPECT_EQ(other.deviceId(maker), first);
}

TEST_F(RegistryStoreTest, DeviceIdThatCannotBeStoredGivesNothing) {
    RegistryStore store((m_folder / "missing-folder" / "registry.json").string());
    EXPECT_FALSE(store.deviceId("SOFTWARE\\Tolvane").has_value());
}

} // namespace
} // namespace F2::platform
