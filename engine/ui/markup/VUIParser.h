#pragma once

#include "engine/ui/markup/VUIParseResult.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace F2 {

class MarkupValue;
class ParseArena;
class TemplateStore;
class UIElement;
struct TemplateRecord;

// Reads layout documents into command lists and runs them to build element trees. The document side
// (parsing, the file cache, attribute bundles, templates and their expansion) is defined here; the side
// that creates elements and applies attributes (buildElements, applyAttributes and the entry points that
// build) is defined in engine/ui/builder, which owns the one instance. Main thread only.
class VUIParser {
public:
    using Creator = std::function<UIElement*()>;
    // A control: its creator and the template-building step run once after its own attributes.
    struct ControlFactory {
        Creator create;
        void (*buildParts)(UIElement*) = nullptr;
    };
    // Template arguments; an argument written as nothing is absent.
    using Arguments = std::vector<std::optional<std::string>>;
    // A template body ready to build: the arguments, the document and the index to start at.
    struct Instance {
        Arguments arguments;
        const VUIDocument* document = nullptr;
        std::size_t start = 0;
        // Set when the body is a copy made for this instance.
        std::unique_ptr<VUIDocument> owned;
    };
    // Template expansion gives up at this depth ("Template '{}' expands into itself").
    static constexpr int maximumExpansionDepth = 32;
    // A bundle applying bundles gives up at this depth.
    static constexpr int maximumBundleDepth = 16;

    // Parses UTF-8 layout text (not necessarily NUL-terminated) with the layout grammar. Nodes, texts, the
    // scanner's buffers and the parser's stack come from the arena, which is torn down before returning;
    // the command list owns its texts. A null text or a length of 0 gives kind 0 without an error. The first
    // error ends the parse with one of the messages "Unexpected symbol '{}' at ({},{}).",
    // "Unexpected token '{}' at ({},{}). Stack: {}" and "Parser stack overflow at ({1},{2}), consuming
    // '{0}'.", the position being the one after the offending token.
    static VUIParseResult parseDocument(ParseArena& arena, const char* text, std::size_t length);

    VUIParser();
    ~VUIParser();
    VUIParser(const VUIParser&) = delete;
    VUIParser& operator=(const VUIParser&) = delete;

    // --- Documents
    // A root elements list (rootElements) or an attributes list, with its instantiations expanded; none for
    // an empty text, a parse error (logged critical) or another kind ("Unexpected VUI type: ...").
    std::unique_ptr<VUIDocument> parseText(std::string_view text, bool rootElements);
    // The cached document of a file of the resource pack, read and expanded on first use; null when the
    // pack lacks the path (quietly) or the file is empty, does not parse or is not a root elements list
    // ("Failed to parse '{}'"). Failed paths are tried again next time.
    const VUIDocument* loadFile(const std::string& path);
    // Parses an attributes list and keeps it under the name, replacing an earlier one; false when it does
    // not parse.
    bool registerAttributeBundle(const std::string& name, std::string_view text);
    const VUIDocument* findBundle(std::string_view name) const;
    // The template store, created on first use.
    TemplateStore& templateStore();
    std::size_t cachedFileCount() const { return m_documents.size(); }

    // --- Templates
    // A new document: the commands from `start` with every instantiation replaced by its template's body.
    std::unique_ptr<VUIDocument> expandInstantiations(const VUIDocument& document, std::size_t start);
    // Finds the template of the instantiation at `index` and prepares it; the commands consumed.
    std::size_t expandInstance(const VUIDocument& document, std::size_t index, Instance& instance);
    // Gathers the arguments, attributes and children of an instantiation (`document` at the index after its
    // START_TEMPLATE_INSTANTIATION, or none) and prepares the template's body with them; the commands
    // scanned. A null record prepares nothing.
    std::size_t prepareInstance(const TemplateRecord* record, const VUIDocument* document, std::size_t index,
                                Instance& instance);

    // --- Building (engine/ui/builder)
    bool buildFromText(UIElement* parent, std::string_view text);
    bool buildFromFile(UIElement* parent, const std::string& path);
    bool buildFromTemplate(UIElement* parent, const std::string& name, bool applyHeader);
    UIElement* createFromText(std::string_view text);
    bool applyAttributeText(UIElement* element, std::string_view text);
    bool applyBundle(UIElement* element, std::string_view name, std::string_view argument);
    bool applyTemplateRootStyle(UIElement* element, const std::string& name);
    UIElement* instantiate(const std::string& name, bool wrap);
    // Enter an absent tag; false when the tag was there (the first registration stays).
    bool registerElement(const std::string& tag, Creator creator);
    bool registerElementFactory(const std::string& tag, ControlFactory factory);
    bool hasTag(std::string_view tag) const;
    // One element subtree from the START_ELEMENT at `start`; the commands consumed (0 when there is none).
    std::size_t buildElements(const VUIDocument& document, std::size_t start, UIElement*& element);
    std::size_t applyAttributes(UIElement* element, const VUIDocument& document, std::size_t start,
                                const Arguments* arguments);
    std::size_t readAttributeValue(const VUIDocument& document, std::size_t index, MarkupValue& value,
                                   const Arguments* arguments);

private:
    std::unique_ptr<VUIDocument> expand(const VUIDocument& document, std::size_t start, int depth);
    std::size_t prepare(const TemplateRecord* record, const VUIDocument* document, std::size_t index,
                        Instance& instance, int depth);
    std::size_t expandOne(const VUIDocument& document, std::size_t index, Instance& instance, int depth);
    std::size_t buildRoots(UIElement* parent, const VUIDocument& document, std::size_t start,
                           bool stopAtFailure, bool& allBuilt);

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const;
    };
    template <class T> using Map = std::unordered_map<std::string, T, Hash, std::equal_to<>>;

    std::unique_ptr<TemplateStore> m_templates;
    Map<std::unique_ptr<VUIDocument>> m_documents;
    Map<std::unique_ptr<VUIDocument>> m_bundles;
    Map<Creator> m_creators;
    Map<ControlFactory> m_factories;
    int m_bundleDepth = 0;
};

} // namespace F2
