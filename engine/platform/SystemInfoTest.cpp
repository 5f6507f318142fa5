#include "engine/platform/SystemInfo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace F2::platform {
namespace {

TEST(SystemInfoTest, OsVersionNameFromVersionNumbers) {
    struct Case {
        std::optional<OsVersionNumbers> numbers;
        const char* name;
    };
    const Case cases[] = {
        {std::nullopt, "Unknown"},
        {OsVersionNumbers{5, 1, 2600}, "Windows_XP"},
        {OsVersionNumbers{6, 0, 6002}, "Windows_Vista"},
        {OsVersionNumbers{6, 1, 7601}, "Windows_7"},
        {OsVersionNumbers{6, 2, 9200}, "Windows_8"},
        {OsVersionNumbers{6, 3, 9600}, "Windows_8_1"},
        {OsVersionNumbers{10, 0, 19045}, "Windows_10"},
        {OsVersionNumbers{10, 0, 21999}, "Windows_10"},
        {OsVersionNumbers{10, 0, 22000}, "Windows_11"},
        // Only the low 16 bits of the build count; high bits carry flags.
        {OsVersionNumbers{10, 0, 0xF0000000u | 22631}, "Windows_11"},
        {OsVersionNumbers{10, 0, 0xF0000000u | 19045}, "Windows_10"},
        {OsVersionNumbers{6, 4, 9841}, "Unknown"},
        {OsVersionNumbers{5, 2, 3790}, "Unknown"},
        {OsVersionNumbers{0, 0, 0}, "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SystemInfo::osVersionNameFor(c.numbers), c.name);
    }
    EXPECT_EQ(SystemInfo::osVersionName(), "Unknown");
}

TEST(SystemInfoTest, DeviceKindFromThePowerSupplies) {
    const auto base = std::filesystem::temp_directory_path() / ("zr-power-" + std::to_string(::getpid()));
    struct Supply {
        const char* name;
        const char* type;
        const char* scope; // nullptr: no scope file
    };
    struct Case {
        const char* label;
        std::vector<Supply> supplies;
        const char* kind;
    };
    const Case cases[] = {
        {"no supplies", {}, "PC"},
        {"mains only", {{"AC", "Mains", nullptr}}, "PC"},
        {"laptop", {{"AC", "Mains", nullptr}, {"BAT0", "Battery", nullptr}}, "Laptop"},
        {"system scope", {{"BAT1", "Battery", "System"}}, "Laptop"},
        {"wireless mouse", {{"AC", "Mains", nullptr}, {"hidpp_battery_0", "Battery", "Device"}}, "PC"},
        {"UPS", {{"ups", "UPS", nullptr}}, "PC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base);
        for (const Supply& supply : c.supplies) {
            std::filesystem::create_directories(base / supply.name);
            std::ofstream(base / supply.name / "type") << supply.type << "\n";
            if (supply.scope)
                std::ofstream(base / supply.name / "scope") << supply.scope << "\n";
        }
        EXPECT_EQ(SystemInfo::deviceKind(base.string()), c.kind);
    }
    EXPECT_EQ(SystemInfo::deviceKind((base / "missing").string()), "Unknown");
    std::filesystem::remove_all(base);
    EXPECT_NE(SystemInfo::deviceKind(), "");
}

TEST(SystemInfoTest, LanguageFromTheLocaleVariables) {
    struct Case {
        const char* lcAll;
        const char* lang;
        const char* code;
        const char* locale;
    };
    const Case cases[] = {
        {nullptr, "de_DE.UTF-8", "de", "de-DE"},
        {nullptr, "pt_br.utf8@euro", "pt", "pt-BR"},
        {"fr_CA.UTF-8", "de_DE.UTF-8", "fr", "fr-CA"},
        {"", "es_ES", "es", "es-ES"},
        {nullptr, "EN", "en", "en"},
        {nullptr, "fil_PH.UTF-8", "fil", "fil-PH"},
        {nullptr, "C.UTF-8", "en", "en"},
        {nullptr, "POSIX", "en", "en"},
        {nullptr, nullptr, "en", "en"},
        {nullptr, "1234", "en", "en"},
    };
    const char* savedAll = std::getenv("LC_ALL");
    const char* savedLang = std::getenv("LANG");
    const std::optional<std::string> oldAll = savedAll ? std::optional<std::string>(savedAll) : std::nullopt;
    const std::optional<std::string> oldLang =
        savedLang ? std::optional<std::string>(savedLang) : std::nullopt;
    auto put = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang ? c.lang : "(none)");
        put("LC_ALL", c.lcAll);
        put("LANG", c.lang);
        EXPECT_EQ(SystemInfo::languageCode(), c.code);
        EXPECT_EQ(SystemInfo::localeName(), c.locale);
    }
    put("LC_ALL", oldAll ? oldAll->c_str() : nullptr);
    put("LANG", oldLang ? oldLang->c_str() : nullptr);
}

TEST(SystemInfoTest, ProcessFactsAndRandomBytes) {
    // Touch a few megabytes so that they count as resident.
    std::vector<char> ballast(8 << 20, 1);
    EXPECT_GT(SystemInfo::processMemoryBytes(), ballast.size());

    const auto times = SystemInfo::cpuTimes();
    ASSERT_TRUE(times.has_value());
    EXPECT_GT(times->machine, 0u);
    EXPECT_LE(times->process, times->machine);

    const auto bytes = SystemInfo::randomBytes(64);
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_NE(bytes, std::vector<std::uint8_t>(64, 0));
    EXPECT_NE(SystemInfo::randomBytes(64), bytes);
    EXPECT_TRUE(SystemInfo::randomBytes(0).empty());
}

} // namespace
} // namespace F2::platform
