#pragma once

#include <fmt/format.h>
#include <string>

namespace F2::ui::styles::testing {

inline constexpr int benchRuleCount = 2000;

// A sheet shaped like the pack's: variables, class rules with state variants, descendant and child chains,
// included rules, functions and a media block, 2,000 rules in all.
inline const std::string& benchSheetText() {
    static const std::string text = [] {
        std::string sheet = ":root {";
        for (int i = 0; i < 100; ++i)
            sheet += fmt::format(" surface_{}_default: #{:06x};", i, i * 2654435 % 0xffffff);
        sheet += " }\n";
        int rules = 1;
        for (int i = 0; rules < benchRuleCount; ++i) {
            switch (i % 8) {
            case 0:
                sheet += fmt::format(".btn_{} {{ bg: 'btn_hollow 9patch:16,16,16,16 scale:2x'; alpha: 1.0; "
                                     "color: var(surface_{}_default); margin: 3,0,3,0; }}\n",
                                     i, i % 100);
                break;
            case 1:
                sheet += fmt::format(".btn_{}:hover {{ alpha: 0.7; cursor: pointer; }}\n", i - 1);
                break;
            case 2:
                sheet += fmt::format(".panel_{} button:disabled + panel > .icon_{} {{ alpha: 0.5; "
                                     "transition: alpha 20ms, angle 50ms; }}\n",
                                     i, i);
                break;
            case 3:
                sheet += fmt::format("ViewItemsTree > view_tree_row:nth-child(2n+1).row_{} {{ "
                                     "bg: linear-gradient(to bottom, #ff0000ff, #000000ff); }}\n",
                                     i);
                break;
            case 4:
                sheet += fmt::format(".composite_{} {{ includeRule: '.btn_{}'; fontScale: -13; "
                                     "expanded: cat(var(surface_{}_default), '0C'); }}\n",
                                     i, i - 4, i % 100);
                break;
            case 5:
                sheet += fmt::format("@media (theme: white) {{ .btn_{} {{ alpha: 0.9; }} }}\n", i - 5);
                break;
            case 6:
                sheet += fmt::format("#name_{}:focus, .alias_{} {{ w: fill; h: 64; x: center; }}\n", i, i);
                ++rules;
                break;
            case 7:
                sheet += fmt::format(
                    "panel.tagged_{} {{ selected_outline: pen(rgba(255, 255, 255, 0.5), 2px); }}\n", i);
                break;
            }
            ++rules;
        }
        return sheet;
    }();
    return text;
}

} // namespace F2::ui::styles::testing
