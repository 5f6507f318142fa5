#pragma once

#include "engine/ui/styles/testing/StylePackContext.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace F2::test {

// The pack's style sheets, themes, layouts and attribute bundles as shipped (resources/ of the checkout),
// with extra files of a test, registered as the process's resources while it lives.
class ShippedStylePack : public ui::styles::testing::StylePackContext {
public:
    explicit ShippedStylePack(const std::map<std::string, std::string>& extra = {})
        : StylePackContext(files(extra)) {}

    static std::map<std::string, std::string> files(const std::map<std::string, std::string>& extra) {
        namespace fs = std::filesystem;
        const fs::path resources = fs::path(ZR_SOURCE_DIR) / "resources";
        std::map<std::string, std::string> all;
        for (const char* folder : {"styles", "layouts"}) {
            for (const auto& entry : fs::recursive_directory_iterator(resources / folder)) {
                if (entry.is_regular_file())
                    all[fs::relative(entry.path(), resources).generic_string()] = read(entry.path());
            }
        }
        all["layout_styles.vui"] = read(resources / "layout_styles.vui");
        for (const auto& [name, text] : extra)
            all[name] = text;
        return all;
    }

private:
    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

} // namespace F2::test
