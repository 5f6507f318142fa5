// The Direct3D 9 device over the device and context of the installed engine: its objects, the
// lost/reset cycle and the state the application sets. Drawing is Gpu9DeviceDraw.cpp.
#include "engine/renderer/gpu/Gpu9Device.h"

#include "engine/renderer/gpu/IGpuSwapChain.h"

#include <algorithm>
#include <cstring>

namespace F2::renderer::gpu::gpu9 {

Device::Device(CorePtr core, WindowHandle window, DeviceType9 type)
    : Object(std::move(core), "device9")
    , m_window(window)
    , m_type(type)
    , m_vsRegisters(kVertexShaderRegisters9 * 4, 0.0f)
    , m_psRegisters(kPixelShaderRegisters9 * 4, 0.0f) {
    m_core->keeper = this;
    resetState();
}

Device::~Device() {
    m_core->keeper = nullptr;
}

std::uint32_t Device::release() {
    const std::uint32_t n = --m_refs;
    if (n == 0) {
        keep();
        unbindAll();
        unbindBelow();
        m_backBuffer.reset();
        m_autoDepth.reset();
        m_swapChain.reset();
        letGo();
    }
    return n;
}

void Device::letGo() {
    if (--m_objects == 0 && m_refs == 0)
        delete this;
}

GpuStatus Device::init(PresentParameters9* parameters) {
    for (auto [registers, buffer] : {std::pair{kVertexShaderRegisters9, &m_vsRegisterBuffer},
                                     std::pair{kPixelShaderRegisters9, &m_psRegisterBuffer}}) {
        BufferDesc d;
        d.byteWidth = registers * 16;
        d.bindFlags = BindFlag::CONSTANT_BUFFER;
        std::vector<std::uint8_t> zeros(d.byteWidth, 0);
        const SubresourceData data{zeros.data(), 0, 0};
        if (GpuStatus s = m_core->device->createBuffer(&d, &data, buffer->put()); failed(s))
            return s;
    }
    return makeSwapChain(parameters);
}

GpuStatus Device::makeSwapChain(PresentParameters9* parameters) {
    const FormatInfo* info = formatInfo(parameters->backBufferFormat);
    const FormatInfo* depthInfo =
        parameters->enableAutoDepthStencil ? formatInfo(parameters->autoDepthStencilFormat) : nullptr;
    if (!info || !info->display || (parameters->enableAutoDepthStencil && (!depthInfo || !depthInfo->depth)))
        return GpuStatus::d3d9InvalidCall;
    GpuRef<IGpuDxgiDevice> dxgi;
    GpuRef<IGpuAdapter> adapter;
    GpuRef<IGpuFactory> factory;
    GpuStatus s = m_core->device->queryDxgiDevice(dxgi.put());
    if (succeeded(s))
        s = dxgi->getAdapter(adapter.put());
    if (succeeded(s))
        s = adapter->getParent(factory.put());
    if (failed(s))
        return s;
    const std::uint32_t samples = parameters->multiSampleType == MultiSample9::SAMPLES_4 ? 4 : 1;
    SwapChainDesc d;
    d.bufferDesc.width = parameters->backBufferWidth;
    d.bufferDesc.height = parameters->backBufferHeight;
    d.bufferDesc.refreshRate = {60, 1};
    d.bufferDesc.format = info->format;
    d.sampleDesc = {samples, parameters->multiSampleQuality};
    d.bufferUsage = kUsageRenderTargetOutput;
    d.bufferCount = std::max(1u, parameters->backBufferCount);
    d.outputWindow = parameters->deviceWindow ? parameters->deviceWindow : m_window;
    d.windowed = parameters->windowed;
    d.swapEffect = SwapEffect::DISCARD;
    if (s = factory->createSwapChain(m_core->device.get(), &d, m_swapChain.put()); failed(s))
        return s;
    GpuRef<IGpuTexture2D> buffer;
    if (s = m_swapChain->getBuffer(0, buffer.put()); failed(s))
        return s;
    Texture2DDesc t;
    buffer->getDesc(&t);
    // Like the platform, a size of 0 takes the window's, and the parameters say what was made.
    parameters->backBufferWidth = t.width;
    parameters->backBufferHeight = t.height;
    Image::Desc back{t.width,        t.height, 1, parameters->backBufferFormat, Usage9::RENDERTARGET,
                     Pool9::DEFAULT, samples};
    m_backBuffer =
        GpuRef<Surface>::adopt(new Surface(m_core, std::make_unique<Image>(m_core, back, std::move(buffer))));
    if (parameters->enableAutoDepthStencil) {
        std::unique_ptr<Image> depth;
        Image::Desc dd{t.width,        t.height, 1, parameters->autoDepthStencilFormat, Usage9::DEPTHSTENCIL,
                       Pool9::DEFAULT, samples};
        if (s = Image::create(m_core, dd, &depth); failed(s))
            return s;
        m_autoDepth = GpuRef<Surface>::adopt(new Surface(m_core, std::move(depth)));
    }
    m_parameters = *parameters;
    m_targets[0] = m_backBuffer;
    m_depth = m_autoDepth;
    const auto w = static_cast<std::int32_t>(t.width), h = static_cast<std::int32_t>(t.height);
    m_viewport = {0, 0, t.width, t.height, 0.0f, 1.0f};
    m_scissor = {0, 0, w, h};
    m_renderStates[rs(RenderState9::ZENABLE)] = parameters->enableAutoDepthStencil ? 1 : 0;
    markAllDirty();
    return GpuStatus::ok;
}

void Device::resetState() {
    m_renderStates.fill(0);
    auto set = [this](RenderState9 state, std::uint32_t value) { m_renderStates[rs(state)] = value; };
    set(RenderState9::ZWRITEENABLE, 1);
    set(RenderState9::ZFUNC, static_cast<std::uint32_t>(ComparisonFunc::LESS_EQUAL));
    set(RenderState9::SRCBLEND, static_cast<std::uint32_t>(Blend::ONE));
    set(RenderState9::DESTBLEND, static_cast<std::uint32_t>(Blend::ZERO));
    set(RenderState9::BLENDOP, static_cast<std::uint32_t>(BlendOp::ADD));
    set(RenderState9::SRCBLENDALPHA, static_cast<std::uint32_t>(Blend::ONE));
    set(RenderState9::DESTBLENDALPHA, static_cast<std::uint32_t>(Blend::ZERO));
    set(RenderState9::BLENDOPALPHA, static_cast<std::uint32_t>(BlendOp::ADD));
    set(RenderState9::COLORWRITEENABLE, 0xF);
    set(RenderState9::CULLMODE, static_cast<std::uint32_t>(Cull9::CCW));
    for (RenderState9 op :
         {RenderState9::STENCILFAIL, RenderState9::STENCILZFAIL, RenderState9::STENCILPASS,
          RenderState9::CCW_STENCILFAIL, RenderState9::CCW_STENCILZFAIL, RenderState9::CCW_STENCILPASS})
        set(op, static_cast<std::uint32_t>(StencilOp::KEEP));
    set(RenderState9::STENCILFUNC, static_cast<std::uint32_t>(ComparisonFunc::ALWAYS));
    set(RenderState9::CCW_STENCILFUNC, static_cast<std::uint32_t>(ComparisonFunc::ALWAYS));
    set(RenderState9::STENCILMASK, 0xFFFFFFFF);
    set(RenderState9::STENCILWRITEMASK, 0xFFFFFFFF);
    set(RenderState9::MULTISAMPLEANTIALIAS, 1);
    for (auto& stage : m_samplerStates) {
        stage.fill(0);
        stage[static_cast<std::uint32_t>(SamplerState9::ADDRESSU)] = 1;
        stage[static_cast<std::uint32_t>(SamplerState9::ADDRESSV)] = 1;
        stage[static_cast<std::uint32_t>(SamplerState9::ADDRESSW)] = 1;
        stage[static_cast<std::uint32_t>(SamplerState9::MAGFILTER)] = 1;
        stage[static_cast<std::uint32_t>(SamplerState9::MINFILTER)] = 1;
        stage[static_cast<std::uint32_t>(SamplerState9::MAXANISOTROPY)] = 1;
    }
    std::fill(m_vsRegisters.begin(), m_vsRegisters.end(), 0.0f);
    std::fill(m_psRegisters.begin(), m_psRegisters.end(), 0.0f);
    m_vsDirty = {0, kVertexShaderRegisters9};
    m_psDirty = {0, kPixelShaderRegisters9};
    m_inScene = false;
    markAllDirty();
}

void Device::markAllDirty() {
    m_targetsDirty = m_viewportDirty = m_scissorDirty = m_blendDirty = m_depthDirty = m_rasterDirty = true;
    m_shadersDirty = m_layoutDirty = m_indicesDirty = true;
    m_registersBound = false;
    m_samplersDirty = m_texturesDirty = m_streamsDirty = ~0u;
}

void Device::unbindAll() {
    for (auto& texture : m_textures)
        texture.reset();
    for (auto& stream : m_streams)
        stream = {};
    for (auto& target : m_targets)
        target.reset();
    m_indices.reset();
    m_declaration.reset();
    m_vertexShader.reset();
    m_pixelShader.reset();
    m_depth.reset();
}

void Device::unbindBelow() {
    IGpuDeviceContext* c = m_core->context.get();
    IGpuShaderResourceView* views[kSamplerStages9] = {};
    IGpuBuffer* buffers[kStreams] = {};
    const std::uint32_t strides[kStreams] = {};
    c->omSetRenderTargets(0, nullptr, nullptr);
    c->psSetShaderResources(0, kSamplerStages9, views);
    c->iaSetVertexBuffers(0, kStreams, buffers, strides, strides);
    c->iaSetIndexBuffer(nullptr, Format::R16_UINT, 0);
    c->iaSetInputLayout(nullptr);
    c->vsSetShader(nullptr);
    c->psSetShader(nullptr);
}

// ---- presentation and the lost/reset cycle -----------------------------------

GpuStatus Device::getDeviceCaps(DeviceCaps9* caps) {
    GpuStatus s = m_core->scripted("GetDeviceCaps");
    if (succeeded(s)) {
        *caps = m_core->engine->deviceCaps9();
        caps->deviceType = m_type;
    }
    m_core->note("GetDeviceCaps -> {}", statusOf(s));
    return s;
}

GpuStatus Device::present(WindowHandle) {
    GpuStatus s = m_core->scripted("Present");
    if (succeeded(s) && m_lost)
        s = GpuStatus::deviceLost;
    if (succeeded(s)) {
        const GpuStatus below = m_swapChain ? m_swapChain->present(1, 0) : GpuStatus::ok;
        if (below == GpuStatus::deviceRemoved || below == GpuStatus::deviceReset ||
            below == GpuStatus::deviceHung)
            s = GpuStatus::deviceLost;
    }
    if (s == GpuStatus::deviceLost || s == GpuStatus::deviceNotReset)
        m_lost = true;
    m_core->note("Present -> {}", statusOf(s));
    return s;
}

GpuStatus Device::testCooperativeLevel() {
    GpuStatus s = m_core->scripted("TestCooperativeLevel");
    if (s == GpuStatus::deviceLost || s == GpuStatus::deviceNotReset)
        m_lost = true;
    else if (succeeded(s) && m_lost)
        s = GpuStatus::deviceNotReset;
    m_core->note("TestCooperativeLevel -> {}", statusOf(s));
    return s;
}

GpuStatus Device::reset(PresentParameters9* parameters) {
    GpuStatus s = parameters ? m_core->scripted("Reset") : GpuStatus::d3d9InvalidCall;
    if (succeeded(s)) {
        unbindAll();
        unbindBelow();
        m_backBuffer.reset();
        m_autoDepth.reset();
        m_swapChain.reset();
        // The platform refuses while the application still holds anything of the default pool.
        if (m_core->liveDefaultPool > 0)
            s = GpuStatus::d3d9InvalidCall;
    }
    if (succeeded(s)) {
        resetState();
        s = makeSwapChain(parameters);
    }
    m_lost = failed(s);
    m_core->note("Reset {}x{} -> {}", parameters ? parameters->backBufferWidth : 0,
                 parameters ? parameters->backBufferHeight : 0, statusOf(s));
    return s;
}

// ---- resources ------------------------------------------------------------------

GpuStatus Device::createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                std::uint32_t usage, Format9 format, Pool9 pool, IGpu9Texture** out) {
    *out = nullptr;
    GpuStatus s = m_core->scripted("CreateTexture");
    std::unique_ptr<Image> image;
    if (succeeded(s))
        s = Image::create(m_core, {width, height, levels, format, usage, pool, 1}, &image);
    Texture* texture = succeeded(s) ? new Texture(m_core, std::move(image)) : nullptr;
    *out = texture;
    m_core->note("CreateTexture {}x{} levels={} usage=0x{:x} format={} pool={} -> {} {}", width, height,
                 levels, usage, static_cast<std::uint32_t>(format), static_cast<std::uint32_t>(pool),
                 statusOf(s), nameOf(texture));
    return s;
}

template <typename B>
GpuStatus Device::createBuffer(std::string_view call, std::string_view kind, std::uint32_t length, Pool9 pool,
                               std::uint32_t bind, B** out) {
    *out = nullptr;
    GpuStatus s = m_core->scripted(call);
    // Only the default pool is offered here: the back-end keeps its own copies.
    if (succeeded(s) && (length == 0 || pool != Pool9::DEFAULT))
        s = GpuStatus::d3d9InvalidCall;
    GpuRef<IGpuBuffer> below;
    if (succeeded(s)) {
        BufferDesc d;
        d.byteWidth = length;
        d.bindFlags = bind;
        s = m_core->device->createBuffer(&d, nullptr, below.put());
    }
    B* buffer = succeeded(s) ? new B(m_core, kind, length, std::move(below)) : nullptr;
    *out = buffer;
    m_core->note("{} {} -> {} {}", call, length, statusOf(s), nameOf(buffer));
    return s;
}

GpuStatus Device::createVertexBuffer(std::uint32_t length, std::uint32_t, std::uint32_t, Pool9 pool,
                                     IGpu9VertexBuffer** out) {
    VertexBuffer* buffer = nullptr;
    const GpuStatus s =
        createBuffer("CreateVertexBuffer", "vertexbuffer9", length, pool, BindFlag::VERTEX_BUFFER, &buffer);
    *out = buffer;
    return s;
}

GpuStatus Device::createIndexBuffer(std::uint32_t length, std::uint32_t, Format9 format, Pool9 pool,
                                    IGpu9IndexBuffer** out) {
    IndexBuffer* buffer = nullptr;
    GpuStatus s = GpuStatus::d3d9InvalidCall;
    if (format == Format9::INDEX16)
        s = createBuffer("CreateIndexBuffer", "indexbuffer9", length, pool, BindFlag::INDEX_BUFFER, &buffer);
    *out = buffer;
    return s;
}

GpuStatus Device::createVertexDeclaration(const VertexElement9* elements, IGpu9VertexDeclaration** out) {
    *out = nullptr;
    GpuStatus s = m_core->scripted("CreateVertexDeclaration");
    std::vector<VertexElement9> list;
    std::string text;
    for (const VertexElement9* e = elements; succeeded(s) && e && e->stream != kDeclEnd9.stream; ++e) {
        text += fmt::format(" [{} {} {} {} {}]", e->stream, e->offset, static_cast<int>(e->type),
                            static_cast<int>(e->usage), e->usageIndex);
        const bool duplicate = std::any_of(list.begin(), list.end(), [&](const VertexElement9& other) {
            return other.usage == e->usage && other.usageIndex == e->usageIndex;
        });
        if (e->type == DeclType9::UNUSED || e->stream >= kStreams || duplicate)
            s = GpuStatus::d3d9InvalidCall;
        list.push_back(*e);
    }
    if (succeeded(s) && (!elements || list.empty()))
        s = GpuStatus::d3d9InvalidCall;
    Declaration* declaration = succeeded(s) ? new Declaration(m_core, std::move(list)) : nullptr;
    *out = declaration;
    m_core->note("CreateVertexDeclaration{} -> {} {}", text, statusOf(s), nameOf(declaration));
    return s;
}

GpuStatus Device::createRenderTarget(std::uint32_t width, std::uint32_t height, Format9 format,
                                     MultiSample9 multiSample, std::uint32_t, bool, IGpu9Surface** out) {
    *out = nullptr;
    GpuStatus s = m_core->scripted("CreateRenderTarget");
    std::unique_ptr<Image> image;
    if (succeeded(s))
        s = Image::create(m_core,
                          {width, height, 1, format, Usage9::RENDERTARGET, Pool9::DEFAULT,
                           multiSample == MultiSample9::SAMPLES_4 ? 4u : 1u},
                          &image);
    Surface* surface = succeeded(s) ? new Surface(m_core, std::move(image)) : nullptr;
    *out = surface;
    m_core->note("CreateRenderTarget {}x{} format={} samples={} -> {} {}", width, height,
                 static_cast<std::uint32_t>(format), static_cast<std::uint32_t>(multiSample), statusOf(s),
                 nameOf(surface));
    return s;
}

GpuStatus Device::createOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, Format9 format,
                                              Pool9 pool, IGpu9Surface** out) {
    *out = nullptr;
    GpuStatus s = m_core->scripted("CreateOffscreenPlainSurface");
    std::unique_ptr<Image> image;
    if (succeeded(s) && pool == Pool9::MANAGED)
        s = GpuStatus::d3d9InvalidCall;
    if (succeeded(s))
        s = Image::create(m_core, {width, height, 1, format, 0, pool, 1}, &image);
    Surface* surface = succeeded(s) ? new Surface(m_core, std::move(image)) : nullptr;
    *out = surface;
    m_core->note("CreateOffscreenPlainSurface {}x{} format={} pool={} -> {} {}", width, height,
                 static_cast<std::uint32_t>(format), static_cast<std::uint32_t>(pool), statusOf(s),
                 nameOf(surface));
    return s;
}

template <typename S, typename Below>
GpuStatus Device::createShader(std::string_view call, std::string_view kind, const void* code,
                               std::size_t size, S** out) {
    *out = nullptr;
    GpuStatus s = m_core->scripted(call);
    GpuRef<Below> below;
    if (succeeded(s) && (!code || size == 0))
        s = GpuStatus::d3d9InvalidCall;
    if (succeeded(s)) {
        if constexpr (std::is_same_v<Below, IGpuVertexShader>)
            s = m_core->device->createVertexShader(code, size, below.put());
        else
            s = m_core->device->createPixelShader(code, size, below.put());
        if (failed(s))
            s = GpuStatus::d3d9InvalidCall;
    }
    S* shader = nullptr;
    if (succeeded(s)) {
        const auto* bytes = static_cast<const std::uint8_t*>(code);
        shader = new S(m_core, kind, std::move(below), std::vector<std::uint8_t>(bytes, bytes + size));
    }
    *out = shader;
    m_core->note("{} {} bytes -> {} {}", call, size, statusOf(s), nameOf(shader));
    return s;
}

GpuStatus Device::createVertexShader(const void* code, std::size_t size, IGpu9VertexShader** out) {
    VertexShader* shader = nullptr;
    const GpuStatus s =
        createShader<VertexShader, IGpuVertexShader>("CreateVertexShader", "vshader9", code, size, &shader);
    *out = shader;
    return s;
}

GpuStatus Device::createPixelShader(const void* code, std::size_t size, IGpu9PixelShader** out) {
    PixelShader* shader = nullptr;
    const GpuStatus s =
        createShader<PixelShader, IGpuPixelShader>("CreatePixelShader", "pshader9", code, size, &shader);
    *out = shader;
    return s;
}

GpuStatus Device::getRenderTarget(std::uint32_t index, IGpu9Surface** out) {
    *out = nullptr;
    GpuStatus s = m_core->scripted("GetRenderTarget");
    if (succeeded(s) && index >= kTargets)
        s = GpuStatus::d3d9InvalidCall;
    if (succeeded(s) && !m_targets[index])
        s = GpuStatus::d3d9NotFound;
    if (succeeded(s)) {
        m_targets[index]->addRef();
        *out = m_targets[index].get();
    }
    m_core->note("GetRenderTarget {} -> {} {}", index, statusOf(s), nameOf(static_cast<Surface*>(*out)));
    return s;
}

GpuStatus Device::getDepthStencilSurface(IGpu9Surface** out) {
    *out = nullptr;
    GpuStatus s = m_core->scripted("GetDepthStencilSurface");
    if (succeeded(s) && !m_depth)
        s = GpuStatus::d3d9NotFound;
    if (succeeded(s)) {
        m_depth->addRef();
        *out = m_depth.get();
    }
    m_core->note("GetDepthStencilSurface -> {} {}", statusOf(s), nameOf(static_cast<Surface*>(*out)));
    return s;
}

GpuStatus Device::getRenderTargetData(IGpu9Surface* renderTarget, IGpu9Surface* destination) {
    auto* source = static_cast<Surface*>(renderTarget);
    auto* target = static_cast<Surface*>(destination);
    GpuStatus s = m_core->scripted("GetRenderTargetData");
    if (succeeded(s) &&
        (!source || !target || !source->image().texture() || source->image().desc().samples > 1 ||
         source->image().desc().levels != 1 || !(source->image().desc().usage & Usage9::RENDERTARGET) ||
         target->image().desc().pool != Pool9::SYSTEMMEM ||
         target->image().desc().format != source->image().desc().format ||
         target->width() != source->width() || target->height() != source->height()))
        s = GpuStatus::d3d9InvalidCall;
    GpuRef<IGpuTexture2D> staging;
    if (succeeded(s)) {
        Texture2DDesc d;
        source->image().texture()->getDesc(&d);
        d.usage = Usage::STAGING;
        d.bindFlags = 0;
        d.cpuAccessFlags = CpuAccess::READ;
        d.miscFlags = 0;
        s = m_core->device->createTexture2D(&d, nullptr, staging.put());
    }
    if (succeeded(s)) {
        IGpuDeviceContext* c = m_core->context.get();
        c->copyResource(staging.get(), source->image().texture());
        MappedSubresource mapped;
        s = c->map(staging.get(), 0, MapType::READ, 0, &mapped);
        if (succeeded(s)) {
            Image& image = target->image();
            const std::uint32_t pitch = rowPitch(image.info(), image.levelWidth(0));
            std::vector<std::uint8_t>& bytes = image.memory(0);
            const std::uint32_t rows = rowCount(image.info(), image.levelHeight(0));
            for (std::uint32_t row = 0; row < rows; ++row)
                std::memcpy(bytes.data() + std::size_t(row) * pitch,
                            static_cast<const std::uint8_t*>(mapped.data) +
                                std::size_t(row) * mapped.rowPitch,
                            std::min(pitch, mapped.rowPitch));
            c->unmap(staging.get(), 0);
        }
    }
    m_core->note("GetRenderTargetData {} {} -> {}", nameOf(source), nameOf(target), statusOf(s));
    return s;
}

GpuStatus Device::stretchRect(IGpu9Surface* sourceSurface, const Rect* sourceRect,
                              IGpu9Surface* destinationSurface, const Rect* destinationRect, TextureFilter9) {
    auto* source = static_cast<Surface*>(sourceSurface);
    auto* target = static_cast<Surface*>(destinationSurface);
    GpuStatus s = m_core->scripted("StretchRect");
    if (succeeded(s) && (!source || !target || sourceRect || destinationRect || !source->image().texture() ||
                         !target->image().texture() || source->width() != target->width() ||
                         source->height() != target->height() || target->image().desc().samples > 1 ||
                         source->image().desc().levels != 1 || target->image().desc().levels != 1))
        s = GpuStatus::d3d9InvalidCall;
    if (succeeded(s)) {
        IGpuDeviceContext* c = m_core->context.get();
        if (source->image().desc().samples > 1)
            c->resolveSubresource(target->image().texture(), 0, source->image().texture(), 0,
                                  source->image().info().format);
        else
            c->copyResource(target->image().texture(), source->image().texture());
    }
    m_core->note("StretchRect {} {} -> {}", nameOf(source), nameOf(target), statusOf(s));
    return s;
}

// ---- state -----------------------------------------------------------------------

GpuStatus Device::beginScene() {
    const GpuStatus s = m_inScene ? GpuStatus::d3d9InvalidCall : GpuStatus::ok;
    m_inScene = true;
    m_core->note("BeginScene -> {}", statusOf(s));
    return s;
}

GpuStatus Device::endScene() {
    const GpuStatus s = m_inScene ? GpuStatus::ok : GpuStatus::d3d9InvalidCall;
    m_inScene = false;
    m_core->note("EndScene -> {}", statusOf(s));
    return s;
}

GpuStatus Device::setRenderTarget(std::uint32_t index, IGpu9Surface* surface) {
    auto* target = static_cast<Surface*>(surface);
    GpuStatus s = m_core->scripted("SetRenderTarget");
    if (succeeded(s) && (index >= kTargets || (index == 0 && !target) ||
                         (target && !(target->image().desc().usage & Usage9::RENDERTARGET))))
        s = GpuStatus::d3d9InvalidCall;
    if (succeeded(s)) {
        m_targets[index] = GpuRef<Surface>::share(target);
        m_targetsDirty = true;
        if (index == 0) {
            m_viewport = {0, 0, target->width(), target->height(), 0.0f, 1.0f};
            m_scissor = {0, 0, static_cast<std::int32_t>(target->width()),
                         static_cast<std::int32_t>(target->height())};
            m_viewportDirty = m_scissorDirty = true;
        }
    }
    m_core->note("SetRenderTarget {} {} -> {}", index, nameOf(target), statusOf(s));
    return s;
}

GpuStatus Device::setDepthStencilSurface(IGpu9Surface* surface) {
    auto* depth = static_cast<Surface*>(surface);
    GpuStatus s = m_core->scripted("SetDepthStencilSurface");
    if (succeeded(s) && depth && !(depth->image().desc().usage & Usage9::DEPTHSTENCIL))
        s = GpuStatus::d3d9InvalidCall;
    if (succeeded(s)) {
        m_depth = GpuRef<Surface>::share(depth);
        m_targetsDirty = m_depthDirty = true;
    }
    m_core->note("SetDepthStencilSurface {} -> {}", nameOf(depth), statusOf(s));
    return s;
}

GpuStatus Device::setViewport(const Viewport9* viewport) {
    GpuStatus s = viewport ? GpuStatus::ok : GpuStatus::d3d9InvalidCall;
    // The viewport must lie inside render target 0.
    if (succeeded(s) && m_targets[0] &&
        (std::uint64_t(viewport->x) + viewport->width > m_targets[0]->width() ||
         std::uint64_t(viewport->y) + viewport->height > m_targets[0]->height()))
        s = GpuStatus::d3d9InvalidCall;
    if (succeeded(s)) {
        m_viewport = *viewport;
        m_viewportDirty = true;
    }
    m_core->note("SetViewport {},{} {}x{} -> {}", viewport ? viewport->x : 0, viewport ? viewport->y : 0,
                 viewport ? viewport->width : 0, viewport ? viewport->height : 0, statusOf(s));
    return s;
}

GpuStatus Device::setScissorRect(const Rect* rect) {
    GpuStatus s = m_core->scripted("SetScissorRect");
    if (succeeded(s) && !rect)
        s = GpuStatus::d3d9InvalidCall;
    if (succeeded(s)) {
        m_scissor = *rect;
        m_scissorDirty = true;
    }
    m_core->note("SetScissorRect {},{},{},{} -> {}", rect ? rect->left : 0, rect ? rect->top : 0,
                 rect ? rect->right : 0, rect ? rect->bottom : 0, statusOf(s));
    return s;
}

GpuStatus Device::setRenderState(RenderState9 state, std::uint32_t value) {
    const std::uint32_t index = rs(state);
    const GpuStatus s = index < kRenderStateCount9 ? GpuStatus::ok : GpuStatus::d3d9InvalidCall;
    if (succeeded(s)) {
        m_renderStates[index] = value;
        switch (state) {
        case RenderState9::SRCBLEND:
        case RenderState9::DESTBLEND:
        case RenderState9::ALPHABLENDENABLE:
        case RenderState9::COLORWRITEENABLE:
        case RenderState9::BLENDOP:
        case RenderState9::SEPARATEALPHABLENDENABLE:
        case RenderState9::SRCBLENDALPHA:
        case RenderState9::DESTBLENDALPHA:
        case RenderState9::BLENDOPALPHA:
            m_blendDirty = true;
            break;
        case RenderState9::CULLMODE:
        case RenderState9::MULTISAMPLEANTIALIAS:
        case RenderState9::SCISSORTESTENABLE:
            m_rasterDirty = true;
            break;
        default:
            m_depthDirty = true;
            break;
        }
    }
    m_core->note("SetRenderState {} {} -> {}", renderStateName9(state), value, statusOf(s));
    return s;
}

GpuStatus Device::setSamplerState(std::uint32_t sampler, SamplerState9 type, std::uint32_t value) {
    const auto index = static_cast<std::uint32_t>(type);
    const GpuStatus s =
        sampler < kSamplerStages9 && index < kSamplerStateCount9 ? GpuStatus::ok : GpuStatus::d3d9InvalidCall;
    if (succeeded(s)) {
        m_samplerStates[sampler][index] = value;
        m_samplersDirty |= 1u << sampler;
    }
    m_core->note("SetSamplerState {} {} {} -> {}", sampler, samplerStateName9(type), value, statusOf(s));
    return s;
}

GpuStatus Device::setTexture(std::uint32_t stage, IGpu9Texture* texture) {
    auto* t = static_cast<Texture*>(texture);
    GpuStatus s = m_core->scripted("SetTexture");
    if (succeeded(s) && stage >= kSamplerStages9)
        s = GpuStatus::d3d9InvalidCall;
    if (succeeded(s)) {
        m_textures[stage] = GpuRef<Texture>::share(t);
        m_texturesDirty |= 1u << stage;
    }
    m_core->note("SetTexture {} {} -> {}", stage, nameOf(t), statusOf(s));
    return s;
}

GpuStatus Device::setStreamSource(std::uint32_t stream, IGpu9VertexBuffer* buffer, std::uint32_t offset,
                                  std::uint32_t stride) {
    auto* b = static_cast<VertexBuffer*>(buffer);
    GpuStatus s = m_core->scripted("SetStreamSource");
    if (succeeded(s) && stream >= kStreams)
        s = GpuStatus::d3d9InvalidCall;
    if (succeeded(s)) {
        m_streams[stream] = {GpuRef<VertexBuffer>::share(b), offset, stride};
        m_streamsDirty |= 1u << stream;
    }
    m_core->note("SetStreamSource {} {} {} {} -> {}", stream, nameOf(b), offset, stride, statusOf(s));
    return s;
}

GpuStatus Device::setIndices(IGpu9IndexBuffer* buffer) {
    auto* b = static_cast<IndexBuffer*>(buffer);
    const GpuStatus s = m_core->scripted("SetIndices");
    if (succeeded(s)) {
        m_indices = GpuRef<IndexBuffer>::share(b);
        m_indicesDirty = true;
    }
    m_core->note("SetIndices {} -> {}", nameOf(b), statusOf(s));
    return s;
}

GpuStatus Device::setVertexDeclaration(IGpu9VertexDeclaration* declaration) {
    auto* d = static_cast<Declaration*>(declaration);
    const GpuStatus s = m_core->scripted("SetVertexDeclaration");
    if (succeeded(s)) {
        m_declaration = GpuRef<Declaration>::share(d);
        m_layoutDirty = true;
    }
    m_core->note("SetVertexDeclaration {} -> {}", nameOf(d), statusOf(s));
    return s;
}

GpuStatus Device::setVertexShader(IGpu9VertexShader* shader) {
    auto* v = static_cast<VertexShader*>(shader);
    const GpuStatus s = m_core->scripted("SetVertexShader");
    if (succeeded(s)) {
        m_vertexShader = GpuRef<VertexShader>::share(v);
        m_shadersDirty = m_layoutDirty = true;
    }
    m_core->note("SetVertexShader {} -> {}", nameOf(v), statusOf(s));
    return s;
}

GpuStatus Device::setPixelShader(IGpu9PixelShader* shader) {
    auto* p = static_cast<PixelShader*>(shader);
    const GpuStatus s = m_core->scripted("SetPixelShader");
    if (succeeded(s)) {
        m_pixelShader = GpuRef<PixelShader>::share(p);
        m_shadersDirty = true;
    }
    m_core->note("SetPixelShader {} -> {}", nameOf(p), statusOf(s));
    return s;
}

GpuStatus Device::setConstants(std::string_view call, std::vector<float>& file, Range& dirty,
                               std::uint32_t start, const float* data, std::uint32_t count) {
    const auto registers = static_cast<std::uint32_t>(file.size() / 4);
    GpuStatus s = m_core->scripted(call);
    if (succeeded(s) && (!data || start > registers || count > registers - start))
        s = GpuStatus::d3d9InvalidCall;
    if (succeeded(s) && count) {
        std::memcpy(file.data() + std::size_t(start) * 4, data, std::size_t(count) * 16);
        dirty.from = dirty.empty() ? start : std::min(dirty.from, start);
        dirty.to = std::max(dirty.to, start + count);
    }
    std::string values;
    for (std::uint32_t i = 0; m_core->records && data && i < count * 4 && i < 8; ++i)
        values += fmt::format("{}{}", i ? "," : "", data[i]);
    m_core->note("{} {} {} [{}] -> {}", call, start, count, values, statusOf(s));
    return s;
}

GpuStatus Device::setVertexShaderConstantF(std::uint32_t start, const float* data, std::uint32_t count) {
    return setConstants("SetVertexShaderConstantF", m_vsRegisters, m_vsDirty, start, data, count);
}

GpuStatus Device::setPixelShaderConstantF(std::uint32_t start, const float* data, std::uint32_t count) {
    return setConstants("SetPixelShaderConstantF", m_psRegisters, m_psDirty, start, data, count);
}

} // namespace F2::renderer::gpu::gpu9
