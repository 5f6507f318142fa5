#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/CommandsList.h"
#include "engine/renderer/canvas/Draw3DQuad.h"
#include "engine/renderer/canvas/DrawGaussStepCommand.h"
#include "engine/renderer/canvas/FramebufferManager.h"
#include "engine/renderer/canvas/IRendererMatrices.h"
#include "engine/renderer/canvas/LayerCache.h"

#include <cmath>
#include <cstring>

namespace F2::renderer {

using namespace canvas;
using namespace canvas::commands;

namespace {

constexpr float kFirstBlurLevel = 5.29f;

std::uint32_t layerPixels(float scale, float size) {
    return static_cast<std::uint32_t>(std::ceil(std::max(0.0f, scale * size)));
}

// The extra margin of a blurred rectangle: the radius rounded, then up to an even number.
int blurMargin(float radius) {
    int m = static_cast<int>((radius > 0.0f ? radius + 0.5f : 0.0f) + 0.5f);
    return m + m % 2;
}

std::uint16_t toUnit(float fraction) {
    return static_cast<std::uint16_t>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 32767.0f));
}

} // namespace

void Canvas::setMatricesForTarget() {
    if (!m_matrices)
        return;
    if (const Layer* layer = currentLayer())
        m_matrices->setProjection(layer->pixelWidth, layer->pixelHeight, true);
    else
        m_matrices->setProjection(static_cast<float>(m_width), static_cast<float>(m_height), true);
}

Layer* Canvas::openLayer(Layer* layer, const RenderTargetRect& region, float x, float y, std::uint32_t pw,
                         std::uint32_t ph, float s, float clearWidth, float clearHeight) {
    layer->commands.clear();
    layer->scale = s;
    layer->pixelWidth = static_cast<float>(pw);
    layer->pixelHeight = static_cast<float>(ph);
    layer->texture = region.texture;
    layer->x = region.x;
    layer->y = region.y;
    layer->width = region.width;
    layer->height = region.height;
    layer->targetIndex = region.targetIndex;
    layer->uvLeftBottom = m_uvLeftBottom;
    layer->offsetX = static_cast<float>(region.x) - std::floor(s * x);
    layer->offsetY = static_cast<float>(region.y) - std::floor(s * y);
    const api::IFramebuffer* framebuffer = m_framebuffers->framebufferAt(region.targetIndex);
    const api::FramebufferSize* size = framebuffer ? framebuffer->getSize() : nullptr;
    layer->targetWidth =
        size ? static_cast<float>(size->width) : static_cast<float>(m_framebuffers->targetWidth());
    layer->targetHeight =
        size ? static_cast<float>(size->height) : static_cast<float>(m_framebuffers->targetHeight());
    const float tw = layer->targetWidth;
    const float th = layer->targetHeight;
    layer->uv[0] = toUnit(region.x / tw);
    layer->uv[2] = toUnit((region.x + static_cast<float>(pw)) / tw);
    if (m_uvLeftBottom) {
        layer->uv[1] = toUnit((th - region.y) / th);
        layer->uv[3] = toUnit((th - region.y - static_cast<float>(ph)) / th);
    } else {
        layer->uv[1] = toUnit(region.y / th);
        layer->uv[3] = toUnit((region.y + static_cast<float>(ph)) / th);
    }
    layer->transforms.assign(1, Transform::identity());
    layer->clips.assign(1, RectF{static_cast<float>(region.x), static_cast<float>(region.y),
                                 static_cast<float>(region.x + pw), static_cast<float>(region.y + ph)});
    m_layerStack.push_back(layer);
    if (m_matrices) {
        m_matrices->pushMatrix();
        m_matrices->setProjection(static_cast<float>(pw), static_cast<float>(ph), true);
        m_matrices->loadIdentity();
    }
    // The "fill" pass writes without blending, so this clears the region.
    pushState();
    pushClip();
    state().brush.setColor(0);
    setClipRect({0.0f, 0.0f, clearWidth, clearHeight}, false);
    fillRect({0.0f, 0.0f, clearWidth, clearHeight});
    popClip();
    popState();
    return layer;
}

Layer* Canvas::pushLayer(float x, float y, float width, float height, bool unscaled) {
    const float s = unscaled ? 1.0f : currentScale();
    const std::uint32_t pw = layerPixels(s, width);
    const std::uint32_t ph = layerPixels(s, height);
    const RenderTargetRect region =
        m_framebuffers->allocateRect(static_cast<std::uint32_t>(m_layerStack.size()) + 1, pw, ph);
    Layer& layer = m_frameLayers.emplace_back(m_arena);
    return openLayer(&layer, region, x, y, pw, ph, s, width, height);
}

Layer* Canvas::pushCachedLayer(float x, float y, float width, float height, bool unscaled) {
    const float s = unscaled ? 1.0f : currentScale();
    const std::uint32_t pw = layerPixels(s, width);
    const std::uint32_t ph = layerPixels(s, height);
    PersistedRect region = m_layerCache->request(pw + 2, ph + 2);
    if (!region.valid())
        return nullptr;
    const RenderTargetRect rect = region.rect();
    auto record = std::make_unique<Layer>(m_arena);
    record->cached = 1;
    Layer* layer = m_layerCache->add(std::move(record), std::move(region));
    return openLayer(layer, rect, x, y, pw, ph, s, width + 2.0f / s, height + 2.0f / s);
}

void Canvas::releaseCachedLayer(Layer* layer) {
    m_layerCache->release(layer);
}

Layer* Canvas::popLayer() {
    if (m_layerStack.empty())
        return nullptr;
    Layer* layer = m_layerStack.back();
    const auto depth = static_cast<std::uint32_t>(m_layerStack.size());
    m_layerStack.pop_back();
    // Commands of a layer that got no target would land on the screen; they are dropped instead.
    if (layer->targetIndex != 255) {
        for (CanvasCommand* command : layer->commands) {
            command->targetIndex = layer->targetIndex;
            if (layer->cached)
                command->flags |= kCommandKeepTarget;
            insertCommand(depth, command);
        }
    }
    layer->empty = layer->commands.empty() ? 1 : 0;
    // A fresh vector: the old storage belongs to this frame's arena.
    layer->commands = ArenaVector<CanvasCommand*>(ArenaAllocator<CanvasCommand*>(m_arena));
    if (layer->transforms.size() > 1)
        layer->transforms.pop_back();
    if (layer->clips.size() > 1)
        layer->clips.pop_back();
    if (m_matrices) {
        setMatricesForTarget();
        m_matrices->popMatrix();
    }
    return layer;
}

// --- Blur -------------------------------------------------------------------------------------------------

void Canvas::pushBlur(float radius, float x, float y, float width, float height) {
    std::uint32_t levels = 0;
    float threshold = kFirstBlurLevel;
    while (radius > threshold) {
        radius -= threshold;
        ++levels;
        threshold *= 4.0f;
    }
    if (levels > 0)
        radius /= static_cast<float>(1u << (2 * levels));
    if (radius != 0.0f) {
        const auto w = static_cast<std::int32_t>(width + 0.5f);
        const auto h = static_cast<std::int32_t>(height + 0.5f);
        std::int32_t cw = std::max(2, w >> levels);
        std::int32_t ch = std::max(2, h >> levels);
        if (radius > 0.01f) {
            pushLayer(0.0f, 0.0f, float(cw), float(ch), true);
            pushLayer(0.0f, 0.0f, float(cw), float(ch), true);
        }
        for (std::uint32_t i = 0; i < levels; ++i) {
            pushLayer(0.0f, 0.0f, float(cw), float(ch), true);
            ch = std::min(h, 2 * ch);
            pushLayer(0.0f, 0.0f, float(cw), float(ch), true);
            cw = std::min(w, 2 * cw);
        }
        pushLayer(x, y, width, height, true);
    }
    m_blurs.push_back({levels, radius, width, height});
}

void Canvas::addGaussStep(std::uint8_t pass, const Layer* source, const void* filter, const RectF& rect) {
    if (!source)
        return;
    addCommand(m_arena.make<DrawGaussStepCommand<V2T1C>>(
        *this, pass, *source, *static_cast<const GaussFilter*>(filter), rect, m_uvLeftBottom != 0));
}

void Canvas::popBlur() {
    state().brush.setColor(0xFFFFFFFFu);
    state().blendIndex = m_blendPasses[Multiplicative];
    if (m_blurs.empty())
        return;
    const BlurRecord blur = m_blurs.back();
    if (blur.radius != 0.0f) {
        const GaussFilter five;
        auto intoTop = [this] {
            const Layer* top = currentLayer();
            return top ? RectF{0.0f, 0.0f, top->pixelWidth, top->pixelHeight} : RectF{};
        };
        for (std::uint32_t i = 0; i < blur.levels; ++i) {
            const Layer* source = popLayer();
            addGaussStep(m_gaussPasses[5], source, &five, intoTop());
            source = popLayer();
            addGaussStep(m_gaussPasses[5 + 8], source, &five, intoTop());
        }
        if (blur.radius > 0.01f) {
            const float sigma = std::sqrt(blur.radius);
            float g[3];
            for (int i = 0; i < 3; ++i)
                g[i] = std::exp(-float(i * i) / (2.0f * sigma * sigma)) / (sigma * 2.5066282749176025f);
            const float sum = g[0] + 2.0f * g[1] + 2.0f * g[2];
            for (float& v : g)
                v /= sum;
            GaussFilter three;
            three.lookups = 3;
            std::memset(three.stepSize, 0, sizeof(three.stepSize));
            std::memset(three.weight, 0, sizeof(three.weight));
            three.weight[0] = g[0];
            three.weight[1] = g[1] + g[2];
            three.stepSize[1] = (g[1] + 2.0f * g[2]) / (g[1] + g[2]);
            const Layer* source = popLayer();
            addGaussStep(m_gaussPasses[3], source, &three, intoTop());
            source = popLayer();
            addGaussStep(m_gaussPasses[3 + 8], source, &three, intoTop());
        }
        GaussFilter copy;
        copy.lookups = 5;
        std::memset(copy.stepSize, 0, sizeof(copy.stepSize));
        std::memset(copy.weight, 0, sizeof(copy.weight));
        copy.weight[0] = 1.0f;
        const Layer* last = popLayer();
        addGaussStep(m_gaussFinalPass, last, &copy, {0.0f, 0.0f, blur.width, blur.height});
    }
    m_blurs.pop_back();
}

void Canvas::blurCanvas(float radius) {
    pushBlur(radius, 0.0f, 0.0f, static_cast<float>(m_width), static_cast<float>(m_height));
}

Layer* Canvas::beginBlurredLayer(float radius, float x, float y, float width, float height, bool expand) {
    RectF r{x, y, x + width, y + height};
    if (expand) {
        const auto m = static_cast<float>(blurMargin(radius));
        r = {r.left - m, r.top - m, r.right + m, r.bottom + m};
    }
    if (radius == 0.0f) {
        Layer* layer = pushLayer(r.left, r.top, r.width(), r.height(), false);
        pushBlur(0.0f, r.left, r.top, r.width(), r.height());
        return layer;
    }
    Layer* layer = pushLayer(0.0f, 0.0f, r.width(), r.height(), false);
    pushBlur(radius, r.left, r.top, r.width(), r.height());
    state().brush.setColor(0x00FFFFFFu);
    fillRect(r);
    pushClip();
    setClipRect({x, y, x + width, y + height}, true);
    return layer;
}

Layer* Canvas::endBlurredLayer() {
    popClip();
    popBlur();
    return popLayer();
}

RectF Canvas::blurredBounds(float radius, float x, float y, float width, float height, PointF scale) const {
    const auto m = static_cast<float>(blurMargin(radius));
    return {x - m / scale.x, y - m / scale.y, x + width + m / scale.x, y + height + m / scale.y};
}

Layer* Canvas::snapshotBehind(float radius, float x, float y, float width, float height) {
    const PixelRect d = roundOut(mapRectOrdered(*this, {x, y, x + width, y + height}));
    std::vector<CanvasCommand*> source;
    if (Layer* layer = currentLayer()) {
        source.assign(layer->commands.begin(), layer->commands.end());
    } else {
        if (m_lists.empty())
            return nullptr;
        for (CanvasCommand* c = m_lists[0]->head; c; c = c->next)
            source.push_back(c);
    }
    if (radius == 0.0f)
        pushLayer(x, y, width, height, false);
    else
        pushLayer(0.0f, 0.0f, width, height, false);
    pushBlur(radius, x, y, width, height);
    const RectF from = toRectF(d);
    for (const CanvasCommand* c : source) {
        const PixelRect overlap = intersect(c->bounds, d);
        if (overlap.isEmpty())
            continue;
        CanvasCommand* copy = c->clone(*this, m_arena, from);
        if (!copy)
            continue;
        const Retarget retarget = makeRetarget(*this, *c, from);
        const RectF o = toRectF(overlap);
        const PointF a = retarget.pixel({o.left, o.top});
        const PointF b = retarget.pixel({o.right, o.bottom});
        copy->bounds = roundOut({a.x, a.y, b.x, b.y});
        addCommand(copy);
    }
    popBlur();
    return popLayer();
}

// --- 3-D planes -------------------------------------------------------------------------------------------

void Canvas::begin3DPlane(const RectF& rect) {
    Layer* layer = pushLayer(rect.left, rect.top, rect.width(), rect.height(), false);
    m_planes.push_back({Matrix4::identity(), Matrix4::identity(), rect, layer});
}

void Canvas::set3DMatrices(const float (&first)[16], const float (&second)[16]) {
    if (m_planes.empty())
        return;
    std::memcpy(m_planes.back().first.m, first, sizeof(first));
    std::memcpy(m_planes.back().second.m, second, sizeof(second));
}

void Canvas::end3DPlane() {
    if (m_planes.empty())
        return;
    PlaneRecord plane = m_planes.back();
    m_planes.pop_back();
    popLayer();
    if (const Layer* outer = currentLayer()) {
        // Clip space of the outer layer's target: shift by where its region lies.
        Matrix4 shift;
        shift.m[12] = 2.0f * outer->offsetX / outer->targetWidth;
        shift.m[13] = -2.0f * outer->offsetY / outer->targetHeight;
        plane.second = Matrix4::multiply(shift, plane.second);
    }
    const Matrix4 m = Matrix4::multiply(plane.second, plane.first);
    const Layer* layer = plane.layer;
    auto* command = m_arena.make<Draw3DQuad<V4T1L>>(*this, m, m_blendPasses[UvClip], layer->texture,
                                                    plane.rect, layer->uv);
    if (!command)
        return;
    command->bounds = clipRect();
    addCommand(command);
}

} // namespace F2::renderer
