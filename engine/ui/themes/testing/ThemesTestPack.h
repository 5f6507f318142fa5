#pragma once

#include "engine/base/AppContext.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/styles/CssValueParser.h"
#include "engine/ui/themes/testing/ShippedStylePack.h"

namespace F2::test {

// The shipped pack with the sheets the themes tests name, made once for the test program and made the
// process's resources again by every fixture (a test with a pack of its own clears it when it ends).
inline ShippedStylePack& themesTestPack() {
    static ShippedStylePack* pack = new ShippedStylePack({
        {"test/deposit.css", ".status_text { alpha: 0.3; fontScale: 0.3; }"},
        {"test/plot.css", ".status_text { alpha: 0.2; }"},
        {"test/cascade.css",
         ":root { chain_a: var(chain_b); chain_b: 5; }\n"
         ".o1 { alpha: 0.5; }\n.o1 { alpha: 0.7; }\n"
         "panel.o2 { alpha: 0.5; }\n.o2 { alpha: 0.7; }\n"
         ".inc_base { color: #ff0000; }\n"
         ".inc_after { includeRule: '.inc_base'; color: #00ff00; }\n"
         ".inc_before { color: #00ff00; includeRule: '.inc_base'; }\n"
         "@media (theme: white) { .themed { alpha: 0.4; } .inc_white { fontScale: 0.9; } }\n"
         ".inc_media { includeRule: '.inc_white'; }\n"
         ".alpha_color { alpha: 0.3; color: #11223344; }\n"
         ".color_only { color: #11223344; }\n"
         ".to_btn_icon { class: btn_icon; }\n"
         ".chain { fontScale: var(chain_a); }\n"
         ".label_override { alpha: 0.9; }\n"
         ".sib + .sib_target { alpha: 0.25; }\n"
         ".empty_fn { tooltipText: f(); }\n"},
    });
    return *pack;
}

inline void useThemesTestPack() {
    ui::styles::installCssValueParser();
    // The builder installs the element's attribute-text hooks when it is made, as the program makes it.
    UIBuilder::instance();
    AppContext::setCurrent(&themesTestPack());
}

} // namespace F2::test
