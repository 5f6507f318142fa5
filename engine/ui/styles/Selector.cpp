#include "engine/ui/styles/Selector.h"

#include "engine/base/Logger.h"
#include "engine/ui/styles/IStyleElement.h"
#include "engine/ui/styles/KatanaParser.h"

#include <fmt/format.h>

namespace F2::ui::styles {

std::unique_ptr<Selector> Selector::parse(const char* text, std::size_t length) {
    katana_output* output = katana_parse_text(text, length, KatanaParserModeSelector);
    if (!output)
        return nullptr;
    const std::string_view shown(text ? text : "", text ? length : 0);
    for (unsigned int i = 0; i < output->errors.length; ++i) {
        const auto* error = static_cast<const katana_error*>(output->errors.data[i]);
        getLogger().critical("[{}] Style parsing error {}: {}", shown, error->line, error->message);
    }
    std::unique_ptr<Selector> selector;
    if (output->selectors && output->selectors->length > 0)
        selector = fromParsed(*static_cast<const katana_selector*>(output->selectors->data[0]));
    katana_release_output(output);
    return selector;
}

std::unique_ptr<Selector> Selector::fromParsed(const katana_selector& chain) {
    auto selector = std::make_unique<Selector>();
    selector->m_specificity = katana_selector_specificity(&chain);
    SelectorCompound* current = selector.get();
    for (const katana_selector* simple = &chain; simple; simple = simple->tagHistory) {
        const katana_selector_data* data = simple->data;
        switch (simple->match) {
        case KatanaSelectorMatchTag:
            current->m_tag = InternedName(NamePool::tagPool(),
                                          simple->tag && simple->tag->local ? simple->tag->local : "");
            break;
        case KatanaSelectorMatchId:
            current->m_id = InternedName(NamePool::namePool(), data && data->value ? data->value : "");
            break;
        case KatanaSelectorMatchClass:
            current->m_class = InternedName(NamePool::tagPool(), data && data->value ? data->value : "");
            break;
        case KatanaSelectorMatchPseudoClass:
            if (PseudoClassCondition condition = parsePseudoClass(*simple);
                condition.kind != PseudoClassCondition::Unknown)
                current->m_pseudoClasses.push_back(std::move(condition));
            break;
        case KatanaSelectorMatchAttributeExact:
        case KatanaSelectorMatchAttributeSet:
        case KatanaSelectorMatchAttributeList:
        case KatanaSelectorMatchAttributeHyphen:
        case KatanaSelectorMatchAttributeContain:
        case KatanaSelectorMatchAttributeBegin:
        case KatanaSelectorMatchAttributeEnd: {
            if (!current->m_attributes)
                current->m_attributes = std::make_unique<std::vector<AttributeCondition>>();
            AttributeCondition condition;
            condition.op = simple->match - KatanaSelectorMatchAttributeExact + 1;
            condition.name = data && data->attribute && data->attribute->local ? data->attribute->local : "";
            condition.value = data && data->value ? data->value : "";
            current->m_attributes->push_back(std::move(condition));
            break;
        }
        default:
            getLogger().critical("Unsupported selector match type");
            break;
        }
        std::int32_t relation = None;
        switch (simple->relation) {
        case KatanaSelectorRelationSubSelector:
            continue;
        case KatanaSelectorRelationDescendant:
            relation = Descendant;
            break;
        case KatanaSelectorRelationChild:
            relation = Child;
            break;
        case KatanaSelectorRelationDirectAdjacent:
            relation = AdjacentSibling;
            break;
        case KatanaSelectorRelationIndirectAdjacent:
            relation = FollowingSibling;
            break;
        default:
            getLogger().critical("Unsupported selector relation type");
            continue;
        }
        current->m_relation = relation;
        current->m_next = std::make_unique<SelectorCompound>();
        current = current->m_next.get();
    }
    for (const SelectorCompound* compound = selector->m_next.get(); compound;
         compound = compound->m_next.get()) {
        if (!compound->m_pseudoClasses.empty())
            selector->m_hasAncestorPseudo = true;
    }
    selector->m_text = selector->print();
    return selector;
}

bool Selector::matches(IStyleElement& element, bool queryMode) const {
    if (!SelectorCompound::matches(element, queryMode))
        return false;
    if (!m_next)
        return true;
    auto [related, compound] = findRelated(element, queryMode);
    while (related) {
        if (!compound->next())
            return true;
        std::tie(related, compound) = compound->findRelated(*related, queryMode);
    }
    return false;
}

bool Selector::isRoot() const {
    return !m_next && m_pseudoClasses.size() == 1 &&
           m_pseudoClasses.front().kind == PseudoClassCondition::Root;
}

std::string Selector::print() const {
    // Compounds run from the subject leftwards; each joins the text of the ones on its left.
    std::vector<const SelectorCompound*> chain;
    for (const SelectorCompound* compound = this; compound; compound = compound->next())
        chain.push_back(compound);
    std::string text = chain.back()->printOwn();
    for (std::size_t i = chain.size() - 1; i-- > 0;) {
        const SelectorCompound& compound = *chain[i];
        const std::string own = compound.printOwn();
        switch (compound.relation()) {
        case Child:
            text = fmt::format("{} > {}", text, own);
            break;
        case Descendant:
            text = fmt::format("{} {}", text, own);
            break;
        case AdjacentSibling:
            text = fmt::format("{} + {}", text, own);
            break;
        case FollowingSibling:
            text = fmt::format("{} ~ {}", text, own);
            break;
        default:
            text = own;
            break;
        }
    }
    return text;
}

} // namespace F2::ui::styles
