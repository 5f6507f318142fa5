#include "engine/text/MVLocalization.h"

#include "engine/base/AppContext.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/base/testing/ScopedEnvironment.h"
#include "engine/io/EmbeddedPack.h"
#include "engine/io/IResourceResolver.h"
#include "engine/io/MVMemoryDataSource.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/ResourcePack.h"
#include "engine/io/testing/TempDir.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace F2 {
namespace {

// Serves string tables of the test's own, ahead of the pack.
class TableResolver : public IResourceResolver {
public:
    bool handlesKind(ResourceKind) const override { return true; }
    std::int32_t priority(ResourceKind) const override { return 10; }
    bool accepts(ResourceKind, const std::string& path) const override { return texts.count(path) != 0; }
    std::shared_ptr<MVDataSource> load(ResourceKind, const std::string& path) const override {
        return std::make_shared<MVMemoryDataSource>(texts.at(path));
    }

    std::map<std::string, std::string> texts;
};

// A document of the string-table form; `members` is the inside of the table object.
std::string tableDocument(const std::string& code, const std::string& version, const std::string& members) {
    return R"({"isSuccessful":true,"message":[],"result":{"version":")" + version + R"(","expired":false,")" +
           code + R"(":{)" + members + "}}}";
}

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Stands in for the application core: the program's pack, the test's tables ahead of it, and a bus.
class TestContext : public AppContext {
public:
    TestContext(IResourceResolver* tables, std::shared_ptr<MVMessageQueueImpl> bus)
        : m_bus(std::move(bus)) {
        m_resources.addResolver(tables);
    }

protected:
    ResourceManager* contextResources() override { return &m_resources; }
    MVMessageQueueImpl* contextMessageQueue() override { return m_bus.get(); }

private:
    ResourceManager m_resources{&io::embeddedResourcePack()};
    std::shared_ptr<MVMessageQueueImpl> m_bus;
};

// A context whose temporary folder is a fresh folder and whose pack is the program's.
class MVLocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_environment.set("TMPDIR", m_tmp.path().string());
        AppContext::setCurrent(&m_context);
        extraTranslationGroups().clear();
    }
    void TearDown() override {
        AppContext::clearCurrent(&m_context);
        extraTranslationGroups().clear();
        MVLocalization::setCacheFolder("");
    }

    std::filesystem::path cacheFile(const std::string& code) const {
        return m_tmp.path() / "Zurered" / MVLocalization::cacheFileName(code);
    }

    test::TempDir m_tmp;
    test::ScopedEnvironment m_environment;
    TableResolver m_tables;
    std::shared_ptr<MVMessageQueueImpl> m_bus = std::make_shared<MVMessageQueueImpl>("incoming");
    TestContext m_context{&m_tables, m_bus};
};

TEST(MVLocalizationPluralTest, SuffixFollowsTheCount) {
    const std::map<const char*, std::vector<std::int32_t>> cases = {
        {"_form1", {1, 21, 31, 101, 1001}},
        {"_form2", {2, 3, 4, 22, 23, 24, 102, 1004}},
        {"_form3",
         {0, 5, 9, 10, 11, 12, 13, 14, 15, 19, 20, 25, 100, 111, 112, 114, -1, -2, -21, INT_MIN, INT_MAX}},
    };
    for (const auto& [suffix, counts] : cases) {
        for (const std::int32_t count : counts) {
            EXPECT_STREQ(MVLocalization::pluralSuffix(count), suffix) << count;
        }
    }
}

TEST(MVLocalizationNamesTest, CacheNameCarriesTheHashOfTheQuery) {
    EXPECT_EQ(MVLocalization::fnv1a(""), 2166136261u);
    EXPECT_EQ(MVLocalization::fnv1a("a"), 3826002220u);
    EXPECT_EQ(MVLocalization::fnv1a("foobar"), 3214735720u);

    extraTranslationGroups().clear();
    EXPECT_EQ(MVLocalization::cacheFileName("en"), "strings_en_4249862120.txt");
    extraTranslationGroups() = "&groups[]=front";
    EXPECT_EQ(MVLocalization::translationQuery(),
              "groups[]=desktop&groups[]=billing&groups[]=actives&groups[]=front");
    EXPECT_EQ(MVLocalization::cacheFileName("th"), "strings_th_2219934936.txt");
    extraTranslationGroups().clear();
}

TEST(MVLocalizationNamesTest, LanguageIconCode) {
    const std::pair<const char*, const char*> cases[] = {
        {"pt_BR", "br"}, {"en_US", "us"}, {"en", "en"},      {"e", "e"},
        {"", ""},        {"ptXBR", "pt"}, {"zh_Hans", "zh"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(MVLocalization::languageIconCode(text), expected) << text;
    }
}

TEST_F(MVLocalizationTest, DocumentsThatHoldNoTableAreRefused) {
    struct Case {
        const char* what;
        std::string text;
        bool loads;
        const char* log; // expected error line, or null for none of ours
    };
    const Case cases[] = {
        {"empty text", "", false, nullptr},
        {"not JSON", "{\"isSuccessful\":tru", false, "Failed to parse localization data"},
        {"an array", "[1,2]", false, "Failed to parse localization data"},
        {"result not an object", R"({"isSuccessful":true,"result":[]})", false,
         "Failed to parse localization data"},
        {"not successful", R"({"isSuccessful":false,"result":{"en":{"k":"v"}}})", false,
         "Failed to parse localization data"},
        {"success missing", R"({"result":{"en":{"k":"v"}}})", false, "Failed to parse localization data"},
        {"only expired and version", R"({"isSuccessful":true,"result":{"version":"1","expired":false}})",
         false, nullptr},
        {"success as text", R"({"isSuccessful":"true","result":{"en":{"k":"v"}}})", true, nullptr},
        {"success as number", R"({"isSuccessful":1,"result":{"en":{"k":"v"}}})", true, nullptr},
        {"version before the table", R"({"isSuccessful":true,"result":{"version":"1","en":{"k":"v"}}})", true,
         nullptr},
        {"scalar before the table", R"({"isSuccessful":true,"result":{"note":"x","en":{"k":"v"}}})", true,
         "Failed to get localization string for 'note'"},
    };
    for (const Case& c : cases) {
        test::LogCapture log;
        MVLocalization store;
        ASSERT_TRUE(store.loadFromText(tableDocument("de", "", R"("keep":"kept")"), false));
        EXPECT_EQ(store.loadFromText(c.text, false), c.loads) << c.what;
        if (c.log != nullptr) {
            EXPECT_TRUE(log.hasError(c.log)) << c.what;
        } else if (!c.loads) {
            EXPECT_TRUE(log.errors().empty() || c.text.empty()) << c.what;
        }
        if (c.loads) {
            EXPECT_EQ(store.language(), "en") << c.what;
            EXPECT_EQ(store.translate("k"), "v") << c.what;
            EXPECT_FALSE(store.hasKey("keep")) << c.what;
        } else {
            EXPECT_EQ(store.language(), "de") << c.what;
            EXPECT_EQ(store.translate("keep"), "kept") << c.what;
        }
    }
}

TEST_F(MVLocalizationTest, LookupsOfMissingAndOddEntries) {
    test::LogCapture log;
    MVLocalization store;
    EXPECT_FALSE(store.isLoaded());
    EXPECT_EQ(store.translate("desktop.anything"), "");

    ASSERT_TRUE(store.loadFromText(
        tableDocument(
            "en", "v1",
            R"("desktop.n":42,"desktop.b":true,"desktop.null":null,"desktop.arr":[1],"desktop.obj":{},)"
            R"("desktop.bad":"{unclosed","desktop.ok":"Hello")"),
        false));
    EXPECT_TRUE(store.isLoaded());
    EXPECT_EQ(store.translate("desktop.ok"), "Hello");
    EXPECT_EQ(store.translate("desktop.n"), "42");
    EXPECT_EQ(store.translate("desktop.b"), "true");
    for (const char* key : {"desktop.null", "desktop.arr", "desktop.obj"}) {
        EXPECT_TRUE(store.hasKey(key)) << key;
        EXPECT_EQ(store.translate(key), "") << key;
    }
    // A message that does not parse is kept as the empty message.
    EXPECT_TRUE(log.hasError("Failed to parse message '{unclosed'"));
    EXPECT_TRUE(store.hasKey("desktop.bad"));
    EXPECT_EQ(store.translate("desktop.bad"), "");

    // The empty key is always there after a load.
    EXPECT_TRUE(store.hasKey(""));
    EXPECT_EQ(store.translate(""), "");

    log.clear();
    EXPECT_FALSE(store.hasKey("desktop.missing"));
    EXPECT_EQ(store.translate("desktop.missing"), "");
    EXPECT_TRUE(store.findMessage("desktop.missing").isEmpty());
    EXPECT_EQ(store.translate(nullptr, 0), "");
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(MVLocalizationTest, RevisionCountsStoredMessages) {
    MVLocalization store;
    EXPECT_EQ(store.revision(), 0);
    const std::string v1 = tableDocument("en", "v1", R"("a":"1","b":"2","c":"3")");

    ASSERT_TRUE(store.loadFromText(v1, true));
    EXPECT_EQ(store.revision(), 4); // three members and the empty key
    EXPECT_EQ(store.versionFor("en"), "v1");
    EXPECT_EQ(store.versionFor("de"), "");
    const std::filesystem::path cached = cacheFile("en");
    ASSERT_TRUE(std::filesystem::exists(cached));
    std::filesystem::remove(cached);

    // The same language and version: nothing changes and nothing is saved.
    ASSERT_TRUE(store.loadFromText(v1, true));
    EXPECT_EQ(store.revision(), 4);
    EXPECT_FALSE(std::filesystem::exists(cached));

    // Without a version the table is applied every time.
    const std::string unversioned = tableDocument("en", "", R"("a":"1","b":"2","c":"3")");
    ASSERT_TRUE(store.loadFromText(unversioned, false));
    ASSERT_TRUE(store.loadFromText(unversioned, false));
    EXPECT_EQ(store.revision(), 12);

    ASSERT_TRUE(store.loadFromText(v1, false));
    EXPECT_EQ(store.revision(), 16);
    // Registering a group forgets the version, so the same download applies again.
    store.addOverrideGroup("front");
    EXPECT_EQ(store.versionFor("en"), "");
    ASSERT_TRUE(store.loadFromText(v1, false));
    EXPECT_EQ(store.revision(), 20);

    store.addMessage("extra", "x");
    store.addMessage("extra", "y");
    EXPECT_EQ(store.revision(), 22);
    EXPECT_EQ(store.translate("extra"), "y");
}

TEST_F(MVLocalizationTest, OverrideGroupsReplaceDesktopKeys) {
    MVLocalization store;
    store.addOverrideGroup("zz");
    store.addOverrideGroup("front");
    // "p." occurs inside "desktop.": the rename must still end.
    store.addOverrideGroup("p");
    EXPECT_EQ(store.overrideGroups(), (std::set<std::string>{"front", "p", "zz"}));

    ASSERT_TRUE(
        store.loadFromText(tableDocument("en", "v",
                                         R"("desktop.k":"D","zz.k":"Z","front.k":"F",)"
                                         R"("front.a.front.b":"front","desktop.a.desktop.b":"plain",)"
                                         R"("front.y":"fy","desktop.x":"x","p.q":"pq","frontier.z":"z")"),
                           false));
    const std::pair<const char*, const char*> expected[] = {
        {"desktop.k", "Z"}, // a later group overrides an earlier one
        {"desktop.a.desktop.b", "front"},
        {"desktop.y", "fy"},
        {"desktop.x", "x"},
        {"desktop.q", "pq"},
        {"frontier.z", "z"}, // a group name must be followed by "."
    };
    for (const auto& [key, text] : expected) {
        EXPECT_EQ(store.translate(key), text) << key;
    }
    for (const char* key : {"front.k", "zz.k", "front.y", "p.q"}) {
        EXPECT_FALSE(store.hasKey(key)) << key;
    }

    store.addOverrideGroup("");
    EXPECT_TRUE(store.overrideGroups().empty());
}

TEST_F(MVLocalizationTest, DownloadedTableIsAppliedOnTheMainThreadAndCached) {
    extraTranslationGroups() = "&groups[]=front";
    MVLocalization store;
    int changes = 0;
    int revisionSeen = -1;
    const auto keep = store.changed.connect([&] {
        ++changes;
        revisionSeen = store.revision();
    });
    const std::string document =
        tableDocument("th", "abc", R"("desktop.hello":"สวัสดี","front.hello":"หวัดดี")") + "\n";

    store.applyDownloadedTable(document);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(store.isLoaded());
    m_bus->processTasks();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(revisionSeen, store.revision());
    EXPECT_EQ(store.language(), "th");
    EXPECT_EQ(readWhole(cacheFile("th")), document);

    // A later start finds the cached table before the built-in ones.
    MVLocalization next;
    currentLanguage() = "th";
    ASSERT_TRUE(next.loadStartupLanguage());
    EXPECT_EQ(next.overrideGroups(), (std::set<std::string>{"front"}));
    EXPECT_EQ(next.language(), "th");
    EXPECT_EQ(next.versionFor("th"), "abc");
    EXPECT_EQ(next.translate("desktop.hello"), "หวัดดี");
    currentLanguage().clear();

    // A broken download changes nothing and tells nobody.
    store.applyDownloadedTable("{}");
    m_bus->processTasks();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(store.language(), "th");
}

TEST_F(MVLocalizationTest, UnwritableCacheDoesNotStopTheLoad) {
    const std::filesystem::path blocker = m_tmp.path() / "file";
    std::ofstream(blocker) << "x";
    ::setenv("TMPDIR", blocker.c_str(), 1);
    test::LogCapture log;
    MVLocalization store;
    EXPECT_TRUE(store.loadFromText(tableDocument("en", "v", R"("k":"v")"), true));
    EXPECT_TRUE(log.hasError("Not using the translation cache"));
    EXPECT_EQ(store.translate("k"), "v");
}

TEST_F(MVLocalizationTest, ACacheFolderOthersMayWriteToIsNotTrusted) {
    const std::filesystem::path folder = m_tmp.path() / "Zurered";
    std::filesystem::create_directories(folder);
    std::ofstream(cacheFile("th")) << tableDocument("th", "planted", R"("desktop.hello":"planted")");
    std::filesystem::permissions(folder, std::filesystem::perms::all, std::filesystem::perm_options::replace);
    test::LogCapture log;
    MVLocalization store;
    store.loadLanguage("th");
    EXPECT_TRUE(log.hasError("Not using the translation cache"));
    EXPECT_NE(store.translate("desktop.hello"), "planted");
    EXPECT_NE(store.versionFor("th"), "planted");
}

// A cache folder of its own: a table left in the temporary folder is not read, and downloads are kept there.
TEST_F(MVLocalizationTest, ASetCacheFolderTakesThePlaceOfTheTemporaryOne) {
    std::filesystem::create_directories(cacheFile("en").parent_path());
    std::ofstream(cacheFile("en")) << tableDocument("en", "left", R"("desktop.amount":"left behind")");
    const std::filesystem::path own = m_tmp.path() / "own";
    MVLocalization::setCacheFolder(own.string() + "/");
    MVLocalization store;
    EXPECT_TRUE(store.loadLanguage("en"));
    EXPECT_EQ(store.translate("desktop.amount"), "Amount");
    EXPECT_TRUE(store.loadFromText(tableDocument("en", "new", R"("desktop.amount":"downloaded")"), true));
    EXPECT_EQ(MVLocalization::cachePath("en"), (own / MVLocalization::cacheFileName("en")).string());
    EXPECT_TRUE(std::filesystem::exists(own / MVLocalization::cacheFileName("en")));
    MVLocalization::setCacheFolder("");
    EXPECT_EQ(MVLocalization::cachePath("en"), cacheFile("en").string()) << "back to the temporary folder";
}

TEST_F(MVLocalizationTest, BuiltInTablesFallBackToEnglish) {
    test::LogCapture log;
    MVLocalization store;
    ASSERT_TRUE(store.loadLanguage("xx"));
    EXPECT_TRUE(log.hasError("Localization data is missing: strings_xx.txt"));
    EXPECT_EQ(store.language(), "en");
    EXPECT_EQ(store.versionFor("en").size(), 32u);
    EXPECT_EQ(store.translate("desktop.settings.about_dev"), "(experimental build)");
    EXPECT_EQ(store.translate("desktop.settings.about_official"), "(official build)");
    EXPECT_EQ(MVLocalization::translatePlural("desktop.platform.min", 1), "");

    // A broken built-in table of the language gives way to English as well.
    log.clear();
    m_tables.texts["strings_th.txt"] = "{\"isSuccessful\":true";
    MVLocalization thai;
    ASSERT_TRUE(thai.loadLanguage("th"));
    EXPECT_TRUE(log.hasError("Failed to parse localization data"));
    EXPECT_EQ(thai.language(), "en");
}

TEST_F(MVLocalizationTest, NoUsableTableKeepsThePreviousOne) {
    m_tables.texts["strings_en.txt"] = "";
    test::LogCapture log;
    MVLocalization store;
    ASSERT_TRUE(store.loadFromText(tableDocument("de", "1", R"("k":"v")"), false));
    EXPECT_FALSE(store.loadLanguage("en"));
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"Localization data is missing: strings_en.txt",
                                                      "Localization data is missing: strings_en.txt"}));
    EXPECT_EQ(store.language(), "de");
    EXPECT_EQ(store.translate("k"), "v");
}

TEST_F(MVLocalizationTest, ShippedEnglishTableParsesWhole) {
    test::LogCapture log;
    MVLocalization store;
    ASSERT_TRUE(store.loadLanguage("en"));
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_GT(store.revision(), 800);
    EXPECT_EQ(store.translate("desktop.platform.min_form1"), "minute");
    EXPECT_EQ(store.translate("desktop.platform.min_form3"), "minutes");
}

TEST_F(MVLocalizationTest, ProcessWideStoreTranslatesPluralKeys) {
    currentLanguage() = "en";
    MVLocalization& store = MVLocalization::instance();
    EXPECT_EQ(&store, &MVLocalization::instance());
    ASSERT_TRUE(store.loadStartupLanguage());
    currentLanguage().clear();
    const std::pair<std::int32_t, const char*> cases[] = {{1, "minute"},   {21, "minute"}, {2, "minutes"},
                                                          {11, "minutes"}, {0, "minutes"}, {-1, "minutes"}};
    for (const auto& [count, text] : cases) {
        EXPECT_EQ(MVLocalization::translatePlural("desktop.platform.min", count), text) << count;
    }
    EXPECT_EQ(MVLocalization::translatePlural("desktop.no_such_family", 1), "");
}

TEST_F(MVLocalizationTest, ThaiTextGetsBreaksFromTheShippedWordList) {
    MVLocalization store;
    EXPECT_GT(store.wordList().wordCount(), 20000u);
    const std::pair<const char*, const char*> cases[] = {
        {"สวัสดีครับ", "สวัสดี\u200Bครับ"},
        {"ราคาหุ้น ABC", "ราคา\u200Bหุ้น\u200B ABC"},
        {"ขายหุ้น", "ขาย\u200Bหุ้น"},
        // The compound is a word of its own: the longest match keeps it whole.
        {"ซื้อขาย", "ซื้อขาย"},
        {"no Thai here", "no Thai here"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(store.wordBreakUtf8(text), expected) << text;
    }
    EXPECT_EQ(store.wordBreak(U"ขายหุ้น"), U"ขาย\u200Bหุ้น");
}

TEST_F(MVLocalizationTest, LanguageNamesUseTheServerListWhenThereIsOne) {
    MVLocalization store;
    EXPECT_EQ(store.localeNameFor("xx"), "xx_XX");
    EXPECT_EQ(store.languageTitle("pt_BR"), "pt_BR");

    MVLocalization::setLanguageListSource([] {
        return std::optional<std::vector<MVLocalization::LanguageInfo>>(
            {{"en", "en_US", "English"}, {"pt", "pt_BR", "Português"}});
    });
    EXPECT_EQ(store.localeNameFor("pt"), "pt_BR");
    EXPECT_EQ(store.localeNameFor("xx"), "xx_XX");
    EXPECT_EQ(store.languageTitle("pt_BR"), "Português");
    ASSERT_TRUE(store.loadFromText(
        tableDocument("en", "", R"("desktop.platform.language.pt_BR":"Portuguese")"), false));
    EXPECT_EQ(store.languageTitle("pt_BR"), "Portuguese");
    EXPECT_EQ(store.languageTitle("fr_FR"), "fr_FR");
    MVLocalization::setLanguageListSource({});
    EXPECT_EQ(store.localeNameFor("pt"), "pt_PT");
}

} // namespace
} // namespace F2
