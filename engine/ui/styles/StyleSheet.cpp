#include "engine/ui/styles/StyleSheet.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/io/MVDataSource.h"
#include "engine/io/ResourceManager.h"
#include "engine/json/JsonText.h"
#include "engine/renderer/MVScreen.h"
#include "engine/ui/styles/KatanaParser.h"
#include "engine/ui/styles/RuleSet.h"
#include "engine/ui/styles/StyleValue.h"

#include <algorithm>

namespace F2::ui::styles {

namespace {

// The whole resource, or nothing when it does not open.
std::optional<std::string> readResource(const std::string& path) {
    ResourceManager* resources = AppContext::resources();
    if (!resources)
        return std::nullopt;
    std::shared_ptr<MVDataSource> source = resources->open(path);
    if (!source)
        return std::nullopt;
    return source->readAll();
}

struct OutputReleaser {
    void operator()(katana_output* output) const { katana_release_output(output); }
};

} // namespace

StyleSheet& StyleSheet::instance() {
    static StyleSheet* sheet = [] {
        auto* created = new StyleSheet;
        created->loadThemes();
        return created;
    }();
    return *sheet;
}

StyleSheet::StyleSheet() = default;
StyleSheet::~StyleSheet() = default;

void StyleSheet::loadThemes() {
    const std::optional<std::string> list = readResource(themesListPath);
    if (!list) {
        getLogger().error("Failed to load themes list");
        return;
    }
    const json::JsonValue root = json::parseString(*list);
    if (!root.isObject()) {
        getLogger().error("Failed to load themes list: JSON Object expected");
        return;
    }
    for (const auto& [name, path] : root.asObject()) {
        RuleSet* sheet = loadFile(path.isString() ? path.asString() : std::string());
        if (sheet) {
            m_themes.emplace(name, sheet);
            m_themeNames.push_back(name);
        } else {
            getLogger().error("Failed to load theme '{}'", name);
        }
        if (!m_themeSheet) {
            m_themeSheet = sheet;
            m_themeName = name;
        }
    }
    m_globalSheet = loadFile(globalSheetPath);
}

RuleSet* StyleSheet::loadFile(const std::string& path) {
    const std::optional<std::string> text = readResource(path);
    if (!text) {
        getLogger().error("Failed to load '{}': file not found", path);
        return nullptr;
    }
    if (text->empty())
        return nullptr;
    return loadFromData(path, *text);
}

RuleSet* StyleSheet::loadFromData(const std::string& path, const std::string& text) {
    auto sheet = std::make_unique<RuleSet>();
    if (!loadSheet(*sheet, path, text))
        return nullptr;
    sheet->finishLoading();
    RuleSet* loaded = sheet.get();
    m_sheets.push_back(std::move(sheet));
    m_sheetsByPath[path] = loaded;
    return loaded;
}

bool StyleSheet::loadSheet(RuleSet& sheet, const std::string& path, const std::string& text) {
    std::vector<std::string> chain;
    return loadSheetChain(sheet, path, text, chain);
}

std::string StyleSheet::resolveImport(const std::string& importingPath, const std::string& import) {
    const std::size_t slash = importingPath.rfind('/');
    if (slash == std::string::npos)
        return import;
    std::string prefix = importingPath.substr(0, slash + 1);
    std::string rest = import;
    for (std::size_t up = rest.find("../"); up != std::string::npos; up = rest.find("../")) {
        rest.erase(0, up + 3);
        if (prefix.empty())
            continue;
        prefix.pop_back();
        const std::size_t previous = prefix.rfind('/');
        prefix.erase(previous == std::string::npos ? 0 : previous + 1);
    }
    return prefix + rest;
}

bool StyleSheet::loadSheetChain(RuleSet& sheet, const std::string& path, const std::string& text,
                                std::vector<std::string>& chain) {
    if (text.empty())
        return false;
    std::unique_ptr<katana_output, OutputReleaser> output(
        katana_parse_text(text.data(), text.size(), KatanaParserModeStylesheet));
    if (!output)
        return false;
    for (unsigned int i = 0; i < output->errors.length; ++i) {
        const auto* error = static_cast<const katana_error*>(output->errors.data[i]);
        getLogger().critical("[{}] Style parsing error {}: {}", path, error->line, error->message);
    }
    chain.push_back(path);
    const katana_array& imports = output->stylesheet->imports;
    for (unsigned int i = 0; i < imports.length; ++i) {
        const auto* import = static_cast<const katana_import_rule*>(imports.data[i]);
        const std::string href = import->href ? import->href : "";
        if (import->medias && import->medias->length > 0)
            getLogger().error("[{}] Media query is ignored on import rule '{}'", path, href);
        const std::string resolved = resolveImport(path, href);
        const std::optional<std::string> imported = readResource(resolved);
        if (!imported) {
            getLogger().error("[{}] Failed to import '{}': file not found", path, href);
            return false;
        }
        // A sheet that imports itself, directly or through others, would be read without end.
        if (std::find(chain.begin(), chain.end(), resolved) != chain.end()) {
            getLogger().error("[{}] Import of '{}' leads back to itself; skipped", path, href);
            continue;
        }
        if (!imported->empty())
            loadSheetChain(sheet, resolved, *imported, chain);
    }
    chain.pop_back();
    const katana_array& rules = output->stylesheet->rules;
    for (unsigned int i = 0; i < rules.length; ++i) {
        const auto* rule = static_cast<const katana_rule*>(rules.data[i]);
        if (rule->type == KatanaRuleStyle) {
            sheet.addStyleRule(*reinterpret_cast<const katana_style_rule*>(rule), nullptr);
        } else if (rule->type == KatanaRuleMedia) {
            const auto* media = reinterpret_cast<const katana_media_rule*>(rule);
            MediaQuery* query = sheet.addMediaQuery(media->medias);
            for (unsigned int r = 0; media->rules && r < media->rules->length; ++r) {
                const auto* inner = static_cast<const katana_rule*>(media->rules->data[r]);
                if (inner->type == KatanaRuleStyle)
                    sheet.addStyleRule(*reinterpret_cast<const katana_style_rule*>(inner), query);
                else
                    getLogger().error("[{}] Unsupported rule type '{}'", path, inner->name);
            }
        } else {
            getLogger().error("[{}] Unsupported rule type '{}'", path, rule->name);
        }
    }
    return true;
}

MediaContext StyleSheet::mediaContext() const {
    const MVScreen& screen = *MVScreen::instance();
    MediaContext context;
    context.platform = platform;
    context.theme = m_themeName;
    context.hostOs = platform;
    context.brand = brand;
    context.width = static_cast<std::int32_t>(screen.width());
    context.height = static_cast<std::int32_t>(screen.height());
    context.windowWidth = static_cast<std::int32_t>(screen.physicalWidth());
    context.windowHeight = static_cast<std::int32_t>(screen.physicalHeight());
    context.scale = 1.0f / screen.m_scale;
    context.portraitMode = screen.m_portrait;
    context.pointer = true;
    context.touch = m_touchInput;
    return context;
}

bool StyleSheet::updateMedia() {
    const MediaContext context = mediaContext();
    bool changed = false;
    for (const auto& sheet : m_sheets) {
        for (MediaQuery& query : sheet->mediaQueries()) {
            if (query.update(context))
                changed = true;
        }
    }
    if (changed)
        mediaChanged.emit();
    return changed;
}

bool StyleSheet::selectTheme(const std::string& name) {
    auto found = m_themes.find(name);
    if (found == m_themes.end())
        return false;
    m_themeName = name;
    m_themeSheet = found->second;
    return true;
}

RuleSet* StyleSheet::findThemeSheet(const std::string& name) const {
    auto found = m_themes.find(name);
    return found == m_themes.end() ? nullptr : found->second;
}

RuleSet* StyleSheet::elementSheet(const std::string& path) {
    if (RuleSet* sheet = findSheet(path))
        return sheet;
    RuleSet* sheet = loadFile(path);
    if (sheet)
        updateMedia();
    return sheet;
}

RuleSet* StyleSheet::findSheet(const std::string& path) const {
    auto found = m_sheetsByPath.find(path);
    return found == m_sheetsByPath.end() ? nullptr : found->second;
}

std::string StyleSheet::evaluateVariable(RuleSet* definedIn, const std::string& variable, RuleSet* outer,
                                         RuleSet* inner) {
    StyleValue* value = definedIn ? definedIn->findVariable(variable) : nullptr;
    if (!value)
        return {};
    StyleContext& context = StyleContext::acquire(m_contextPool);
    const bool outerPushed = context.pushScope(outer);
    const bool innerPushed = context.pushScope(inner);
    std::string text = value->evaluate(&context);
    if (innerPushed)
        context.popScope();
    if (outerPushed)
        context.popScope();
    StyleContext::release(m_contextPool, context);
    return text;
}

std::string StyleSheet::getThemeVariable(const std::string& theme, const std::string& variable) {
    if (m_globalSheet && m_globalSheet->findVariable(variable))
        return evaluateVariable(m_globalSheet, variable, m_themeSheet, m_globalSheet);
    RuleSet* themeSheet = findThemeSheet(theme);
    return evaluateVariable(themeSheet, variable, themeSheet, m_globalSheet);
}

std::string StyleSheet::getSheetVariable(RuleSet* sheet, const std::string& variable) {
    if (m_globalSheet && m_globalSheet->findVariable(variable))
        return evaluateVariable(m_globalSheet, variable, sheet, m_globalSheet);
    return evaluateVariable(sheet, variable, sheet, m_globalSheet);
}

} // namespace F2::ui::styles
