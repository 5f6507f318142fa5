// The element side of the layout reader: creating elements by tag, naming them, applying their attributes
// and linking them into trees, from parsed documents, files and templates.
#include "engine/base/Logger.h"
#include "engine/ui/builder/MarkupValue.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/markup/TemplateStore.h"
#include "engine/ui/markup/VUIParser.h"

#include <charconv>
#include <memory>

namespace F2 {

namespace {

using Kind = VUICommandKind;

// The index after the END_ELEMENT that closes the element starting at `start`.
std::size_t skipElement(const VUIDocument& document, std::size_t start) {
    int depth = 0;
    for (std::size_t i = start; i < document.size(); ++i) {
        if (document[i].kind == Kind::START_ELEMENT)
            ++depth;
        else if (document[i].kind == Kind::END_ELEMENT && --depth == 0)
            return i + 1;
    }
    return document.size();
}

} // namespace

bool VUIParser::registerElement(const std::string& tag, Creator creator) {
    return m_creators.try_emplace(tag, std::move(creator)).second;
}

bool VUIParser::registerElementFactory(const std::string& tag, ControlFactory factory) {
    return m_factories.try_emplace(tag, std::move(factory)).second;
}

bool VUIParser::hasTag(std::string_view tag) const {
    return m_creators.find(tag) != m_creators.end() || m_factories.find(tag) != m_factories.end() ||
           ElementClassRegistry::instance().find(tag);
}

std::size_t VUIParser::buildElements(const VUIDocument& document, std::size_t start, UIElement*& root) {
    if (start >= document.size() || document[start].kind != Kind::START_ELEMENT)
        return 0;
    std::vector<UIElement*> open;
    open.reserve(32);
    std::size_t i = start;
    while (i < document.size()) {
        const VUICommand& command = document[i];
        if (command.kind == Kind::END_ELEMENT) {
            ++i;
            if (!open.empty())
                open.pop_back();
            if (open.empty())
                break;
            continue;
        }
        if (command.kind != Kind::START_ELEMENT) {
            getLogger().error("Unexpected command '{}' while processing UIElement body",
                              vuiCommandName(command.kind));
            ++i;
            continue;
        }
        const std::string_view tag = command.text ? command.text : "";
        UIElement* element = nullptr;
        void (*buildParts)(UIElement*) = nullptr;
        if (auto creator = m_creators.find(tag); creator != m_creators.end()) {
            element = creator->second();
        } else if (auto factory = m_factories.find(tag); factory != m_factories.end()) {
            element = factory->second.create ? factory->second.create() : nullptr;
            buildParts = factory->second.buildParts;
        } else {
            // Element classes registered under their tag in the class table (the layout panels).
            element = ElementClassRegistry::instance().create(tag);
        }
        if (!element) {
            getLogger().error("Failed to create element of type '{}'", tag);
            // The whole subtree goes, so that what follows stays in step with the structure.
            i = skipElement(document, i);
            if (open.empty())
                break;
            continue;
        }
        ++i;
        while (i < document.size() && document[i].kind != Kind::START_ELEMENT &&
               document[i].kind != Kind::END_ELEMENT) {
            const VUICommand& body = document[i];
            if (body.kind == Kind::SET_ELEMENT_NAME) {
                if (body.text)
                    element->setName(body.text);
                ++i;
            } else if (body.kind == Kind::START_ATTRIBUTE) {
                i += applyAttributes(element, document, i, nullptr);
            } else {
                getLogger().error("Unexpected command '{}' while processing UIElement body",
                                  vuiCommandName(body.kind));
                ++i;
            }
        }
        if (buildParts)
            buildParts(element);
        if (open.empty())
            root = element;
        else
            open.back()->addChild(element);
        open.push_back(element);
    }
    return i - start;
}

std::size_t VUIParser::applyAttributes(UIElement* element, const VUIDocument& document, std::size_t start,
                                       const Arguments* arguments) {
    std::size_t i = start;
    while (i < document.size() && document[i].kind == Kind::START_ATTRIBUTE) {
        const char* name = document[i].text;
        if (!name) {
            getLogger().error("Detected an attribute with empty name");
            while (i < document.size() && document[i].kind != Kind::END_ATTRIBUTE)
                ++i;
            if (i < document.size())
                ++i;
            continue;
        }
        MarkupValue value;
        i += readAttributeValue(document, i, value, arguments);
        if (!element)
            continue;
        if (value.hasModelBinding())
            element->applyMarkupAttribute(name, std::make_shared<MarkupValue>(std::move(value)));
        else
            element->applyAttributeText(name, value.toString());
    }
    return i - start;
}

std::size_t VUIParser::readAttributeValue(const VUIDocument& document, std::size_t index, MarkupValue& value,
                                          const Arguments* arguments) {
    std::size_t i = index + 1;
    bool inBinding = false;
    std::string columnIndex, columnName, role;
    for (; i < document.size() && document[i].kind != Kind::END_ATTRIBUTE; ++i) {
        const VUICommand& command = document[i];
        const char* text = command.text ? command.text : "";
        switch (command.kind) {
        case Kind::ADD_ATTRIBUTE_TEXT_VALUE:
            value.addText(text);
            break;
        case Kind::ADD_ATTRIBUTE_PLACEHOLDER_VALUE: {
            std::uint32_t number = 0;
            const char* digits = text[0] == '%' ? text + 1 : text;
            std::from_chars(digits, digits + std::char_traits<char>::length(digits), number);
            value.addPlaceholder(text, number);
            break;
        }
        case Kind::START_BINDING:
            inBinding = true;
            columnIndex.clear();
            columnName.clear();
            role.clear();
            break;
        case Kind::SET_BINDING_COL_INDEX:
            columnIndex = text;
            break;
        case Kind::SET_BINDING_COL_NAME:
            columnName = text;
            break;
        case Kind::SET_BINDING_ROLE:
            role = text;
            break;
        case Kind::SET_BINDING_COL_INDEX_PLACEHOLDER:
        case Kind::SET_BINDING_ROLE_PLACEHOLDER:
            getLogger().error("Unexpected command '{}' while processing binding. Temlated bindings are only "
                              "available when preprocessed",
                              vuiCommandName(command.kind));
            break;
        case Kind::END_BINDING:
            if (!inBinding)
                break;
            inBinding = false;
            if (!columnIndex.empty()) {
                std::uint32_t column = 0;
                const auto [end, error] =
                    std::from_chars(columnIndex.data(), columnIndex.data() + columnIndex.size(), column);
                // A column that is not a number (or too large) binds nothing.
                if (error != std::errc() || end == columnIndex.data()) {
                    getLogger().error("Ignored a binding with the column index '{}'", columnIndex);
                    break;
                }
                value.addBinding({}, role, column);
            } else {
                value.addBinding(columnName, role, -1);
            }
            break;
        default:
            getLogger().error("Unexpected command while processing attribute");
            break;
        }
    }
    if (arguments)
        value.substitute(*arguments);
    return (i < document.size() ? i + 1 : i) - index;
}

std::size_t VUIParser::buildRoots(UIElement* parent, const VUIDocument& document, std::size_t start,
                                  bool stopAtFailure, bool& allBuilt) {
    allBuilt = true;
    std::size_t i = start;
    while (true) {
        UIElement* root = nullptr;
        const std::size_t consumed = buildElements(document, i, root);
        if (consumed == 0)
            break;
        i += consumed;
        if (root) {
            parent->addChild(root);
        } else if (stopAtFailure) {
            allBuilt = false;
            break;
        }
    }
    return i - start;
}

bool VUIParser::buildFromText(UIElement* parent, std::string_view text) {
    if (!parent)
        return false;
    std::unique_ptr<VUIDocument> document = parseText(text, true);
    if (!document)
        return false;
    bool allBuilt = true;
    buildRoots(parent, *document, 0, false, allBuilt);
    return true;
}

bool VUIParser::buildFromFile(UIElement* parent, const std::string& path) {
    if (!parent)
        return false;
    const VUIDocument* document = loadFile(path);
    if (!document)
        return false;
    bool allBuilt = true;
    buildRoots(parent, *document, 0, true, allBuilt);
    return allBuilt;
}

UIElement* VUIParser::createFromText(std::string_view text) {
    std::unique_ptr<VUIDocument> document = parseText(text, true);
    if (!document)
        return nullptr;
    UIElement* root = nullptr;
    buildElements(*document, 0, root);
    return root;
}

bool VUIParser::applyAttributeText(UIElement* element, std::string_view text) {
    std::unique_ptr<VUIDocument> document = parseText(text, false);
    if (!document)
        return false;
    return applyAttributes(element, *document, 0, nullptr) > 0;
}

bool VUIParser::applyBundle(UIElement* element, std::string_view name, std::string_view argument) {
    const VUIDocument* bundle = element ? findBundle(name) : nullptr;
    if (!bundle)
        return false;
    if (m_bundleDepth >= maximumBundleDepth) {
        getLogger().error("Attribute bundle '{}' applies itself; stopped", name);
        return false;
    }
    const Arguments arguments{std::string(argument)};
    ++m_bundleDepth;
    const std::size_t consumed = applyAttributes(element, *bundle, 0, &arguments);
    --m_bundleDepth;
    return consumed > 0;
}

bool VUIParser::buildFromTemplate(UIElement* parent, const std::string& name, bool applyHeader) {
    const TemplateRecord* record = templateStore().findTemplate(name);
    if (!record || !parent)
        return false;
    Instance instance;
    prepareInstance(record, nullptr, 0, instance);
    bool allBuilt = true;
    if (instance.document)
        buildRoots(parent, *instance.document, instance.start, true, allBuilt);
    if (!allBuilt)
        return false;
    if (!applyHeader)
        return true;
    record = templateStore().findTemplate(name);
    if (!record || record->headerStart < 0)
        return false;
    return applyAttributes(parent, *record->document, static_cast<std::size_t>(record->headerStart),
                           nullptr) > 0;
}

UIElement* VUIParser::instantiate(const std::string& name, bool wrap) {
    if (wrap) {
        auto* element = new UIElement();
        if (!buildFromTemplate(element, name, true)) {
            delete element;
            return nullptr;
        }
        return element;
    }
    const TemplateRecord* record = templateStore().findTemplate(name);
    if (!record)
        return nullptr;
    Instance instance;
    prepareInstance(record, nullptr, 0, instance);
    UIElement* root = nullptr;
    if (instance.document)
        buildElements(*instance.document, instance.start, root);
    return root;
}

bool VUIParser::applyTemplateRootStyle(UIElement* element, const std::string& name) {
    const TemplateRecord* record = templateStore().findTemplate(name);
    if (!record || record->headerStart < 0 || !element)
        return false;
    return applyAttributes(element, *record->document, static_cast<std::size_t>(record->headerStart),
                           nullptr) > 0;
}

} // namespace F2
