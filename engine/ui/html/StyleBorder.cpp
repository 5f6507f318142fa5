#include "engine/ui/html/StyleBorder.h"

namespace F2::html {

StyleBorder::StyleBorder() {
    for (auto& color : m_colors)
        color = std::make_shared<F2::Color>();
}

} // namespace F2::html
