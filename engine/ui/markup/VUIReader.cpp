// The document side of the layout reader: parsing texts and files, attribute bundles and the expansion of
// template instantiations.
#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/io/MVDataSource.h"
#include "engine/io/ResourceManager.h"
#include "engine/ui/markup/ParseArena.h"
#include "engine/ui/markup/TemplateStore.h"
#include "engine/ui/markup/VUIParser.h"

#include <charconv>

namespace F2 {

namespace {

using Kind = VUICommandKind;

// The argument a placeholder text ("%2") names, or -1 when it names none.
long placeholderIndex(const char* text) {
    if (!text || text[0] != '%')
        return -1;
    const char* digits = text + 1;
    const char* end = digits;
    while (*end >= '0' && *end <= '9')
        ++end;
    unsigned long index = 0;
    const auto [ptr, error] = std::from_chars(digits, end, index);
    if (error != std::errc() || ptr == digits)
        return -1;
    return index > 0x7fffffffUL ? -1 : static_cast<long>(index);
}

Kind filledKind(Kind kind) {
    switch (kind) {
    case Kind::SET_ELEMENT_NAME_PLACEHOLDER:
        return Kind::SET_ELEMENT_NAME;
    case Kind::ADD_ATTRIBUTE_PLACEHOLDER_VALUE:
        return Kind::ADD_ATTRIBUTE_TEXT_VALUE;
    case Kind::SET_BINDING_COL_INDEX_PLACEHOLDER:
        return Kind::SET_BINDING_COL_INDEX;
    case Kind::SET_BINDING_ROLE_PLACEHOLDER:
        return Kind::SET_BINDING_ROLE;
    default:
        return Kind::INVALID;
    }
}

// Copies a template body (up to END_TEMPLATE or the end) with the instance's arguments put in.
void copyBody(const VUIDocument& body, std::size_t start, const VUIParser::Arguments& arguments,
              VUIDocument& out) {
    for (std::size_t i = start; i < body.size() && body[i].kind != Kind::END_TEMPLATE; ++i) {
        const VUICommand& command = body[i];
        const Kind filled = filledKind(command.kind);
        const long index = filled == Kind::INVALID ? -1 : placeholderIndex(command.text);
        if (index >= 0 && static_cast<std::size_t>(index) < arguments.size()) {
            const auto& argument = arguments[static_cast<std::size_t>(index)];
            out.appendCopy(filled, argument ? argument->c_str() : nullptr);
        } else {
            out.appendCopy(command.kind, command.text);
        }
    }
}

void copyRange(const VUIDocument& from, std::size_t begin, std::size_t end, VUIDocument& out) {
    for (std::size_t i = begin; i < end && i < from.size(); ++i)
        out.appendCopy(from[i].kind, from[i].text);
}

bool containsInstantiation(const VUIDocument& document) {
    if (!document.hasTemplateInstances())
        return false;
    for (const VUICommand& command : document.commands()) {
        if (command.kind == Kind::START_TEMPLATE_INSTANTIATION)
            return true;
    }
    return false;
}

} // namespace

std::size_t VUIParser::Hash::operator()(std::string_view text) const {
    std::uint32_t hash = 0x811c9dc5u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

VUIParser::VUIParser() = default;
VUIParser::~VUIParser() = default;

TemplateStore& VUIParser::templateStore() {
    if (!m_templates)
        m_templates = std::make_unique<TemplateStore>();
    return *m_templates;
}

std::unique_ptr<VUIDocument> VUIParser::parseText(std::string_view text, bool rootElements) {
    if (text.empty())
        return nullptr;
    ParseArena arena;
    VUIParseResult result = parseDocument(arena, text.data(), text.size());
    if (result.hasError()) {
        getLogger().critical("{}", result.message());
        return nullptr;
    }
    if (rootElements && result.documentKind() != VUIDocument::RootElementsList) {
        getLogger().critical("Unexpected VUI type: list of UIElements expected");
        return nullptr;
    }
    if (!rootElements && result.documentKind() != VUIDocument::AttributesList) {
        getLogger().critical("Unexpected VUI type: attributes list expected");
        return nullptr;
    }
    std::unique_ptr<VUIDocument> document = result.takeEvents();
    if (containsInstantiation(*document))
        document = expandInstantiations(*document, 0);
    return document;
}

const VUIDocument* VUIParser::loadFile(const std::string& path) {
    if (auto cached = m_documents.find(path); cached != m_documents.end())
        return cached->second.get();
    ResourceManager* resources = AppContext::resources();
    std::shared_ptr<MVDataSource> source = resources ? resources->open(path) : nullptr;
    if (!source)
        return nullptr;
    const std::string text = source->readAll();
    std::unique_ptr<VUIDocument> document;
    if (!text.empty()) {
        ParseArena arena;
        VUIParseResult result = parseDocument(arena, text.data(), text.size());
        if (result.hasError())
            getLogger().critical("{}", result.message());
        else if (result.documentKind() != VUIDocument::RootElementsList)
            getLogger().critical("Unexpected VUI type: list of UIElements expected");
        else
            document = result.takeEvents();
    }
    if (!document) {
        getLogger().critical("Failed to parse '{}'", path);
        return nullptr;
    }
    if (containsInstantiation(*document))
        document = expandInstantiations(*document, 0);
    const VUIDocument* stored = document.get();
    m_documents.emplace(path, std::move(document));
    return stored;
}

bool VUIParser::registerAttributeBundle(const std::string& name, std::string_view text) {
    std::unique_ptr<VUIDocument> document = parseText(text, false);
    if (!document)
        return false;
    m_bundles[name] = std::move(document);
    return true;
}

const VUIDocument* VUIParser::findBundle(std::string_view name) const {
    auto found = m_bundles.find(name);
    return found == m_bundles.end() ? nullptr : found->second.get();
}

std::unique_ptr<VUIDocument> VUIParser::expandInstantiations(const VUIDocument& document, std::size_t start) {
    return expand(document, start, 0);
}

std::size_t VUIParser::expandInstance(const VUIDocument& document, std::size_t index, Instance& instance) {
    return expandOne(document, index, instance, 0);
}

std::size_t VUIParser::prepareInstance(const TemplateRecord* record, const VUIDocument* document,
                                       std::size_t index, Instance& instance) {
    return prepare(record, document, index, instance, 0);
}

std::unique_ptr<VUIDocument> VUIParser::expand(const VUIDocument& document, std::size_t start, int depth) {
    auto out = std::make_unique<VUIDocument>();
    out->setKind(document.kind());
    for (std::size_t i = start; i < document.size();) {
        const VUICommand& command = document[i];
        if (command.kind != Kind::START_TEMPLATE_INSTANTIATION) {
            out->appendCopy(command.kind, command.text);
            ++i;
            continue;
        }
        Instance instance;
        i += expandOne(document, i, instance, depth);
        if (instance.document)
            copyBody(*instance.document, instance.start, instance.arguments, *out);
    }
    // Instantiations brought in by %content are expanded in turn.
    if (containsInstantiation(*out))
        out = expand(*out, 0, depth + 1);
    return out;
}

std::size_t VUIParser::expandOne(const VUIDocument& document, std::size_t index, Instance& instance,
                                 int depth) {
    const char* name = document[index].text ? document[index].text : "";
    const TemplateRecord* record = nullptr;
    if (depth >= maximumExpansionDepth)
        getLogger().error("Template '{}' expands into itself; left out", name);
    else if (!(record = templateStore().findTemplate(name)))
        getLogger().error("Template '{}' not found.", name);
    return 1 + prepare(record, &document, index + 1, instance, depth);
}

std::size_t VUIParser::prepare(const TemplateRecord* record, const VUIDocument* document, std::size_t index,
                               Instance& instance, int depth) {
    std::size_t scanned = 0;
    std::size_t attributesBegin = 0, attributesEnd = 0;
    std::size_t childrenBegin = 0, childrenEnd = 0;
    if (document) {
        bool attributesFound = false;
        bool childFound = false;
        int nesting = 1;
        int elements = 0;
        std::size_t i = index;
        for (; i < document->size(); ++i) {
            const Kind kind = (*document)[i].kind;
            const bool atTop = nesting == 1 && elements == 0;
            if (kind == Kind::START_TEMPLATE_INSTANTIATION) {
                if (atTop && !childFound) {
                    childFound = true;
                    childrenBegin = i;
                }
                ++nesting;
            } else if (kind == Kind::END_TEMPLATE_INSTANTIATION) {
                if (--nesting == 0)
                    break;
                if (nesting == 1 && elements == 0)
                    childrenEnd = i + 1;
            } else if (nesting == 1 && kind == Kind::START_ELEMENT) {
                if (atTop && !childFound) {
                    childFound = true;
                    childrenBegin = i;
                }
                ++elements;
            } else if (nesting == 1 && kind == Kind::END_ELEMENT) {
                if (--elements == 0)
                    childrenEnd = i + 1;
            } else if (atTop && kind == Kind::ADD_TEMPLATE_PLACEHOLDER) {
                const char* text = (*document)[i].text;
                instance.arguments.push_back(text ? std::optional<std::string>(text) : std::nullopt);
            } else if (atTop && kind == Kind::START_ATTRIBUTE && !childFound && !attributesFound) {
                attributesFound = true;
                attributesBegin = i;
            }
        }
        scanned = (i < document->size() ? i + 1 : i) - index;
        if (attributesFound)
            attributesEnd = childFound ? childrenBegin : i;
        if (!childFound)
            childrenEnd = childrenBegin = 0;
    }
    if (!record)
        return scanned;

    const VUIDocument& body = *record->document;
    if (record->paramsPosition >= 0 || record->contentPosition >= 0) {
        auto copy = std::make_unique<VUIDocument>();
        copy->setKind(VUIDocument::RootElementsList);
        for (std::size_t j = record->bodyStart; j < body.size() && body[j].kind != Kind::END_TEMPLATE; ++j) {
            if (static_cast<std::int64_t>(j) == record->paramsPosition) {
                if (document)
                    copyRange(*document, attributesBegin, attributesEnd, *copy);
            } else if (static_cast<std::int64_t>(j) == record->contentPosition) {
                if (document)
                    copyRange(*document, childrenBegin, childrenEnd, *copy);
            } else {
                copy->appendCopy(body[j].kind, body[j].text);
            }
        }
        instance.owned = std::move(copy);
        instance.start = 0;
    } else if (!record->hasInstantiations) {
        instance.document = &body;
        instance.start = record->bodyStart;
        return scanned;
    } else {
        auto copy = std::make_unique<VUIDocument>();
        copy->setKind(VUIDocument::RootElementsList);
        for (std::size_t j = record->bodyStart; j < body.size() && body[j].kind != Kind::END_TEMPLATE; ++j)
            copy->appendCopy(body[j].kind, body[j].text);
        instance.owned = std::move(copy);
        instance.start = 0;
    }
    if (containsInstantiation(*instance.owned))
        instance.owned = expand(*instance.owned, 0, depth + 1);
    instance.document = instance.owned.get();
    return scanned;
}

} // namespace F2
