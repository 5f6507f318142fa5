#include "engine/text/MVLocalization.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/io/FileSystem.h"
#include "engine/io/ResourceManager.h"
#include "engine/json/JsonText.h"
#include "engine/platform/Folders.h"
#include "engine/text/LocalizedMessage.h"
#include "engine/text/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace F2 {
namespace {

constexpr const char* kThaiWordListName = "thaidictionary.txt";

const l10n::FormatString& emptyMessage() {
    static const l10n::FormatString empty;
    return empty;
}

std::mutex& languageListMutex() {
    static std::mutex mutex;
    return mutex;
}

MVLocalization::LanguageListSource& languageListSource() {
    static MVLocalization::LanguageListSource source;
    return source;
}

std::optional<std::vector<MVLocalization::LanguageInfo>> languageList() {
    MVLocalization::LanguageListSource source;
    {
        std::lock_guard lock(languageListMutex());
        source = languageListSource();
    }
    if (!source) {
        return std::nullopt;
    }
    return source();
}

std::string& cacheFolderSetting() {
    static std::string folder;
    return folder;
}

std::string temporaryFolder() {
    const std::string& folder = cacheFolderSetting();
    return folder.empty() ? platform::Folders::tempFolder() : folder;
}

std::string readResource(const std::string& name) {
    const ResourceManager* resources = AppContext::resources();
    return resources ? io::readAll(*resources, name) : std::string();
}

// The temporary folder may not exist yet. Made for this user only: the table in it is trusted on
// load, so a folder that another user owns or may write to is not used at all.
bool ensurePrivateFolder(const std::string& folder) {
    if (!ensurePrivateDirectory(folder)) {
        getLogger().error("Not using the translation cache in '{}': not a private folder", folder);
        return false;
    }
    return true;
}

bool startsWithGroup(const std::string& key, const std::string& prefix) {
    return key.size() >= prefix.size() && key.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

MVLocalization::MVLocalization() {
    m_wordList.load(kThaiWordListName);
}

MVLocalization::~MVLocalization() = default;

MVLocalization& MVLocalization::instance() {
    static MVLocalization* store = new MVLocalization(); // lives until the process ends
    return *store;
}

bool MVLocalization::loadLanguage(const std::string& code) {
    const std::string cached = cachePath(code);
    if (fileExists(cached) && ensurePrivateFolder(temporaryFolder())) {
        const std::vector<std::uint8_t> bytes = loadFile(cached);
        if (loadFromText(std::string(bytes.begin(), bytes.end()), false)) {
            return true;
        }
    }
    for (const std::string& name : {"strings_" + code + ".txt", std::string("strings_en.txt")}) {
        const std::string text = readResource(name);
        if (text.empty()) {
            getLogger().error("Localization data is missing: {}", name);
            continue;
        }
        if (loadFromText(text, false)) {
            return true;
        }
    }
    return false;
}

bool MVLocalization::loadStartupLanguage() {
    for (const std::string& group : splitTranslationGroups(extraTranslationGroups())) {
        addOverrideGroup(group);
    }
    return loadLanguage(currentLanguage());
}

bool MVLocalization::loadFromText(const std::string& text, bool save) {
    if (text.empty()) {
        return false;
    }
    bool parsed = false;
    const json::JsonValue document = json::parse(text.data(), text.size(), &parsed);
    const json::JsonValue& result = document.get("result");
    if (!parsed || !document.isObject() || !result.isObject() ||
        !document.get("isSuccessful").toBool(false)) {
        getLogger().error("Failed to parse localization data");
        return false;
    }

    const json::JsonValue* table = nullptr;
    std::string code;
    for (const auto& [name, value] : result.asObject()) {
        if (name == "expired" || name == "version") {
            continue;
        }
        if (value.isObject()) {
            table = &value;
            code = name;
            break;
        }
        getLogger().error("Failed to get localization string for '{}'", name);
    }
    if (table == nullptr) {
        return false;
    }
    const std::string version = result.get("version").toString(std::string());
    if (code == m_language && version == m_version && !version.empty()) {
        return true;
    }

    if (save) {
        const std::string folder = temporaryFolder();
        if (ensurePrivateFolder(folder)) {
            saveFile(appendPathComponent(folder, cacheFileName(code)), std::string_view(text));
        }
    }

    m_messages.clear();
    m_language = code;
    m_version = version;
    const json::JsonValue::Members& members = table->asObject();
    if (m_overrideGroups.empty()) {
        for (const auto& [key, value] : members) {
            addMessage(key, value.toString(std::string()));
        }
    } else {
        std::vector<std::string> prefixes;
        for (const std::string& group : m_overrideGroups) {
            prefixes.push_back(group + ".");
        }
        for (const auto& [key, value] : members) {
            const bool inGroup =
                std::any_of(prefixes.begin(), prefixes.end(),
                            [&name = key](const std::string& p) { return startsWithGroup(name, p); });
            if (!inGroup) {
                addMessage(key, value.toString(std::string()));
            }
        }
        for (const std::string& prefix : prefixes) {
            for (const auto& [key, value] : members) {
                if (startsWithGroup(key, prefix)) {
                    std::string renamed = key;
                    replaceAllInPlace(renamed, prefix, "desktop.");
                    addMessage(renamed, value.toString(std::string()));
                }
            }
        }
    }
    addMessage(std::string(), std::string());
    return true;
}

void MVLocalization::applyDownloadedTable(std::string document) {
    auto apply = [this, document = std::move(document)] {
        if (loadFromText(document, true)) {
            changed.emit();
        }
    };
    if (MVMessageQueueImpl* queue = AppContext::messageQueue()) {
        queue->pushTask(std::move(apply));
    } else {
        apply();
    }
}

std::string MVLocalization::translate(const char* key, std::size_t length) const {
    return l10n::LocalizedMessage(findMessage(key, length)).toString();
}

const l10n::FormatString& MVLocalization::findMessage(const char* key, std::size_t length) const {
    const auto found = m_messages.find(std::string_view(key, key ? length : 0));
    return found == m_messages.end() ? emptyMessage() : found->second;
}

bool MVLocalization::hasKey(const char* key, std::size_t length) const {
    return m_messages.find(std::string_view(key, key ? length : 0)) != m_messages.end();
}

void MVLocalization::addMessage(const std::string& key, const std::string& text) {
    m_messages.insert_or_assign(key, l10n::FormatString(text));
    // Wraps instead of overflowing; only inequality matters to readers.
    m_revision = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_revision) + 1u);
}

const char* MVLocalization::pluralSuffix(std::int32_t count) {
    const std::int32_t mod10 = count % 10;
    const std::int32_t mod100 = count % 100;
    if (mod10 == 1 && mod100 != 11) {
        return "_form1";
    }
    if (mod10 >= 2 && mod10 <= 4 && !(mod100 >= 10 && mod100 <= 19)) {
        return "_form2";
    }
    return "_form3";
}

std::string MVLocalization::translatePlural(const char* key, std::size_t length, std::int32_t count) {
    std::string full(key, key ? length : 0);
    full += pluralSuffix(count);
    return instance().translate(full);
}

std::string MVLocalization::versionFor(const std::string& code) const {
    return code == m_language ? m_version : std::string();
}

void MVLocalization::addOverrideGroup(const std::string& name) {
    m_version.clear();
    if (name.empty()) {
        m_overrideGroups.clear();
    } else {
        m_overrideGroups.insert(name);
    }
}

std::string MVLocalization::translationQuery() {
    return std::string(kBaseTranslationQuery) + extraTranslationGroups();
}

std::uint32_t MVLocalization::fnv1a(std::string_view text) {
    std::uint32_t hash = 0x811C9DC5u;
    for (const char c : text) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 0x01000193u;
    }
    return hash;
}

std::string MVLocalization::cacheFileName(const std::string& code) {
    return "strings_" + code + "_" + std::to_string(fnv1a(translationQuery())) + ".txt";
}

std::string MVLocalization::cachePath(const std::string& code) {
    return appendPathComponent(temporaryFolder(), cacheFileName(code));
}

void MVLocalization::setCacheFolder(std::string folder) {
    cacheFolderSetting() = std::move(folder);
}

std::string MVLocalization::languageIconCode(const std::string& text) {
    if (text.size() == 5 && text[2] == '_') {
        std::string code = text.substr(3);
        for (char& c : code) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return code;
    }
    if (text.size() < 2) {
        return text;
    }
    return text.substr(0, 2);
}

std::string MVLocalization::localeNameFor(const std::string& code) const {
    if (const auto list = languageList()) {
        for (const LanguageInfo& info : *list) {
            if (info.name == code) {
                return info.localeName;
            }
        }
    }
    std::string upper = code;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return code + "_" + upper;
}

std::string MVLocalization::languageTitle(const std::string& locale) const {
    std::string title = translate("desktop.platform.language." + locale);
    if (!title.empty()) {
        return title;
    }
    if (const auto list = languageList()) {
        for (const LanguageInfo& info : *list) {
            if (info.localeName == locale) {
                return info.title;
            }
        }
    }
    return locale;
}

void MVLocalization::setLanguageListSource(LanguageListSource source) {
    std::lock_guard lock(languageListMutex());
    languageListSource() = std::move(source);
}

std::u32string MVLocalization::wordBreak(const std::u32string& text) const {
    return m_wordList.wordBreak(text, ThaiWordList::kZeroWidthSpace);
}

std::string MVLocalization::wordBreakUtf8(const std::string& text) const {
    return m_wordList.wordBreakUtf8(text, ThaiWordList::kZeroWidthSpace);
}

} // namespace F2
