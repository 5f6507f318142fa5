#include "engine/ui/styles/DeclarationList.h"

namespace F2::ui::styles {

void DeclarationList::add(const std::string& name, std::string value) {
    if (find(name))
        return;
    m_pairs.emplace_back(name, std::move(value));
    if (name == "alpha")
        m_hasAlpha = true;
}

void DeclarationList::clear() {
    m_pairs.clear();
    m_hasAlpha = false;
}

const std::string* DeclarationList::find(const std::string& name) const {
    for (const auto& [key, value] : m_pairs) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

} // namespace F2::ui::styles
