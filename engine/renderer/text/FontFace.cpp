#include "engine/renderer/text/FontFace.h"

#include "engine/base/Logger.h"
#include "engine/io/MVDataSource.h"

#include <limits>
#include <mutex>

namespace F2 {
namespace {

struct Library {
    FT_Library handle = nullptr;
    Library() {
        if (FT_Init_FreeType(&handle) != 0)
            handle = nullptr;
    }
    ~Library() {
        if (handle)
            FT_Done_FreeType(handle);
    }
};

} // namespace

FT_Library FontFace::library() {
    static Library library;
    return library.handle;
}

std::shared_ptr<FontFace> FontFace::create(std::shared_ptr<MVDataSource> data) {
    if (!data || !library())
        return nullptr;
    std::shared_ptr<FontFace> face(new FontFace());
    face->m_data = std::move(data);
    face->m_stream.base = nullptr;
    // The source's own size lets FreeType check table offsets against the end of the data.
    const std::int64_t size = face->m_data->size();
    face->m_stream.size = size > 0 && size < std::numeric_limits<std::uint32_t>::max()
                              ? static_cast<unsigned long>(size)
                              : std::numeric_limits<std::uint32_t>::max();
    face->m_stream.pos = 0;
    face->m_stream.descriptor.pointer = face->m_data.get();
    face->m_stream.read = &FontFace::readStream;
    face->m_stream.close = &FontFace::closeStream;
    face->m_openArgs.flags = FT_OPEN_STREAM;
    face->m_openArgs.stream = &face->m_stream;
    if (FT_Open_Face(library(), &face->m_openArgs, 0, &face->m_face) != 0) {
        face->m_face = nullptr;
        getLogger().error("Failed to create FreeType face");
        return nullptr;
    }
    face->m_referenceGlyph = FT_Get_Char_Index(face->m_face, 0x20);
    return face;
}

FontFace::~FontFace() {
    if (m_face)
        FT_Done_Face(m_face);
    m_data.reset();
}

unsigned long FontFace::readStream(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                                   unsigned long count) {
    auto* source = static_cast<MVDataSource*>(stream->descriptor.pointer);
    const auto position = static_cast<std::int64_t>(offset);
    if (count == 0)
        return source->setPosition(position) && source->applyPosition() ? 0 : 1;
    // FreeType also reads at offsets it did not seek to first.
    if (source->position() != position && !(source->setPosition(position) && source->applyPosition()))
        return 0;
    const std::int64_t read = source->read(buffer, static_cast<std::int64_t>(count));
    return read > 0 ? static_cast<unsigned long>(read) : 0;
}

void FontFace::closeStream(FT_Stream stream) {
    if (auto* source = static_cast<MVDataSource*>(stream->descriptor.pointer))
        source->close();
}

bool FontFace::setPixelSize(std::uint32_t pixels) {
    if (pixels == m_currentPixelSize)
        return true;
    if (FT_Set_Pixel_Sizes(m_face, 0, pixels) != 0)
        return false;
    m_currentPixelSize = pixels;
    return true;
}

std::uint32_t FontFace::glyphCount() const {
    return m_face ? static_cast<std::uint32_t>(m_face->num_glyphs) : 0;
}

std::uint32_t FontFace::glyphIndexOf(std::uint32_t codePoint) const {
    const auto found = m_overrides.find(codePoint);
    if (found != m_overrides.end())
        return found->second;
    return FT_Get_Char_Index(m_face, codePoint);
}

const HintDeltas* FontFace::findHintDeltas(std::uint32_t pixelSize, std::uint32_t glyphIndex) const {
    const HintDeltaTable* table = m_hintDeltas.find(pixelSize);
    return table ? table->find(glyphIndex) : nullptr;
}

void FontFace::storeHintDeltas(std::uint32_t pixelSize, std::uint32_t glyphIndex, HintDeltas deltas) {
    HintDeltaTable& table = m_hintDeltas.findOrInsert(pixelSize);
    HintDeltas* stored = table.find(glyphIndex);
    if (stored && stored->lsbDelta == deltas.lsbDelta && stored->rsbDelta == deltas.rsbDelta)
        return;
    (stored ? *stored : table.insert(glyphIndex)) = deltas;
    ++m_hintDeltaRevision;
}

void FontFace::clearHintDeltas() {
    m_hintDeltas.clear();
    ++m_hintDeltaRevision;
}

} // namespace F2
