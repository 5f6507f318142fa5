#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace F2 {

class MVDataSourceFactory;

// Where a font finds the characters it lacks: a primary factory (a system face of the font's weight) and
// factories named by locale ("th_TH", "zh_CN" ...) and "emoji". A factory names a font and opens its data;
// one that opens nothing makes a bitmap font.
struct FallbackSet {
    std::shared_ptr<MVDataSourceFactory> primary;
    std::unordered_map<std::string, std::shared_ptr<MVDataSourceFactory>> named;
};

// Font weights of the fallback configuration.
enum FallbackWeight : std::int32_t { FallbackNormal = 0, FallbackThin = 1, FallbackBold = 2 };

// The application core fills fallback sets (it knows the system's faces); it installs its filler while it
// lives. Without one the sets stay empty.
using FallbackFontsFiller = std::function<void(std::int32_t weight, FallbackSet& set)>;
void setFallbackFontsFiller(FallbackFontsFiller filler);
void fillFallbackFonts(std::int32_t weight, FallbackSet& set);

// The faces this program ships in its pack in the system's place: DejaVu Sans (bold for the bold weight) as
// the primary, the Noto faces for Thai, Devanagari, Bengali and Arabic (every weight), WenQuanYi Micro Hei
// for Chinese and Korean, and the emoji bitmap font for the normal weight.
void fillFallbackFontsFromPack(std::int32_t weight, FallbackSet& set);

} // namespace F2
