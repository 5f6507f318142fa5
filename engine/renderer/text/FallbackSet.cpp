#include "engine/renderer/text/FallbackSet.h"

#include "engine/base/AppContext.h"
#include "engine/io/MVDataSource.h"
#include "engine/io/MVDataSourceFactory.h"
#include "engine/io/ResourceManager.h"
#include "engine/renderer/text/MVRasterFont.h"

#include <utility>

namespace F2 {
namespace {

FallbackFontsFiller& installedFiller() {
    static FallbackFontsFiller filler;
    return filler;
}

// A face of the resource pack, named after its entry.
class PackFontFactory : public MVDataSourceFactory {
public:
    explicit PackFontFactory(std::string entry)
        : m_entry(std::move(entry)) {}
    const std::string& name() const override { return m_entry; }
    std::shared_ptr<MVDataSource> create() override {
        ResourceManager* resources = AppContext::resources();
        return resources ? resources->open(m_entry) : nullptr;
    }

private:
    std::string m_entry;
};

} // namespace

void setFallbackFontsFiller(FallbackFontsFiller filler) {
    installedFiller() = std::move(filler);
}

void fillFallbackFonts(std::int32_t weight, FallbackSet& set) {
    if (installedFiller())
        installedFiller()(weight, set);
}

void fillFallbackFontsFromPack(std::int32_t weight, FallbackSet& set) {
    const bool bold = weight == FallbackBold;
    set.primary =
        std::make_shared<PackFontFactory>(bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf");
    const auto cjk = std::make_shared<PackFontFactory>("fonts/wqy-microhei.ttc");
    set.named["ko_KO"] = cjk;
    set.named["zh_CN"] = cjk;
    const char* suffix = bold ? "-Bold.ttf" : "-Regular.ttf";
    set.named["th_TH"] = std::make_shared<PackFontFactory>(std::string("NotoSansThai") + suffix);
    set.named["hi_IN"] = std::make_shared<PackFontFactory>(std::string("NotoSansDevanagari") + suffix);
    set.named["bn_BD"] = std::make_shared<PackFontFactory>(std::string("NotoSansBengali") + suffix);
    // The normal weight gets Arabic too: the face standing in for the system's (DejaVu Sans) lacks the start
    // of the Arabic block, so without it Arabic runs of the default font would find no shaping font.
    set.named["ar_KW"] =
        std::make_shared<PackFontFactory>(bold ? "NotoSansArabic-Bold.ttf" : "NotoSansArabic-Regular.ttf");
    if (weight == FallbackNormal)
        set.named["emoji"] = std::make_shared<MVRasterFontFactory>("emoji");
}

} // namespace F2
