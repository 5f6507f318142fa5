#include "engine/ui/html/LayoutRegistry.h"

#include <algorithm>

namespace F2::html {

LayoutRegistry& LayoutRegistry::instance() {
    static LayoutRegistry registry;
    return registry;
}

void LayoutRegistry::add(const std::shared_ptr<Layout>& layout) {
    if (layout && std::find(m_layouts.begin(), m_layouts.end(), layout) == m_layouts.end())
        m_layouts.push_back(layout);
}

} // namespace F2::html
