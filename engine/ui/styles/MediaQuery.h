#pragma once

#include "engine/ui/styles/MediaContext.h"

#include <memory>
#include <string>
#include <vector>

struct katana_array;

namespace F2::ui::styles {

// The media list of one @media block: it holds while at least one alternative holds; an alternative holds
// when all its conditions do, inverted by "not". Media types are ignored, unknown features are dropped.
class MediaQuery {
public:
    class QueryExpression {
    public:
        virtual ~QueryExpression();
        virtual bool evaluate(const MediaContext& context) const = 0;
    };

    struct Alternative {
        std::vector<std::unique_ptr<QueryExpression>> conditions;
        bool negated = false;
    };

    MediaQuery() = default;
    // From a parsed media list (katana_media_query entries).
    explicit MediaQuery(const katana_array* medias);

    // Judges the query again; true when its result changed.
    bool update(const MediaContext& context);
    bool matched() const { return m_matched; }
    const std::vector<Alternative>& alternatives() const { return m_alternatives; }

    // The condition for a feature (case-insensitive) and its value text, or null for an unknown feature.
    static std::unique_ptr<QueryExpression> makeExpression(const std::string& feature, const char* value);

private:
    std::vector<Alternative> m_alternatives;
    bool m_matched = false;
};

} // namespace F2::ui::styles
