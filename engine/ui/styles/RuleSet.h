#pragma once

#include "engine/ui/styles/MediaQuery.h"
#include "engine/ui/styles/Rule.h"
#include "engine/ui/styles/StyleValue.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct katana_array;
struct katana_style_rule;

namespace F2::ui::styles {

class DeclarationList;
class IStyleElement;
class StyleContext;

// The rules of one loaded sheet and of everything it imports, indexed by the tag, class and name of their
// subject compound and by their selector text.
class RuleSet {
public:
    RuleSet();
    RuleSet(const RuleSet&) = delete;
    RuleSet& operator=(const RuleSet&) = delete;

    // One Rule per selector of the parsed rule, sharing its compiled values.
    void addStyleRule(const katana_style_rule& parsed, const MediaQuery* query);
    MediaQuery* addMediaQuery(const katana_array* medias);
    // Once the file is loaded: the last written :root rule comes first.
    void finishLoading();

    // The last written definition of the variable in the :root rules, or null.
    StyleValue* findVariable(const std::string& name) const;
    // The matching rules filed under the element's tag, name, class and style classes and the universal
    // ones, applied in precedence order (specificity, then the later rule first). Without a context the
    // sheet alone is in force.
    void matchElement(StyleContext* context, IStyleElement& element, DeclarationList& list);
    void applyNamedRules(StyleContext* context, const std::string& selectorText, DeclarationList& list);
    // The attribute text of the rules filed under the selector text, lowest precedence first.
    std::string namedRulesText(StyleContext* context, const std::string& selectorText);

    const std::deque<Rule>& rules() const { return m_rules; }
    const std::deque<MediaQuery>& mediaQueries() const { return m_mediaQueries; }
    std::deque<MediaQuery>& mediaQueries() { return m_mediaQueries; }
    const std::vector<Rule*>& universal() const { return m_universal; }
    const std::vector<Rule*>& roots() const { return m_roots; }
    const std::vector<Rule*>* byTag(std::string_view tag) const { return lookup(m_byTag, tag); }
    const std::vector<Rule*>* byClass(std::string_view name) const { return lookup(m_byClass, name); }
    const std::vector<Rule*>* byName(std::string_view name) const { return lookup(m_byName, name); }
    const std::vector<Rule*>* byText(std::string_view text) const { return lookup(m_byText, text); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using Index = std::unordered_map<std::string, std::vector<Rule*>, Hash, std::equal_to<>>;

    static const std::vector<Rule*>* lookup(const Index& index, std::string_view key);
    StyleContext* defaultContext(StyleContext* given, StyleContext& local);

    std::deque<Rule> m_rules;
    std::deque<MediaQuery> m_mediaQueries;
    std::deque<StyleValue> m_values;
    Index m_byTag;
    Index m_byClass;
    Index m_byName;
    std::vector<Rule*> m_universal;
    Index m_byText;
    std::vector<Rule*> m_roots;
    std::vector<RuleSet*> m_defaultScopes;
};

} // namespace F2::ui::styles
