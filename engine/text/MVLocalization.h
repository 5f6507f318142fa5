#pragma once

#include "engine/base/Signal.h"
#include "engine/text/FormatString.h"
#include "engine/text/ThaiWordList.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace F2 {

// The interface texts of one language, looked up by dotted key ("desktop.platform.min_form1"). Tables come
// from the cache of the last downloaded table (in the temporary folder) or from the pack
// ("strings_<code>.txt", then "strings_en.txt"). Every message is parsed once, when stored. Main thread only;
// a downloaded table is applied through applyDownloadedTable, which moves the work onto the main thread.
class MVLocalization {
public:
    // One entry of the server's language list.
    struct LanguageInfo {
        std::string name;       // the language code
        std::string localeName; // such as en_US
        std::string title;      // the display name
    };
    // The translation service's language list, or nothing while there is no such service.
    using LanguageListSource = std::function<std::optional<std::vector<LanguageInfo>>()>;

    static constexpr std::string_view kBaseTranslationQuery =
        "groups[]=desktop&groups[]=billing&groups[]=actives";

    // Loads the Thai word list from the pack; no string table is loaded yet.
    MVLocalization();
    virtual ~MVLocalization();
    MVLocalization(const MVLocalization&) = delete;
    MVLocalization& operator=(const MVLocalization&) = delete;

    // The process-wide store, created on the first call (on the main thread, during start-up).
    static MVLocalization& instance();

    // The cached download for the code, else the built-in table of the code, else the English one. False
    // when none loaded; the previous table then stays.
    bool loadLanguage(const std::string& code);
    // Applies a string table document; with `save` the document is also written to the cache file of the
    // language it holds. True when it holds a valid table (applied, or already the loaded one).
    bool loadFromText(const std::string& text, bool save);
    // For the translation service, from any thread: applies the downloaded document (saving it) on the main
    // thread and then emits `changed`. Without a running message queue it applies at once.
    void applyDownloadedTable(std::string document);
    // Start-up: registers the application's extra translation groups as override groups, then loads the
    // current interface language.
    bool loadStartupLanguage();

    // The key's message formatted without arguments; empty for a missing key.
    std::string translate(const char* key, std::size_t length) const;
    std::string translate(std::string_view key) const { return translate(key.data(), key.size()); }
    // The stored message, or the shared empty one.
    const l10n::FormatString& findMessage(const char* key, std::size_t length) const;
    const l10n::FormatString& findMessage(std::string_view key) const {
        return findMessage(key.data(), key.size());
    }
    bool hasKey(const char* key, std::size_t length) const;
    bool hasKey(std::string_view key) const { return hasKey(key.data(), key.size()); }
    bool isLoaded() const { return !m_messages.empty(); }
    // Parses and stores the text under the key, replacing an earlier entry; the revision grows by one.
    void addMessage(const std::string& key, const std::string& text);

    // "_form1", "_form2" or "_form3" for a count, by one rule for every language.
    static const char* pluralSuffix(std::int32_t count);
    // The message of the key's plural form for the count, formatted without arguments (the count is not
    // bound); empty when that key is missing. Uses the process-wide store.
    static std::string translatePlural(const char* key, std::size_t length, std::int32_t count);
    static std::string translatePlural(std::string_view key, std::int32_t count) {
        return translatePlural(key.data(), key.size(), count);
    }

    // The loaded table's version when `code` is the loaded language, else empty.
    std::string versionFor(const std::string& code) const;
    // Groups whose keys ("<group>.x") replace the "desktop.x" keys. An empty name clears the set. Either way
    // the stored version is forgotten, so the next download is applied even when its version is unchanged.
    void addOverrideGroup(const std::string& name);
    std::set<std::string> overrideGroups() const { return m_overrideGroups; }

    // The translation query text: the base groups and the application's extra groups.
    static std::string translationQuery();
    // "strings_<code>_<FNV-1a of the translation query>.txt".
    static std::string cacheFileName(const std::string& code);
    static std::uint32_t fnv1a(std::string_view text);
    // Path of the cache file in the cache folder.
    static std::string cachePath(const std::string& code);
    // Where downloaded tables are kept: the application's temporary folder while this is empty (the
    // default), else the given folder. A program test keeps them in a folder of its own, so that a table
    // another run left behind does not take the place of the packed one. Main thread.
    static void setCacheFolder(std::string folder);

    // The two-letter code of the flag icon of a locale ("pt_BR" gives "br") or language code.
    static std::string languageIconCode(const std::string& text);
    // The locale of a language from the server's list, else "<code>_<CODE>".
    std::string localeNameFor(const std::string& code) const;
    // The translated name of a locale, else its title from the server's list, else the locale itself.
    std::string languageTitle(const std::string& locale) const;
    // Installed by the translation service while it runs; an empty function removes it.
    static void setLanguageListSource(LanguageListSource source);

    // The text with U+200B between its Thai words.
    std::u32string wordBreak(const std::u32string& text) const;
    std::string wordBreakUtf8(const std::string& text) const;
    const ThaiWordList& wordList() const { return m_wordList; }

    const std::string& language() const { return m_language; }
    const std::string& version() const { return m_version; }
    // Grows with every stored message and is never reset: elements that cache translated text keep the value
    // they used and rebuild when it differs.
    std::int32_t revision() const { return m_revision; }

    // Views connect to rebuild their texts; emitted after a downloaded table has been applied.
    signal<void()> changed;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using MessageMap = std::unordered_map<std::string, l10n::FormatString, KeyHash, std::equal_to<>>;

    std::set<std::string> m_overrideGroups;
    ThaiWordList m_wordList;
    MessageMap m_messages;
    std::string m_language;
    std::string m_version;
    std::int32_t m_revision = 0;
};

} // namespace F2
