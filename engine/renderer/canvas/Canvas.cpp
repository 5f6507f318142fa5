#include "engine/renderer/canvas/Canvas.h"

#include "engine/base/Logger.h"
#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/IEffect.h"
#include "engine/renderer/api/IEffectTechnique.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/BatchRenderer.h"
#include "engine/renderer/canvas/CommandsList.h"
#include "engine/renderer/canvas/FramebufferManager.h"
#include "engine/renderer/canvas/IndexStream.h"
#include "engine/renderer/canvas/LayerCache.h"
#include "engine/renderer/canvas/OverlapIndex.h"
#include "engine/renderer/canvas/VertexFormat.h"
#include "engine/renderer/canvas/VertexStream.h"
#include "engine/renderer/shared/FunctionalResourceStateListener.h"

#include <cmath>
#include <fmt/format.h>
#include <new>

namespace F2::renderer {

using namespace canvas;

namespace {

constexpr const char* kCanvasEffects = "canvas_effects.lua";
constexpr std::uint32_t kQuadCount = 32768;
constexpr std::uint32_t kQuadIndexBytes = kQuadCount * 12;

std::uint32_t pixelsOf(std::uint32_t logical, float scale) {
    return static_cast<std::uint32_t>(std::ceil(static_cast<float>(logical) * scale));
}

} // namespace

Canvas::Canvas(api::IDevice* device, api::ITexture2D* defaultTexture, std::uint32_t width,
               std::uint32_t height, float scale)
    : m_device(device)
    , m_width(width)
    , m_height(height)
    , m_scale(scale)
    , m_defaultTexture(defaultTexture) {
    m_pixelWidth = pixelsOf(width, scale);
    m_pixelHeight = pixelsOf(height, scale);
    m_vertexStream = std::make_unique<VertexStream>(device, 2);
    m_indexStream = std::make_unique<IndexStream>(device, 2);
    m_batchRenderer = std::make_unique<BatchRenderer>(device, m_vertexStream.get(), m_indexStream.get());

    m_states.emplace_back();
    m_transforms.push_back(Transform::identity());
    m_clips.push_back({0, 0, m_pixelWidth, m_pixelHeight});
    m_currentPoint.push_back({0.0f, 0.0f});

    m_quadStreams = std::make_shared<QuadStreamPool>();
    m_commandStorage = &m_arena;
    setUpEffects();

    createQuadIndexBuffer();
    m_batchRenderer->setQuadIndexBuffer(m_quadIndices);

    m_framebuffers = std::make_unique<FramebufferManager>(device, m_pixelWidth, m_pixelHeight);
    m_uvLeftBottom = device->features().UVLeftBottom ? 1 : 0;
    m_layerCache = std::make_unique<LayerCache>(*m_framebuffers);
    m_batchRenderer->setCanvas(this, m_framebuffers.get());
    minLineWidth = 1.5f;
}

Canvas::~Canvas() {
    m_commandStorage = nullptr;
    m_quadStreams.reset();
    m_layerCache.reset();
    m_framebuffers.reset();
    m_batchRenderer.reset();
    m_vertexStream.reset();
    m_indexStream.reset();
    m_passKeys.clear();
    m_passes.clear();
    for (auto& [name, effect] : m_effects)
        m_device->releaseEffect(effect);
    m_effects.clear();
    m_blurs.clear();
    m_quadIndicesListener.reset();
    if (m_quadIndices)
        m_device->releaseBuffer(m_quadIndices);
    m_lists.clear();
    m_layerStack.clear();
    m_frameLayers.clear();
}

// --- Effects ----------------------------------------------------------------------------------------------

api::IEffect* Canvas::effectOf(const std::string& file) {
    for (const auto& [name, effect] : m_effects)
        if (name == file)
            return effect;
    api::IEffect* effect = m_device->createEffect(file, {});
    if (effect)
        m_effects.emplace_back(file, effect);
    return effect;
}

std::uint8_t Canvas::findPass(const std::string& file, const std::string& pass) {
    return resolvePass(fmt::format("{}/default/{}", file, pass), file, nullptr, pass);
}

std::uint8_t Canvas::findTechniquePass(const std::string& file, const std::string& technique,
                                       const std::string& pass) {
    return resolvePass(fmt::format("{}/{}/{}", file, technique, pass), file, &technique, pass);
}

// The pass's index in the table, added on first use; 0 when the table is full or the pass is missing.
std::uint8_t Canvas::resolvePass(const std::string& key, const std::string& file,
                                 const std::string* technique, const std::string& pass) {
    for (std::size_t i = 0; i < m_passKeys.size(); ++i)
        if (m_passKeys[i] == key)
            return static_cast<std::uint8_t>(i);
    if (m_passKeys.size() >= 254)
        return 0;
    api::IEffect* effect = effectOf(file);
    api::IEffectTechnique* found = !effect     ? nullptr
                                   : technique ? effect->techniqueByName(*technique)
                                               : effect->defaultTechnique();
    api::IEffectPass* foundPass = found ? found->passByName(pass) : nullptr;
    if (!foundPass)
        return 0;
    m_passKeys.push_back(key);
    m_passes.push_back(foundPass);
    return static_cast<std::uint8_t>(m_passes.size() - 1);
}

void Canvas::setUpEffects() {
    if (!effectOf(kCanvasEffects))
        getLogger().error(
            "Failed to create canvas effects, canvas will fail horribly and the app will crash");
    // Without the effect a layout is still made (with no pass), so that recorded geometry keeps its shape.
    auto layout = [this](VertexFormat format, std::uint8_t pass) {
        const VertexLayoutDescription desc = vertexLayoutDescription(format);
        m_layouts[static_cast<std::size_t>(format)] = m_device->createVertexLayout(
            desc.elements, desc.count, pass < m_passes.size() ? m_passes[pass] : nullptr);
    };
    m_blendPasses[Multiplicative] = findPass(kCanvasEffects, "multiplicative");
    m_blendPasses[Additive] = findPass(kCanvasEffects, "additive");
    m_blendPasses[Blend] = findPass(kCanvasEffects, "blend");
    m_blendPasses[ColorMask] = findPass(kCanvasEffects, "color_mask");
    m_blendPasses[MultiplicativePremultiplied] = findPass(kCanvasEffects, "multiplicative_premultiplied");
    m_blendPasses[Mask] = findTechniquePass(kCanvasEffects, "dual_texturing", "mask");
    m_blendPasses[MaskedBlend] = findTechniquePass(kCanvasEffects, "sprites", "masked_blend");
    m_blendPasses[MulAlpha] = findTechniquePass(kCanvasEffects, "sprites", "mul_alpha");
    m_blendPasses[InvMulAlpha] = findTechniquePass(kCanvasEffects, "sprites", "inv_mul_alpha");
    m_blendPasses[Text] = findPass(kCanvasEffects, "text");
    state().blendIndex = m_blendPasses[Multiplicative];
    layout(VertexFormat::V2T1C, m_blendPasses[Additive]);
    layout(VertexFormat::V4T1C, m_blendPasses[Additive]);
    layout(VertexFormat::V2T2C, m_blendPasses[Mask]);
    layout(VertexFormat::V4T2C, m_blendPasses[Mask]);
    m_pathFillPass = findTechniquePass(kCanvasEffects, "path", "fill");
    m_pathStrokePass = findTechniquePass(kCanvasEffects, "path", "stroke");
    layout(VertexFormat::V2C, m_pathFillPass);
    layout(VertexFormat::V4C, m_pathFillPass);
    for (int lookups : {3, 5, 7}) {
        m_gaussPasses[lookups] =
            findTechniquePass(kCanvasEffects, "gauss", fmt::format("horizontal.{}", lookups));
        m_gaussPasses[lookups + 8] =
            findTechniquePass(kCanvasEffects, "gauss", fmt::format("vertical.{}", lookups));
    }
    m_gaussFinalPass = findTechniquePass(kCanvasEffects, "gauss", "final");
    m_blendPasses[UvClip] = findTechniquePass(kCanvasEffects, "tiled", "uvclip");
    m_blendPasses[Fill] = findTechniquePass(kCanvasEffects, "color", "fill");
    layout(VertexFormat::V4T1L, m_blendPasses[UvClip]);
    m_yuvPass = findTechniquePass(kCanvasEffects, "video", "yuv");
}

// --- Quad index buffer ------------------------------------------------------------------------------------

void Canvas::createQuadIndexBuffer() {
    api::BufferDescription desc;
    desc.size = 0x60000;
    desc.usage = api::ResourceUsage::Default;
    desc.cpuAccess = api::CpuAccess::Write;
    desc.type = api::BufferType::Index;
    m_quadIndices = m_device->createBuffer(desc);
    if (!m_quadIndices)
        return;
    fillQuadIndices();
    m_quadIndicesListener =
        shared::makeResourceStateListener(m_quadIndices, [this](api::IResource*) { fillQuadIndices(); });
}

void Canvas::fillQuadIndices() {
    auto* indices =
        static_cast<std::uint16_t*>(m_quadIndices->map(0, kQuadIndexBytes, api::MapMode::WriteDiscard));
    if (!indices)
        return;
    for (std::uint32_t q = 0; q < kQuadCount; ++q) {
        const auto b = static_cast<std::uint16_t>(4 * q);
        std::uint16_t* out = indices + 6 * q;
        out[0] = b;
        out[1] = static_cast<std::uint16_t>(b + 1);
        out[2] = static_cast<std::uint16_t>(b + 2);
        out[3] = static_cast<std::uint16_t>(b + 2);
        out[4] = static_cast<std::uint16_t>(b + 3);
        out[5] = b;
    }
    m_quadIndices->unmap(indices);
}

// --- Frame ------------------------------------------------------------------------------------------------

void Canvas::dropFrame() {
    m_path = nullptr;
    m_pendingFill = nullptr;
    m_pendingStroke = nullptr;
    m_lists.clear();
    for (auto& index : m_overlapIndexes)
        index->clear();
    m_arena.rewind();
    // Layers of the frame die here; nothing may keep pointing at them.
    m_layerStack.clear();
    m_planes.clear();
    m_blurs.clear();
    m_frameLayers.clear();
    m_untracked = false;
}

void Canvas::beginFrame(int) {
    dropFrame();
}

std::uint32_t Canvas::render(api::ICommandBufferBuilder* builder, api::IFramebuffer* framebuffer) {
    m_batchRenderer->setFrame(builder, framebuffer);
    m_batchRenderer->bindConstantBuffers();
    std::uint32_t batches = 0;
    for (std::size_t i = m_lists.size(); i-- > 0;) {
        m_lists[i]->execute(*m_batchRenderer);
        batches += m_batchRenderer->finishList();
    }
    m_vertexStream->nextFrame();
    m_indexStream->nextFrame();
    m_framebuffers->endFrame();
    return batches;
}

void Canvas::resize(std::uint32_t width, std::uint32_t height) {
    m_width = width;
    m_height = height;
    setScale(m_scale);
}

void Canvas::setScale(float scale) {
    m_scale = scale;
    m_pixelWidth = pixelsOf(m_width, scale);
    m_pixelHeight = pixelsOf(m_height, scale);
    m_framebuffers->ensureSize(static_cast<std::uint32_t>(static_cast<float>(m_width) * scale),
                               static_cast<std::uint32_t>(static_cast<float>(m_height) * scale));
    dropFrame();
    m_clips.back() = {0, 0, m_pixelWidth, m_pixelHeight};
}

std::pair<float, float> Canvas::logicalSize() const {
    if (const Layer* layer = currentLayer())
        return {layer->targetWidth / layer->scale, layer->targetHeight / layer->scale};
    return {static_cast<float>(m_width), static_cast<float>(m_height)};
}

std::pair<float, float> Canvas::targetSize() const {
    if (const Layer* layer = currentLayer())
        return {layer->targetWidth, layer->targetHeight};
    return {static_cast<float>(m_pixelWidth), static_cast<float>(m_pixelHeight)};
}

PointF Canvas::destinationOrigin() const {
    if (const Layer* layer = currentLayer())
        return {static_cast<float>(layer->x), static_cast<float>(layer->y)};
    return {0.0f, 0.0f};
}

float Canvas::currentScale() const {
    if (const Layer* layer = currentLayer())
        return layer->scale;
    return m_scale;
}

api::IImage* Canvas::defaultTexture() const {
    return m_defaultTexture;
}

// --- Paint state ------------------------------------------------------------------------------------------

void Canvas::pushState() {
    PaintState copy = m_states.back();
    m_states.push_back(std::move(copy));
}

void Canvas::popState() {
    if (m_states.size() > 1)
        m_states.pop_back();
}

void Canvas::setPen(const Pen& pen) {
    commitPath();
    state().pen = pen;
}

void Canvas::setBrush(const Brush& brush) {
    commitPath();
    if (const auto* blended = brush.paint.get<BlendPaint>(); blended && blended->blendIndex != 255)
        state().blendIndex = blended->blendIndex;
    state().brush = brush;
}

void Canvas::setBlendMode(int mode) {
    if (mode >= 0 && mode < kBlendModeCount)
        state().blendIndex = m_blendPasses[static_cast<std::size_t>(mode)];
}

// --- Transforms -------------------------------------------------------------------------------------------

void Canvas::pushTransform() {
    auto& stack = currentLayer() ? currentLayer()->transforms : m_transforms;
    stack.push_back(stack.back());
}

void Canvas::popTransform() {
    auto& stack = currentLayer() ? currentLayer()->transforms : m_transforms;
    if (stack.size() > 1)
        stack.pop_back();
}

Transform& Canvas::currentTransform() {
    return currentLayer() ? currentLayer()->transforms.back() : m_transforms.back();
}

const Transform& Canvas::currentTransform() const {
    return currentLayer() ? currentLayer()->transforms.back() : m_transforms.back();
}

PointF Canvas::toPixels(PointF p) const {
    if (const Layer* layer = currentLayer())
        return {p.x * layer->scale + layer->offsetX, p.y * layer->scale + layer->offsetY};
    return {p.x * m_scale, p.y * m_scale};
}

std::array<float, 4> Canvas::toTargetCoordinates(PointF pixel) const {
    const auto [w, h] = targetSize();
    return {2.0f * pixel.x / w - 1.0f, 1.0f - 2.0f * pixel.y / h, 0.0f, 1.0f};
}

// --- Clips ------------------------------------------------------------------------------------------------

void Canvas::pushClip() {
    if (Layer* layer = currentLayer())
        layer->clips.push_back(layer->clips.back());
    else
        m_clips.push_back(m_clips.back());
}

void Canvas::popClip() {
    if (Layer* layer = currentLayer()) {
        if (layer->clips.size() > 1)
            layer->clips.pop_back();
    } else if (m_clips.size() > 1) {
        m_clips.pop_back();
    }
}

void Canvas::setClipRect(const RectF& rect, bool intersectWithCurrent) {
    commitPath();
    const Transform& t = currentTransform();
    const PointF a = toPixels(t.map({rect.left, rect.top}));
    const PointF b = toPixels(t.map({rect.right, rect.bottom}));
    auto down = [](float v) { return saturateToU32(std::max(0.0f, std::floor(v))); };
    auto up = [](float v) { return saturateToU32(std::max(0.0f, std::ceil(v))); };
    const PixelRect p{down(std::min(a.x, b.x)), down(std::min(a.y, b.y)), up(std::max(a.x, b.x)),
                      up(std::max(a.y, b.y))};
    if (Layer* layer = currentLayer()) {
        RectF r = toRectF(p);
        if (intersectWithCurrent)
            r = r.intersected(layer->clips.back());
        layer->clips.back() = r;
        return;
    }
    m_clips.back() = intersectWithCurrent ? intersect(p, m_clips.back()) : p;
}

PixelRect Canvas::clipRect() const {
    if (const Layer* layer = currentLayer()) {
        const RectF& r = layer->clips.back();
        if (r.isEmpty())
            return {};
        auto whole = [](float v) {
            return static_cast<std::uint32_t>(std::isfinite(v) ? static_cast<std::int64_t>(v) : 0);
        };
        return {whole(r.left), whole(r.top), whole(r.right), whole(r.bottom)};
    }
    return m_clips.back();
}

RectF Canvas::clipRectF() const {
    if (const Layer* layer = currentLayer())
        return layer->clips.back();
    return toRectF(m_clips.back());
}

// --- Commands ---------------------------------------------------------------------------------------------

bool Canvas::isBatchCompatible(const CanvasCommand& older, const CanvasCommand& newer) {
    auto unit = [&](api::IImage* a, api::IImage* b) {
        if (a == b)
            return true;
        const std::uint32_t bits = newer.flags & kTextureUsage;
        return b == nullptr && bits != 0 && (bits & ~older.flags) == 0;
    };
    return unit(older.texture0, newer.texture0) && unit(older.texture1, newer.texture1);
}

void Canvas::addCommand(CanvasCommand* command) {
    if (!command || (command->flags & kCommandEmpty))
        return;
    if (command->effectIndex == 255)
        command->effectIndex = state().blendIndex;
    command->vertexLayout =
        command->vertexFormat < m_layouts.size() ? m_layouts[command->vertexFormat] : nullptr;
    if (Layer* layer = currentLayer()) {
        try {
            layer->commands.push_back(command);
        } catch (const std::bad_alloc&) {
            getLogger().critical("Layer of {} commands cannot grow; a command is dropped",
                                 layer->commands.size());
        }
    } else {
        insertCommand(0, command);
    }
}

void Canvas::insertCommand(std::uint32_t depth, CanvasCommand* command) {
    while (m_lists.size() <= depth)
        m_lists.push_back(std::make_unique<CommandsList>());
    while (m_overlapIndexes.size() <= depth)
        m_overlapIndexes.push_back(std::make_unique<OverlapIndex>());
    CommandsList& list = *m_lists[depth];
    OverlapIndex& index = *m_overlapIndexes[depth];
    CanvasCommand* after = nullptr;
    if (list.empty()) {
        list.insertAfter(nullptr, command);
    } else {
        // The oldest compatible command from the last overlapping one on (from the head when none
        // overlaps), else the tail: what a walk back from the tail that stops at an overlap finds.
        CanvasCommand* overlapping = index.lastOverlapping(list, command->bounds);
        for (CanvasCommand* x = overlapping ? overlapping : list.head; x; x = x->next) {
            if (x->sameBatchKey(*command) && isBatchCompatible(*x, *command)) {
                after = x;
                break;
            }
        }
        if (!after)
            after = list.tail;
        list.insertAfter(after, command);
    }
    index.add(command);
    bindDefaultTextures(*command, after);
}

void Canvas::bindDefaultTextures(CanvasCommand& command, const CanvasCommand* after) const {
    auto supply = [&](api::IImage*& texture, api::IImage* neighbour, std::uint32_t unitBits) {
        const std::uint32_t mask = command.flags & unitBits;
        if (texture || !mask)
            return;
        if (neighbour && (after->flags & mask) == mask) {
            texture = neighbour;
            command.flags |= after->flags & unitBits;
        } else {
            texture = m_defaultTexture;
            command.flags |= unitBits;
        }
    };
    supply(command.texture0, after ? after->texture0 : nullptr, kTexture0Usage);
    supply(command.texture1, after ? after->texture1 : nullptr, kTexture1Usage);
}

} // namespace F2::renderer
