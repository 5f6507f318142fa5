#pragma once

#include <string>
#include <string_view>

namespace F2 {

// The keyword tables of markup values. Unknown words give 0.
int parseAlignment(std::string_view value);
// "fixed", "center", ... for 0-7; empty otherwise.
std::string alignmentName(int alignment);
int parseContentAlign(std::string_view value);
std::string contentAlignName(int align);
// Size keywords; "stretch" is never produced here (it comes with a factor).
int parseSizeMode(std::string_view value);
std::string sizeModeName(int mode);

// The margin list: one number for all sides, two ("a,b": left and right a, top and bottom b) or four (left,
// top, right, bottom); any other count is logged and gives zeros.
struct MarginList {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};
MarginList parseMarginList(std::string_view value);
// "{},{},{},{}" in the order left, top, right, bottom.
std::string marginListText(float left, float top, float right, float bottom);

} // namespace F2
