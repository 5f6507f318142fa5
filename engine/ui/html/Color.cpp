#include "engine/ui/html/Color.h"

#include "engine/base/Logger.h"

namespace F2::html {

void Color::set(F2::Color rgba) {
    m_value = m_declared = rgba;
    m_mode = Mode::Own;
}

void Color::parse(std::string_view text) {
    if (text == "inherit") {
        m_mode = Mode::Inherit;
        return;
    }
    bool recognised = false;
    const F2::Color color = parseColorString(text, &recognised);
    if (recognised)
        set(color);
}

void Color::resolve(F2::Color parentValue) {
    switch (m_mode) {
    case Mode::Own:
        m_value = m_declared;
        break;
    case Mode::Inherit:
        m_value = parentValue;
        break;
    default:
        getLogger().error("Unhandled color type!");
        m_value = m_declared;
        break;
    }
}

} // namespace F2::html
