#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/styles/MediaContext.h"
#include "engine/ui/styles/StyleContext.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace F2 {
class UIElement;
}

namespace F2::ui::styles {

class RuleSet;

// The process-wide style-sheet store: every loaded sheet (with its imports), the themes listed in
// "styles/themes.json" with the current one, "styles/global.css", and the media state with its change
// signal. Sheets are read through the resource manager of the registered AppContext. Main thread only.
class StyleSheet {
public:
    static constexpr const char* themesListPath = "styles/themes.json";
    static constexpr const char* globalSheetPath = "styles/global.css";
    static constexpr const char* platform = "windows";
    static constexpr const char* brand = "zurered";

    // Created on first use, which loads the themes; never destroyed.
    static StyleSheet& instance();

    StyleSheet();
    ~StyleSheet();
    StyleSheet(const StyleSheet&) = delete;
    StyleSheet& operator=(const StyleSheet&) = delete;

    // Emitted by updateMedia when a media query changed its result.
    F2::signal<void()> mediaChanged;

    // Reads the themes list, loads each theme's sheet (the first that loads becomes current) and the
    // global sheet. Logs "Failed to load themes list", "... JSON Object expected", "Failed to load theme
    // '{}'".
    void loadThemes();
    // The sheet at the path, or null ("Failed to load '{}': file not found" when it does not open; an empty
    // file gives null quietly). Failed paths are not remembered.
    RuleSet* loadFile(const std::string& path);
    RuleSet* loadFromData(const std::string& path, const std::string& text);
    // Parses and adds a sheet with its imports to the rule set. False when the text is empty, does not
    // parse or an import is missing ("[{}] Failed to import '{}': file not found"; the sheet's own rules are
    // then not added).
    bool loadSheet(RuleSet& sheet, const std::string& path, const std::string& text);

    // Judges every media query of every sheet again, against the screen description and the current theme,
    // and emits mediaChanged when any result changed.
    bool updateMedia();
    MediaContext mediaContext() const;
    // Whether the system reports touch input; the application reads it once at start.
    void setTouchInput(bool touch) { m_touchInput = touch; }

    bool selectTheme(const std::string& name);
    std::vector<std::string> themeNames() const { return m_themeNames; }
    const std::string& themeName() const { return m_themeName; }
    RuleSet* findThemeSheet(const std::string& name) const;
    RuleSet* globalSheet() const { return m_globalSheet; }
    RuleSet* themeSheet() const { return m_themeSheet; }
    // A loaded sheet by the path it was loaded under, or null.
    RuleSet* findSheet(const std::string& path) const;

    // A :root variable of the global sheet if it has one, else of the theme's sheet, as text.
    std::string getThemeVariable(const std::string& theme, const std::string& variable);
    // A :root variable of the global sheet if it has one, else of the given sheet, as text.
    std::string getSheetVariable(RuleSet* sheet, const std::string& variable);

    StyleContextPool& contextPool() { return m_contextPool; }

    // Restyles the element's subtree (its parent's, when a "+" or "~" rule tested the element) from the
    // theme sheet, the global sheet, the sheets its ancestors name and the sheets inside the subtree, and
    // clears each styled element's restyle mark. Defined with the themes (engine/ui/themes).
    void applyStyles(UIElement* element);
    // The sheet an element's "styleSheet" names: loaded on first use (then media queries are judged again),
    // null when it does not load (tried again next time).
    RuleSet* elementSheet(const std::string& path);

    // The path an import names, relative to the importing sheet ("../" climbs one folder).
    static std::string resolveImport(const std::string& importingPath, const std::string& import);

private:
    std::string evaluateVariable(RuleSet* definedIn, const std::string& variable, RuleSet* outer,
                                 RuleSet* inner);
    bool loadSheetChain(RuleSet& sheet, const std::string& path, const std::string& text,
                        std::vector<std::string>& chain);

    std::vector<std::unique_ptr<RuleSet>> m_sheets;
    RuleSet* m_globalSheet = nullptr;
    RuleSet* m_themeSheet = nullptr;
    std::string m_themeName;
    std::vector<std::string> m_themeNames;
    std::unordered_map<std::string, RuleSet*> m_themes;
    std::unordered_map<std::string, RuleSet*> m_sheetsByPath;
    StyleContextPool m_contextPool;
    bool m_touchInput = false;
};

} // namespace F2::ui::styles
