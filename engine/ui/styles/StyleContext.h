#pragma once

#include "engine/ui/styles/DeclarationList.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace F2::ui::styles {

class IStyleElement;
class RuleSet;
class StyleContextPool;

// The state of one resolution: the sheets in force (outermost first, innermost last), the walk of a
// restyle, and the pairs gathered for the element being styled. Contexts are pooled and reused.
class StyleContext {
public:
    struct WorkItem {
        IStyleElement* element;
        bool firstVisit;
    };

    // Variables and included rules nest at most this deep; one that comes back to itself is cut at once.
    static constexpr std::size_t maximumNesting = 64;

    static StyleContext& acquire(StyleContextPool& pool);
    // Empties ancestorSheets and returns the context to the pool; its scopes must be popped already.
    static void release(StyleContextPool& pool, StyleContext& context);

    // A null sheet takes no part: it is not pushed, and false is returned.
    bool pushScope(RuleSet* sheet);
    void popScope();

    // The innermost sheet that defines the variable gives its value, evaluated in this context.
    std::optional<std::string> resolveVariable(const std::string& name);
    // Every sheet's matching rules, innermost sheet first.
    void matchElement(IStyleElement& element, DeclarationList& list);
    // The rules whose selector text is `selectorText`, innermost sheet first.
    void applyNamedRules(const std::string& selectorText, DeclarationList& list);
    // Their attribute text, outermost sheet first, so that the highest precedence comes last.
    std::string namedRulesText(const std::string& selectorText);

    std::vector<RuleSet*> scopes;
    std::vector<WorkItem> work;
    DeclarationList output;
    std::vector<RuleSet*> ancestorSheets;

private:
    bool enterNesting(std::string key, const std::string& shown);
    void leaveNesting() { m_inProgress.pop_back(); }

    // The variables and included selector texts being resolved, outermost first.
    std::vector<std::string> m_inProgress;
};

class StyleContextPool {
public:
    std::size_t size() const { return m_all.size(); }

private:
    friend class StyleContext;
    std::deque<StyleContext> m_all;
    std::vector<StyleContext*> m_free;
};

} // namespace F2::ui::styles
