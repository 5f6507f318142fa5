#include "engine/ui/markup/TemplateStore.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/io/MVDataSource.h"
#include "engine/io/ResourceManager.h"
#include "engine/json/JsonText.h"
#include "engine/ui/markup/ParseArena.h"
#include "engine/ui/markup/VUIParser.h"

#include <optional>

namespace F2 {

namespace {

using Kind = VUICommandKind;

std::optional<std::string> readResource(const std::string& path) {
    ResourceManager* resources = AppContext::resources();
    if (!resources)
        return std::nullopt;
    std::shared_ptr<MVDataSource> source = resources->open(path);
    if (!source)
        return std::nullopt;
    return source->readAll();
}

bool hasResource(const std::string& path) {
    ResourceManager* resources = AppContext::resources();
    return resources && resources->open(path) != nullptr;
}

bool readStringList(const json::JsonValue& object, const char* member, std::vector<std::string>& out) {
    const json::JsonValue& value = object.get(member);
    if (value.isNull())
        return true;
    if (!value.isArray())
        return false;
    std::vector<std::string> list;
    for (const json::JsonValue& element : value.asArray()) {
        if (!element.isString())
            return false;
        list.push_back(element.asString());
    }
    out = std::move(list);
    return true;
}

} // namespace

bool readTemplatesList(const json::JsonValue& value, std::vector<std::string>& collections,
                       std::vector<std::string>& templates, std::string* error) {
    auto fail = [error](std::string text) {
        if (error)
            *error = std::move(text);
        return false;
    };
    if (!value.isObject())
        return fail("Object is expected");
    if (!readStringList(value, "collections", collections))
        return fail("Attribute has incompatible type: collections");
    if (!readStringList(value, "templates", templates))
        return fail("Attribute has incompatible type: templates");
    return true;
}

TemplateStore::TemplateStore() {
    const std::optional<std::string> text = readResource(listPath);
    if (!text)
        return;
    bool ok = false;
    const json::JsonValue list = json::parseString(*text, &ok);
    if (!ok)
        return;
    std::vector<std::string> collections;
    std::vector<std::string> templates;
    if (!readTemplatesList(list, collections, templates))
        return;
    for (const std::string& path : collections)
        loadCollection(path);
    for (const std::string& path : templates)
        loadTemplateFile(path);
}

const VUIDocument* TemplateStore::loadDocument(const std::string& path) {
    if (m_loadedPaths.count(path))
        return nullptr;
    const std::optional<std::string> text = readResource(path);
    if (!text) {
        getLogger().error("Failed to load '{}': file not found", path);
        return nullptr;
    }
    ParseArena arena;
    VUIParseResult result = VUIParser::parseDocument(arena, text->data(), text->size());
    if (result.hasError()) {
        getLogger().critical("Failed to load '{}': {}", path, result.message());
        return nullptr;
    }
    if (result.documentKind() != VUIDocument::RootElementsList &&
        result.documentKind() != VUIDocument::TemplatesList) {
        getLogger().critical("Unexpected VUI type: Templates/Elements list is expected");
        return nullptr;
    }
    std::unique_ptr<VUIDocument> document = result.takeEvents();
    document->setKind(result.documentKind());
    m_documents.push_back(std::move(document));
    m_loadedPaths.insert(path);
    return m_documents.back().get();
}

bool TemplateStore::loadCollection(const std::string& path) {
    const VUIDocument* document = loadDocument(path);
    if (!document)
        return false;
    const std::size_t size = document->size();
    std::size_t index = 0;
    while (index < size && (*document)[index].kind == Kind::START_TEMPLATE) {
        const char* name = (*document)[index].text;
        TemplateRecord record;
        record.document = document;
        record.bodyStart = index + 1;
        bool bodyFound = false;
        std::size_t end = index + 1;
        for (; end < size && (*document)[end].kind != Kind::END_TEMPLATE; ++end) {
            const Kind kind = (*document)[end].kind;
            // A body that opens with an instantiation starts there, not at an element inside it.
            if ((kind == Kind::START_ELEMENT || kind == Kind::START_TEMPLATE_INSTANTIATION) && !bodyFound) {
                bodyFound = true;
                record.bodyStart = end;
                record.hasInstantiations |= kind == Kind::START_TEMPLATE_INSTANTIATION;
            } else if (kind == Kind::START_ATTRIBUTE && !bodyFound && record.headerStart < 0) {
                record.headerStart = static_cast<std::int64_t>(end);
            } else if (kind == Kind::ADD_PARAMS_PLACEHOLDER) {
                record.paramsPosition = static_cast<std::int64_t>(end);
            } else if (kind == Kind::ADD_CONTENT_PLACEHOLDER) {
                record.contentPosition = static_cast<std::int64_t>(end);
            } else if (kind == Kind::START_TEMPLATE_INSTANTIATION) {
                record.hasInstantiations = true;
            }
        }
        m_templates.emplace(name ? name : "", record);
        index = end + 1;
    }
    return true;
}

std::string TemplateStore::templateNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    constexpr std::string_view prefix = "layout_template_";
    if (name.compare(0, prefix.size(), prefix) == 0)
        name.erase(0, prefix.size());
    if (path.find(".vui") != std::string::npos && name.size() >= 4)
        name.erase(name.size() - 4);
    return name;
}

bool TemplateStore::loadTemplateFile(const std::string& path) {
    const VUIDocument* document = loadDocument(path);
    if (!document)
        return false;
    TemplateRecord record;
    record.document = document;
    for (std::size_t i = 0; i < document->size(); ++i) {
        const Kind kind = (*document)[i].kind;
        if (kind == Kind::ADD_PARAMS_PLACEHOLDER)
            record.paramsPosition = static_cast<std::int64_t>(i);
        else if (kind == Kind::ADD_CONTENT_PLACEHOLDER)
            record.contentPosition = static_cast<std::int64_t>(i);
        else if (kind == Kind::START_TEMPLATE_INSTANTIATION)
            record.hasInstantiations = true;
    }
    m_templates.emplace(templateNameOf(path), record);
    return true;
}

const TemplateRecord* TemplateStore::findTemplate(const std::string& name) {
    auto lookup = [this, &name]() -> const TemplateRecord* {
        auto found = m_templates.find(name);
        return found == m_templates.end() ? nullptr : &found->second;
    };
    if (const TemplateRecord* record = lookup())
        return record;
    for (const std::string& path :
         {"layout_template_" + name + ".vui", "layouts/layout_template_" + name + ".vui",
          "layouts/templates/" + name + ".vui"}) {
        if (m_loadedPaths.count(path) || !hasResource(path))
            continue;
        if (loadTemplateFile(path))
            return lookup();
    }
    return nullptr;
}

} // namespace F2
