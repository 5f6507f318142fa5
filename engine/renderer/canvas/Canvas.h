#pragma once

#include "engine/renderer/canvas/Arena.h"
#include "engine/renderer/canvas/Layer.h"
#include "engine/renderer/canvas/Matrix4.h"
#include "engine/renderer/canvas/PaintState.h"
#include "engine/renderer/canvas/PixelRect.h"
#include "engine/renderer/canvas/QuadStream.h"
#include "engine/renderer/canvas/Transform.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace F2 {
class FontManager;
}

namespace F2::renderer {

struct Sprite;

namespace api {
class IBuffer;
class ICommandBufferBuilder;
class IDevice;
class IEffect;
class IEffectPass;
class IFramebuffer;
class IImage;
class ITexture2D;
class IVertexLayout;
} // namespace api

namespace shared {
class FunctionalResourceStateListener;
}

namespace canvas {
class BatchRenderer;
class CanvasCommand;
class ChainableCommand;
class CommandsList;
class FramebufferManager;
class IndexStream;
class IRendererMatrices;
class LayerCache;
class OverlapIndex;
class Path;
class VertexStream;
struct RenderTargetRect;
struct TexCoords;

// The passes of the canvas effect that blend modes 0 to 11 select.
enum BlendMode : int {
    Multiplicative = 0,
    Additive = 1,
    Blend = 2,
    ColorMask = 3,
    MultiplicativePremultiplied = 4,
    Mask = 5,
    MaskedBlend = 6,
    MulAlpha = 7,
    InvMulAlpha = 8,
    Text = 9,
    UvClip = 10,
    Fill = 11,
};
inline constexpr int kBlendModeCount = 12;
inline constexpr std::uint8_t kNoPass = 255;
} // namespace canvas

// The one 2-D drawing surface. Drawing calls never touch the device: they turn into commands with finished
// vertices, allocated from a per-frame arena and ordered into command lists (one per layer depth) so that
// compatible commands share draw calls; render() records the lists into a command buffer, deepest first.
// Main thread only.
class Canvas {
public:
    using PointF = canvas::PointF;
    using RectF = canvas::RectF;
    using PixelRect = canvas::PixelRect;

    Canvas(api::IDevice* device, api::ITexture2D* defaultTexture, std::uint32_t width, std::uint32_t height,
           float scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // --- Frame -------------------------------------------------------------------------------------------
    // New logical size (or scale) and pixel size; the frame's commands are dropped.
    void resize(std::uint32_t width, std::uint32_t height);
    void setScale(float scale);
    // Starts a frame: last frame's commands, paths and layers vanish (the argument is ignored).
    void beginFrame(int = 0);
    // Records the frame's command lists, deepest first; returns the number of batches.
    std::uint32_t render(api::ICommandBufferBuilder* builder, api::IFramebuffer* framebuffer);
    // The size of the current target in logical units.
    std::pair<float, float> logicalSize() const;
    // Something drawn since the frame began can change without anyone saying so (an image still loading, a
    // video frame, an element class that does not report its changes): a frame that shows it is drawn again
    // in full instead of being shown once more.
    void markUntracked() { m_untracked = true; }
    bool hasUntrackedContent() const { return m_untracked; }

    // --- Paint state -------------------------------------------------------------------------------------
    void pushState();
    // Does nothing when one state is left.
    void popState();
    // The pen-and-brush records of the drawing routines are the entries of the same stack.
    void pushStyle() { pushState(); }
    void popStyle() { popState(); }
    canvas::PaintState& state() { return m_states.back(); }
    const canvas::PaintState& state() const { return m_states.back(); }
    std::size_t stateDepth() const { return m_states.size(); }
    // The pen and brush setters first finish the current contour, so they apply to the contours after it.
    void setPen(const canvas::Pen& pen);
    void setBrush(const canvas::Brush& brush);
    void setBlendMode(int mode);
    void setBlendIndex(std::uint8_t index) { state().blendIndex = index; }
    std::uint8_t blendIndex() const { return state().blendIndex; }

    // --- Transforms --------------------------------------------------------------------------------------
    void pushTransform();
    void popTransform();
    canvas::Transform& currentTransform();
    const canvas::Transform& currentTransform() const;
    void translate(float dx, float dy) { currentTransform().translate(dx, dy); }
    // A transformed point in target pixels.
    PointF toPixels(PointF p) const;
    // Target pixels to normalised device coordinates (x, y, 0, 1).
    std::array<float, 4> toTargetCoordinates(PointF pixel) const;

    // --- Clips -------------------------------------------------------------------------------------------
    void pushClip();
    void popClip();
    // Maps the rectangle's two corners to target pixels; with intersect, cuts it with the current clip.
    void setClipRect(const RectF& rect, bool intersect);
    PixelRect clipRect() const;
    RectF clipRectF() const;

    // --- Commands ----------------------------------------------------------------------------------------
    // Takes any finished command: empty ones are dropped, the pass and layout are filled in, and it goes to
    // the open layer or to the screen's list.
    void addCommand(canvas::CanvasCommand* command);
    // Joins the oldest compatible command that no overlapping later command separates from it.
    void insertCommand(std::uint32_t depth, canvas::CanvasCommand* command);
    // Textures the command lacks but whose use it declares: those of the command it was placed after, else
    // the default one.
    void bindDefaultTextures(canvas::CanvasCommand& command, const canvas::CanvasCommand* after) const;
    static bool isBatchCompatible(const canvas::CanvasCommand& older, const canvas::CanvasCommand& newer);

    // --- Quads, sprites, images and text -----------------------------------------------------------------
    void fillRect(const RectF& rect);
    void drawSprite(const Sprite& sprite, const RectF& rect);
    // Modes 0-3 scaled (stretch, centre, cover, contain), 4-6 tiled, 7 nine-patch; others draw nothing.
    void drawSpriteMode(const Sprite& sprite, const RectF& rect, int mode);
    void drawNinePatch(const Sprite& sprite, const RectF& rect, const std::int16_t (&insets)[4]);
    void drawMaskedSprite(const Sprite& sprite, const Sprite& mask, const RectF& rect, int mode);
    // source: texel rectangle left, top, right, bottom.
    void drawTexture(api::ITexture2D* texture, const RectF& rect, const canvas::TexCoords& source);
    void drawLayer(const canvas::Layer* layer, const RectF& rect);
    void drawYUVFrame(api::ITexture2D* y, api::ITexture2D* u, api::ITexture2D* v, const RectF& rect,
                      int fitMode);
    // UTF-8 text with its baseline one ascent below p; returns the pen position after it.
    PointF drawText(std::string_view text, PointF p, float size, const std::string& fontName);
    std::pair<float, float> measureText(const std::string& fontName, std::string_view text, float size);
    // Draws a text layout clipped to its box: layout.box() gives left, top, right and bottom, and each of
    // layout.glyphRuns(canvas) has a texture and a quad stream.
    template <class Layout> void drawTextLayout(Layout& layout);
    // One glyph run: coverage textures (R8) are tinted by the brush, colour textures drawn untinted.
    void drawGlyphRun(api::IImage* texture, const canvas::QuadStream& stream);
    canvas::QuadStreamHandle acquireQuadStream(std::size_t quads);

    // --- Effects, layers, blur and 3-D planes ------------------------------------------------------------
    std::uint8_t findPass(const std::string& file, const std::string& pass);
    std::uint8_t findTechniquePass(const std::string& file, const std::string& technique,
                                   const std::string& pass);
    canvas::Layer* pushLayer(float x, float y, float width, float height, bool unscaled = false);
    canvas::Layer* popLayer();
    // A layer whose pixels are kept across frames until released; none when the pool has no room.
    canvas::Layer* pushCachedLayer(float x, float y, float width, float height, bool unscaled = false);
    void releaseCachedLayer(canvas::Layer* layer);
    float currentScale() const;
    void pushBlur(float radius, float x, float y, float width, float height);
    void popBlur();
    void blurCanvas(float radius);
    canvas::Layer* beginBlurredLayer(float radius, float x, float y, float width, float height, bool expand);
    canvas::Layer* endBlurredLayer();
    RectF blurredBounds(float radius, float x, float y, float width, float height, PointF scale) const;
    // The content already drawn under the rectangle, re-drawn into a layer and blurred.
    canvas::Layer* snapshotBehind(float radius, float x, float y, float width, float height);
    void begin3DPlane(const RectF& rect);
    void set3DMatrices(const float (&first)[16], const float (&second)[16]);
    void end3DPlane();

    // --- Paths -------------------------------------------------------------------------------------------
    // Callers draw paths between beginPath and endPath; pending path commands reach the command list only at
    // endPath (or when a later incompatible path displaces them), so a caller ends its paths before it draws
    // sprites, text or images.
    void beginPath();
    void moveTo(PointF p);
    void lineTo(PointF p);
    // Finishes a closed contour; the stroke leaves out skipStart points at its start and skipEnd at its end.
    void closePath(std::uint32_t skipStart = 0, std::uint32_t skipEnd = 0);
    void endPath();
    void drawLine(PointF a, PointF b);
    void drawRect(const RectF& rect);
    void drawRoundRect(const RectF& rect, float rx, float ry);
    // An open elliptical arc; angles in radians, counter-clockwise on screen.
    void drawArc(PointF centre, float rx, float ry, float startAngle, float endAngle);
    // A circular arc from the current point leaving it in `direction`, ending at `end`.
    void tangentArcTo(PointF direction, PointF end);
    // Finishes the current contour (internal step of the setters).
    void commitPath();
    PointF currentPoint() const { return m_currentPoint.back(); }
    canvas::Path* path() const { return m_path; }

    // --- Collaborators and state read by commands and the frame loop --------------------------------------
    void setFontManager(FontManager* fonts) { m_fontManager = fonts; }
    FontManager* fontManager() const { return m_fontManager; }
    void setRendererMatrices(canvas::IRendererMatrices* matrices) { m_matrices = matrices; }

    api::IDevice* device() const { return m_device; }
    std::uint32_t logicalWidth() const { return m_width; }
    std::uint32_t logicalHeight() const { return m_height; }
    std::uint32_t pixelWidth() const { return m_pixelWidth; }
    std::uint32_t pixelHeight() const { return m_pixelHeight; }
    float scale() const { return m_scale; }
    canvas::Layer* currentLayer() const { return m_layerStack.empty() ? nullptr : m_layerStack.back(); }
    std::size_t layerDepth() const { return m_layerStack.size(); }
    // The size positions are normalised with: the open layer's target, else the canvas's pixel size.
    std::pair<float, float> targetSize() const;
    // Where a copied command's source rectangle lands in the current target.
    PointF destinationOrigin() const;
    canvas::Arena& arena() { return m_arena; }
    const std::vector<api::IEffectPass*>& passTable() const { return m_passes; }
    std::uint8_t blendPass(int mode) const {
        return mode >= 0 && mode < canvas::kBlendModeCount ? m_blendPasses[mode] : 0;
    }
    std::uint8_t pathFillPass() const { return m_pathFillPass; }
    std::uint8_t pathStrokePass() const { return m_pathStrokePass; }
    canvas::FramebufferManager& framebufferManager() { return *m_framebuffers; }
    canvas::BatchRenderer& batchRenderer() { return *m_batchRenderer; }
    const std::deque<std::unique_ptr<canvas::CommandsList>>& commandLists() const { return m_lists; }
    api::IImage* defaultTexture() const;
    api::IBuffer* quadIndexBuffer() const { return m_quadIndices; }
    bool uvLeftBottom() const { return m_uvLeftBottom != 0; }

    float minLineWidth = 1.5f;

private:
    struct BlurRecord {
        std::uint32_t levels = 0;
        float radius = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };
    struct PlaneRecord {
        Matrix4 first;
        Matrix4 second;
        RectF rect;
        canvas::Layer* layer = nullptr;
    };

    void setUpEffects();
    api::IEffect* effectOf(const std::string& file);
    std::uint8_t resolvePass(const std::string& key, const std::string& file, const std::string* technique,
                             const std::string& pass);
    void createQuadIndexBuffer();
    void fillQuadIndices();
    void dropFrame();
    void emitGlyphRun(api::IImage* texture, const canvas::QuadStream& stream, bool layoutRun);
    canvas::Layer* openLayer(canvas::Layer* layer, const canvas::RenderTargetRect& region, float x, float y,
                             std::uint32_t pw, std::uint32_t ph, float scale, float clearWidth,
                             float clearHeight);
    void addGaussStep(std::uint8_t pass, const canvas::Layer* source, const void* filter, const RectF& rect);
    void setMatricesForTarget();
    void submitPath();
    void appendArc(PointF centre, float rx, float ry, float a0, float a1);

    api::IDevice* m_device;
    canvas::Arena m_arena;
    std::unique_ptr<canvas::VertexStream> m_vertexStream;
    std::unique_ptr<canvas::IndexStream> m_indexStream;
    std::unique_ptr<canvas::BatchRenderer> m_batchRenderer;
    std::unique_ptr<canvas::FramebufferManager> m_framebuffers;
    std::uint32_t m_width;
    std::uint32_t m_height;
    std::uint32_t m_pixelWidth = 0;
    std::uint32_t m_pixelHeight = 0;
    float m_scale;

    std::deque<canvas::PaintState> m_states;
    std::deque<canvas::Transform> m_transforms;
    std::deque<PlaneRecord> m_planes;
    std::deque<PixelRect> m_clips;
    std::deque<PointF> m_currentPoint;
    std::deque<canvas::Layer> m_frameLayers;
    std::vector<canvas::Layer*> m_layerStack;
    canvas::Arena* m_commandStorage = nullptr;
    std::shared_ptr<canvas::QuadStreamPool> m_quadStreams;
    std::deque<std::unique_ptr<canvas::CommandsList>> m_lists;
    // One per list depth, kept from frame to frame.
    std::vector<std::unique_ptr<canvas::OverlapIndex>> m_overlapIndexes;
    api::ITexture2D* m_defaultTexture;

    std::array<std::uint8_t, canvas::kBlendModeCount> m_blendPasses{};
    std::array<api::IVertexLayout*, 7> m_layouts{};
    api::IBuffer* m_quadIndices = nullptr;
    std::unique_ptr<shared::FunctionalResourceStateListener> m_quadIndicesListener;

    canvas::Path* m_path = nullptr;
    canvas::ChainableCommand* m_pendingFill = nullptr;
    canvas::ChainableCommand* m_pendingStroke = nullptr;
    std::uint8_t m_pathFillPass = 0;
    std::uint8_t m_pathStrokePass = 0;

    FontManager* m_fontManager = nullptr;
    canvas::IRendererMatrices* m_matrices = nullptr;

    std::deque<BlurRecord> m_blurs;
    std::array<std::uint8_t, 16> m_gaussPasses{};
    std::uint8_t m_gaussFinalPass = 0;
    std::uint8_t m_yuvPass = 0;

    std::unique_ptr<canvas::LayerCache> m_layerCache;
    std::vector<std::pair<std::string, api::IEffect*>> m_effects; // one reference each
    std::vector<std::string> m_passKeys;
    std::vector<api::IEffectPass*> m_passes;
    std::uint8_t m_uvLeftBottom = 0;
    bool m_untracked = false;
};

template <class Layout> void Canvas::drawTextLayout(Layout& layout) {
    const auto box = layout.box();
    pushState();
    pushClip();
    setClipRect(RectF{box.left, box.top, box.right, box.bottom}, true);
    for (const auto& run : layout.glyphRuns(*this)) {
        if (run.stream)
            emitGlyphRun(run.texture, *run.stream, true);
    }
    popClip();
    popState();
}

} // namespace F2::renderer
