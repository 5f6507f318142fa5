#pragma once

#include "engine/ui/markup/VUIDocument.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace F2 {

namespace json {
class JsonValue;
}

// Where a template sits in its loaded document.
struct TemplateRecord {
    const VUIDocument* document = nullptr;
    std::size_t bodyStart = 0;
    // The last ADD_PARAMS_PLACEHOLDER / ADD_CONTENT_PLACEHOLDER, -1 when none.
    std::int64_t paramsPosition = -1;
    std::int64_t contentPosition = -1;
    // The first header attribute, -1 when the template has none.
    std::int64_t headerStart = -1;
    bool hasInstantiations = false;
};

// Finds and loads layout templates: the collections and single-file templates listed in
// "layouts/templates_list.json", and single-file templates looked up by name on first use. Every file is
// loaded once and kept. Main thread only.
class TemplateStore {
public:
    static constexpr const char* listPath = "layouts/templates_list.json";

    // Reads the templates list through the resource manager and loads what it lists.
    TemplateStore();
    TemplateStore(const TemplateStore&) = delete;
    TemplateStore& operator=(const TemplateStore&) = delete;

    // The template, loading "layout_template_<name>.vui", "layouts/layout_template_<name>.vui" or
    // "layouts/templates/<name>.vui" when it is not known yet; null when none has it.
    const TemplateRecord* findTemplate(const std::string& name);
    // Registers every #template of a file (the first definition of a name wins); false when the file
    // does not load.
    bool loadCollection(const std::string& path);
    // Registers a whole file as one template named after the file; false when it does not load.
    bool loadTemplateFile(const std::string& path);
    // Reads and parses a file once; null when it was loaded before or cannot be used (logged).
    const VUIDocument* loadDocument(const std::string& path);

    // "layout_template_textbutton.vui" -> "textbutton", "layouts/templates/main_menu_item.vui" ->
    // "main_menu_item".
    static std::string templateNameOf(const std::string& path);
    std::size_t templateCount() const { return m_templates.size(); }

private:
    std::deque<std::unique_ptr<VUIDocument>> m_documents;
    std::unordered_set<std::string> m_loadedPaths;
    std::unordered_map<std::string, TemplateRecord> m_templates;
};

// Binds the templates list: "collections" and "templates", each absent, null or an array of strings.
// False with the first error ("Object is expected", "Attribute has incompatible type: <member>").
bool readTemplatesList(const json::JsonValue& value, std::vector<std::string>& collections,
                       std::vector<std::string>& templates, std::string* error = nullptr);

} // namespace F2
