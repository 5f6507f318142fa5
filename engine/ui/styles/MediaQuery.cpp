#include "engine/ui/styles/MediaQuery.h"

#include "engine/ui/styles/KatanaTypes.h"

#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace F2::ui::styles {

namespace {

constexpr float tolerance = 2.3841858e-7f;

enum class Compare { Equal, AtLeast, AtMost };

template <typename T> bool compare(Compare how, T actual, T wanted) {
    switch (how) {
    case Compare::Equal:
        return actual == wanted;
    case Compare::AtLeast:
        return actual >= wanted;
    case Compare::AtMost:
        return actual <= wanted;
    }
    return false;
}

bool compareFloat(Compare how, float actual, float wanted) {
    if (how == Compare::Equal)
        return std::fabs(actual - wanted) <= tolerance;
    return compare(how, actual, wanted);
}

enum class Source {
    Width,
    Height,
    WindowWidth,
    WindowHeight,
    AspectRatio,
    Scale,
    Portrait,
    Pointer,
    Touch,
    Platform,
    Theme,
    Brand,
    HostOs
};

class IntegerExpression : public MediaQuery::QueryExpression {
public:
    IntegerExpression(Source source, Compare how, const char* value)
        : m_source(source)
        , m_how(how)
        , m_value(std::atoi(value)) {}
    bool evaluate(const MediaContext& context) const override {
        const std::int32_t actual = m_source == Source::Width         ? context.width
                                    : m_source == Source::Height      ? context.height
                                    : m_source == Source::WindowWidth ? context.windowWidth
                                                                      : context.windowHeight;
        return compare(m_how, actual, m_value);
    }

private:
    Source m_source;
    Compare m_how;
    std::int32_t m_value;
};

class DecimalExpression : public MediaQuery::QueryExpression {
public:
    DecimalExpression(Source source, Compare how, const char* value)
        : m_source(source)
        , m_how(how)
        , m_value(std::strtod(value, nullptr)) {}
    bool evaluate(const MediaContext& context) const override {
        const float actual = m_source == Source::AspectRatio
                                 ? static_cast<float>(context.width) / static_cast<float>(context.height)
                                 : context.scale;
        return compareFloat(m_how, actual, static_cast<float>(m_value));
    }

private:
    Source m_source;
    Compare m_how;
    double m_value;
};

class BooleanExpression : public MediaQuery::QueryExpression {
public:
    BooleanExpression(Source source, const char* value)
        : m_source(source)
        , m_value(strcasecmp(value, "true") == 0) {}
    bool evaluate(const MediaContext& context) const override {
        const bool actual = m_source == Source::Portrait  ? context.portraitMode
                            : m_source == Source::Pointer ? context.pointer
                                                          : context.touch;
        return actual == m_value;
    }

private:
    Source m_source;
    bool m_value;
};

class TextExpression : public MediaQuery::QueryExpression {
public:
    TextExpression(Source source, const char* value)
        : m_source(source)
        , m_value(value) {}
    bool evaluate(const MediaContext& context) const override {
        const std::string& actual = m_source == Source::Platform ? context.platform
                                    : m_source == Source::Theme  ? context.theme
                                    : m_source == Source::Brand  ? context.brand
                                                                 : context.hostOs;
        return actual == m_value;
    }

private:
    Source m_source;
    std::string m_value;
};

struct Feature {
    const char* name;
    Source source;
    Compare how;
};

constexpr Feature features[] = {
    {"width", Source::Width, Compare::Equal},
    {"min-width", Source::Width, Compare::AtLeast},
    {"max-width", Source::Width, Compare::AtMost},
    {"height", Source::Height, Compare::Equal},
    {"min-height", Source::Height, Compare::AtLeast},
    {"max-height", Source::Height, Compare::AtMost},
    {"window-width", Source::WindowWidth, Compare::Equal},
    {"min-window-width", Source::WindowWidth, Compare::AtLeast},
    {"max-window-width", Source::WindowWidth, Compare::AtMost},
    {"window-height", Source::WindowHeight, Compare::Equal},
    {"min-window-height", Source::WindowHeight, Compare::AtLeast},
    {"max-window-height", Source::WindowHeight, Compare::AtMost},
    {"aspect-ratio", Source::AspectRatio, Compare::Equal},
    {"min-aspect-ratio", Source::AspectRatio, Compare::AtLeast},
    {"max-aspect-ratio", Source::AspectRatio, Compare::AtMost},
    {"scale", Source::Scale, Compare::Equal},
    {"min-scale", Source::Scale, Compare::AtLeast},
    {"max-scale", Source::Scale, Compare::AtMost},
    {"portrait-mode", Source::Portrait, Compare::Equal},
    {"pointer", Source::Pointer, Compare::Equal},
    {"touch", Source::Touch, Compare::Equal},
    {"platform", Source::Platform, Compare::Equal},
    {"host-os", Source::HostOs, Compare::Equal},
    {"theme", Source::Theme, Compare::Equal},
    {"brand", Source::Brand, Compare::Equal},
};
static_assert(sizeof(features) / sizeof(features[0]) == 25);

} // namespace

MediaQuery::QueryExpression::~QueryExpression() = default;

std::unique_ptr<MediaQuery::QueryExpression> MediaQuery::makeExpression(const std::string& name,
                                                                        const char* value) {
    if (!value)
        value = "";
    for (const Feature& feature : features) {
        if (strcasecmp(name.c_str(), feature.name) != 0)
            continue;
        switch (feature.source) {
        case Source::Width:
        case Source::Height:
        case Source::WindowWidth:
        case Source::WindowHeight:
            return std::make_unique<IntegerExpression>(feature.source, feature.how, value);
        case Source::AspectRatio:
        case Source::Scale:
            return std::make_unique<DecimalExpression>(feature.source, feature.how, value);
        case Source::Portrait:
        case Source::Pointer:
        case Source::Touch:
            return std::make_unique<BooleanExpression>(feature.source, value);
        default:
            return std::make_unique<TextExpression>(feature.source, value);
        }
    }
    return nullptr;
}

MediaQuery::MediaQuery(const katana_array* medias) {
    if (!medias)
        return;
    for (unsigned int i = 0; i < medias->length; ++i) {
        const auto* query = static_cast<const katana_media_query*>(medias->data[i]);
        Alternative alternative;
        alternative.negated = query->restrictor == KatanaMediaQueryRestrictorNot;
        if (const katana_array* expressions = query->expressions) {
            for (unsigned int e = 0; e < expressions->length; ++e) {
                const auto* expression = static_cast<const katana_media_query_exp*>(expressions->data[e]);
                if (auto condition =
                        makeExpression(expression->feature ? expression->feature : "", expression->raw))
                    alternative.conditions.push_back(std::move(condition));
            }
        }
        m_alternatives.push_back(std::move(alternative));
    }
}

bool MediaQuery::update(const MediaContext& context) {
    for (const Alternative& alternative : m_alternatives) {
        bool all = true;
        for (const auto& condition : alternative.conditions)
            all = all && condition->evaluate(context);
        if (all != alternative.negated) {
            const bool changed = !m_matched;
            m_matched = true;
            return changed;
        }
    }
    const bool changed = m_matched;
    m_matched = false;
    return changed;
}

} // namespace F2::ui::styles
