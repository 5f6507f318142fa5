// Laying out a 10,000-glyph paragraph (shaping included) beside HarfBuzz shaping the same text with the same
// face, in the same run.
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/images/testing/HeadlessDevice.h"
#include "engine/renderer/text/FontFace.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/renderer/text/testing/FontEnvironment.h"
#include "engine/text/UString.h"

#include <benchmark/benchmark.h>
#include <hb-ft.h>
#include <hb.h>
#include <memory>
#include <string>

namespace F2 {
namespace {

constexpr std::size_t kGlyphs = 10000;

struct Setup {
    renderer::testing::HeadlessDevice gpu;
    renderer::testing::FontEnvironment fonts;
    Setup() {
        renderer::api::IDevice* device = gpu.device();
        MVRenderer::setDeviceSource([device] { return device; });
    }
};

Setup& setup() {
    static Setup* s = new Setup();
    return *s;
}

std::u32string paragraph(const std::u32string& sentence) {
    std::u32string text;
    while (text.size() < kGlyphs)
        text += sentence;
    text.resize(kGlyphs);
    return text;
}

// Sentences repeated to the paragraph's length.
constexpr const char32_t* kLatin = U"The quick brown fox jumps over the lazy dog, 1234567890. ";
// Thai words separated by spaces, as interface texts have them.
constexpr const char32_t* kThai = U"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 \u0E07\u0E48\u0E32\u0E22 "
                                  U"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35 ";
// Right to left: every line is reordered after shaping.
constexpr const char32_t* kArabic =
    U"\u0627\u0644\u0644\u063A\u0629 \u0627\u0644\u0639\u0631\u0628\u064A\u0629 "
    U"\u0633\u0647\u0644\u0629 \u0645\u0631\u062D\u0628\u0627 ";
// Conjuncts and vowel signs: the font with the most shaping lookups.
constexpr const char32_t* kDevanagari = U"\u0939\u093F\u0928\u094D\u0926\u0940 \u092D\u093E\u0937\u093E "
                                        U"\u0938\u0930\u0932 \u0928\u092E\u0938\u094D\u0924\u0947 ";

std::unique_ptr<TextLayout> makeLayout(const std::u32string& text) {
    if (!setup().gpu.device())
        return nullptr;
    auto layout = std::make_unique<TextLayout>();
    layout->setFontSize(-16.0f);
    layout->setMultiLine(true);
    layout->setWordWrap(true);
    layout->setSize(600, 100000);
    layout->setText(UString::fromUtf32(text));
    layout->update();
    return layout;
}

void layoutParagraph(benchmark::State& state, const char32_t* sentence) {
    const std::u32string text = paragraph(sentence);
    auto layout = makeLayout(text);
    if (!layout) {
        state.SkipWithError("no OpenGL 3.3 context here");
        return;
    }
    for (auto _ : state) {
        layout->markDirty(TextLayout::DirtyText | TextLayout::FromMetrics);
        layout->update();
        benchmark::DoNotOptimize(layout->lines.lineList.data());
    }
    state.counters["glyphs"] = static_cast<double>(layout->lines.glyphs.size());
    state.counters["lines"] = static_cast<double>(layout->lines.lineList.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// HarfBuzz alone: the face the layout's text is drawn from, one buffer, the whole paragraph per shaping.
void hbShapeParagraph(benchmark::State& state, const char32_t* sentence, const char* faceName) {
    const std::u32string text = paragraph(sentence);
    if (!setup().gpu.device()) {
        state.SkipWithError("no OpenGL 3.3 context here");
        return;
    }
    auto font = MVRenderer::instance()->createFont(faceName, MVFont::openFontData(faceName), 62.0f);
    hb_font_t* hbFont = hb_ft_font_create(const_cast<FontFace*>(font->face())->face(), nullptr);
    hb_buffer_t* buffer = hb_buffer_create();
    unsigned int glyphs = 0;
    for (auto _ : state) {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                            static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(hbFont, buffer, nullptr, 0);
        glyphs = hb_buffer_get_length(buffer);
        benchmark::DoNotOptimize(hb_buffer_get_glyph_infos(buffer, nullptr));
    }
    state.counters["glyphs"] = glyphs;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    hb_buffer_destroy(buffer);
    hb_font_destroy(hbFont);
}

BENCHMARK_CAPTURE(layoutParagraph, Latin, kLatin)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(hbShapeParagraph, Latin, kLatin, "default")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(layoutParagraph, Thai, kThai)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(hbShapeParagraph, Thai, kThai, "NotoSansThai-Regular")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(layoutParagraph, Arabic, kArabic)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(hbShapeParagraph, Arabic, kArabic, "NotoSansArabic-Regular")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(layoutParagraph, Devanagari, kDevanagari)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(hbShapeParagraph, Devanagari, kDevanagari, "NotoSansDevanagari-Regular")
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace F2
