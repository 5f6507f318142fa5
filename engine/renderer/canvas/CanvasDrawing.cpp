#include "engine/base/Logger.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/BlitTextureCommand.h"
#include "engine/renderer/canvas/BlitYUVFrameCommand.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/DrawNinePatchCommand.h"
#include "engine/renderer/canvas/DrawQuadWithoutTextureCommand.h"
#include "engine/renderer/canvas/DrawQuadsStreamCommand.h"
#include "engine/renderer/canvas/DrawScaledSpriteCommand.h"
#include "engine/renderer/canvas/DrawTiledSpriteCommand.h"
#include "engine/renderer/images/Sprite.h"
#include "engine/renderer/text/FontManager.h"
#include "engine/renderer/text/MVFont.h"

#include <utf8.h>

namespace F2::renderer {

using namespace canvas;
using namespace canvas::commands;

namespace {

constexpr const char* kNoFontManager = "FontManager instance is not set on this instance of Canvas";

// Decodes UTF-8; a malformed sequence becomes U+FFFD and decoding goes on after its first byte.
template <class Fn> void forEachCodePoint(std::string_view text, Fn&& fn) {
    const char* it = text.data();
    const char* end = text.data() + text.size();
    while (it < end) {
        std::uint32_t c = 0xFFFD;
        try {
            c = utf8::next(it, end);
        } catch (const utf8::exception&) {
            ++it;
        }
        fn(c);
    }
}

// A sprite still loading is filled in place when its image arrives.
void noteLoading(Canvas& canvas, const Sprite& sprite) {
    if (sprite.flags & Sprite::Loading)
        canvas.markUntracked();
}

} // namespace

void Canvas::fillRect(const RectF& rect) {
    pushState();
    const auto* blended = state().brush.paint.get<BlendPaint>();
    state().blendIndex = blended && blended->blendIndex != 255 ? blended->blendIndex : m_blendPasses[Fill];
    addCommand(m_arena.make<DrawQuadWithoutTextureCommand<V2T1C>>(*this, rect));
    popState();
}

void Canvas::drawSprite(const Sprite& sprite, const RectF& rect) {
    noteLoading(*this, sprite);
    const std::uint32_t repeat = sprite.flags & (Sprite::TileX | Sprite::TileY);
    if (repeat == (Sprite::TileX | Sprite::TileY))
        addCommand(m_arena.make<DrawTiledSpriteCommand<V2T1C>>(*this, m_arena, sprite, nullptr, rect, 6));
    else if (repeat == Sprite::TileX)
        addCommand(m_arena.make<DrawTiledSpriteCommand<V2T1C>>(*this, m_arena, sprite, nullptr, rect, 4));
    else if (repeat == Sprite::TileY)
        addCommand(m_arena.make<DrawTiledSpriteCommand<V2T1C>>(*this, m_arena, sprite, nullptr, rect, 5));
    else if (sprite.flags & Sprite::NinePatch)
        drawNinePatch(sprite, rect, sprite.margins);
    else
        drawSpriteMode(sprite, rect, 0);
}

void Canvas::drawSpriteMode(const Sprite& sprite, const RectF& rect, int mode) {
    noteLoading(*this, sprite);
    if (mode >= 0 && mode <= 3)
        addCommand(m_arena.make<DrawScaledSpriteCommand<V2T1C>>(*this, sprite, nullptr, rect, mode));
    else if (mode >= 4 && mode <= 6)
        addCommand(m_arena.make<DrawTiledSpriteCommand<V2T1C>>(*this, m_arena, sprite, nullptr, rect, mode));
    else if (mode == 7)
        drawNinePatch(sprite, rect, sprite.margins);
}

void Canvas::drawNinePatch(const Sprite& sprite, const RectF& rect, const std::int16_t (&insets)[4]) {
    noteLoading(*this, sprite);
    addCommand(m_arena.make<DrawNinePatchCommand<V2T1C>>(*this, m_arena, sprite, nullptr, rect, insets));
}

void Canvas::drawMaskedSprite(const Sprite& sprite, const Sprite& mask, const RectF& rect, int mode) {
    noteLoading(*this, sprite);
    noteLoading(*this, mask);
    if (mode >= 0 && mode <= 3)
        addCommand(m_arena.make<DrawScaledSpriteCommand<V2T2C>>(*this, sprite, &mask, rect, mode));
    else if (mode >= 4 && mode <= 6)
        addCommand(m_arena.make<DrawTiledSpriteCommand<V2T2C>>(*this, m_arena, sprite, &mask, rect, mode));
    else if (mode == 7)
        addCommand(
            m_arena.make<DrawNinePatchCommand<V2T2C>>(*this, m_arena, sprite, &mask, rect, sprite.margins));
}

void Canvas::drawTexture(api::ITexture2D* texture, const RectF& rect, const TexCoords& source) {
    if (!texture)
        return;
    addCommand(m_arena.make<BlitTextureCommand<V2T1C>>(*this, texture, rect, source));
}

void Canvas::drawLayer(const Layer* layer, const RectF& rect) {
    // A layer that received nothing, or whose target is gone, shows nothing.
    if (!layer || layer->empty || layer->targetIndex == 255 || !layer->texture)
        return;
    addCommand(m_arena.make<BlitTextureCommand<V2T1C>>(*this, state().blendIndex, *layer, rect));
}

void Canvas::drawYUVFrame(api::ITexture2D* y, api::ITexture2D* u, api::ITexture2D* v, const RectF& rect,
                          int fitMode) {
    // Video frames follow their own clock.
    markUntracked();
    auto* command = m_arena.make<BlitYUVFrameCommand<V2T1C>>(*this, y, u, v, rect, fitMode);
    if (!command)
        return;
    command->effectIndex = m_yuvPass;
    addCommand(command);
}

QuadStreamHandle Canvas::acquireQuadStream(std::size_t quads) {
    return m_quadStreams->acquire(quads);
}

void Canvas::emitGlyphRun(api::IImage* texture, const QuadStream& stream, bool layoutRun) {
    const bool coverage = texture ? texture->getFormat() == api::PixelFormat::R8 : layoutRun;
    if (coverage) {
        state().blendIndex = m_blendPasses[Text];
        addCommand(m_arena.make<DrawQuadsStreamCommand<V2T1C>>(*this, m_arena, stream, texture));
        return;
    }
    // Colour glyphs (emoji) are drawn as they are.
    Brush saved = state().brush;
    state().brush.setColor(0xFFFFFFFFu);
    state().blendIndex = m_blendPasses[Multiplicative];
    addCommand(m_arena.make<DrawQuadsStreamCommand<V2T1C>>(*this, m_arena, stream, texture));
    state().brush = std::move(saved);
}

void Canvas::drawGlyphRun(api::IImage* texture, const QuadStream& stream) {
    pushState();
    emitGlyphRun(texture, stream, true);
    popState();
}

PointF Canvas::drawText(std::string_view text, PointF p, float size, const std::string& fontName) {
    if (!m_fontManager) {
        getLogger().error(kNoFontManager);
        return p;
    }
    const std::shared_ptr<MVFont> font = m_fontManager->getFont(fontName, 64.0f);
    if (!font) {
        getLogger().error("Failed to load font '{}'", fontName);
        return p;
    }
    pushState();
    std::size_t total = 0;
    forEachCodePoint(text, [&](std::uint32_t) { ++total; });
    QuadStreamHandle stream = acquireQuadStream(total);
    const std::uint32_t pixels = font->pixelSize(size);
    const float y = p.y + font->metrics(pixels).ascent;
    float x = p.x;
    api::IImage* runTexture = nullptr;
    std::size_t done = 0;
    std::uint32_t previous = 0;
    bool hasPrevious = false;
    forEachCodePoint(text, [&](std::uint32_t c) {
        const CachedGlyph& glyph = font->glyph(c, pixels);
        if (hasPrevious)
            x += font->kerning(previous, c, -static_cast<float>(pixels));
        if (glyph.texture) {
            if (glyph.texture != runTexture && !stream->quads.empty()) {
                emitGlyphRun(runTexture, *stream, false);
                stream = acquireQuadStream(total - done);
            }
            runTexture = glyph.texture;
            TexturedQuad quad;
            quad.rect = {x + glyph.quadLeft, y + glyph.quadTop, x + glyph.quadRight, y + glyph.quadBottom};
            quad.set0 = {static_cast<std::int16_t>(glyph.texLeft), static_cast<std::int16_t>(glyph.texTop),
                         static_cast<std::int16_t>(glyph.texRight),
                         static_cast<std::int16_t>(glyph.texBottom)};
            stream->quads.push_back(quad);
        }
        x += glyph.advance;
        previous = c;
        hasPrevious = true;
        ++done;
    });
    if (!stream->quads.empty())
        emitGlyphRun(runTexture, *stream, false);
    stream.reset();
    popState();
    return {x, y};
}

std::pair<float, float> Canvas::measureText(const std::string& fontName, std::string_view text, float size) {
    if (!m_fontManager) {
        getLogger().error(kNoFontManager);
        return {0.0f, 0.0f};
    }
    const std::shared_ptr<MVFont> font = m_fontManager->getFont(fontName, 64.0f);
    if (!font) {
        getLogger().error("Failed to load font '{}'", fontName);
        return {0.0f, 0.0f};
    }
    const std::uint32_t pixels = font->pixelSize(size);
    float width = 0.0f;
    std::uint32_t previous = 0;
    bool hasPrevious = false;
    forEachCodePoint(text, [&](std::uint32_t c) {
        if (hasPrevious)
            width += font->kerning(previous, c, -static_cast<float>(pixels));
        width += font->glyph(c, pixels).advance;
        previous = c;
        hasPrevious = true;
    });
    return {width, font->metrics(pixels).height};
}

} // namespace F2::renderer
