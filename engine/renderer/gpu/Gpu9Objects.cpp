#include "engine/renderer/gpu/Gpu9Objects.h"

#include <algorithm>
#include <cstring>

namespace F2::renderer::gpu::gpu9 {

namespace {

using Convert = FormatInfo::Convert;

bool validRect(const Rect& r, std::uint32_t width, std::uint32_t height) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
           static_cast<std::uint32_t>(r.right) <= width && static_cast<std::uint32_t>(r.bottom) <= height;
}

// One row of a level's copy as the device below stores it.
void convertRow(Convert convert, const std::uint8_t* in, std::uint32_t pixels, std::uint8_t* out) {
    for (std::uint32_t x = 0; x < pixels; ++x, out += 4) {
        switch (convert) {
        case Convert::opaque:
            std::memcpy(out, in + 4 * x, 3);
            out[3] = 0xFF;
            break;
        case Convert::alpha8:
            out[0] = out[1] = out[2] = 0;
            out[3] = in[x];
            break;
        case Convert::luminanceAlpha8:
            out[0] = out[1] = out[2] = in[2 * x];
            out[3] = in[2 * x + 1];
            break;
        case Convert::argb4444: {
            const unsigned v = in[2 * x] | (in[2 * x + 1] << 8);
            out[0] = static_cast<std::uint8_t>(((v >> 8) & 15) * 17);
            out[1] = static_cast<std::uint8_t>(((v >> 4) & 15) * 17);
            out[2] = static_cast<std::uint8_t>((v & 15) * 17);
            out[3] = static_cast<std::uint8_t>((v >> 12) * 17);
            break;
        }
        case Convert::none:
            break;
        }
    }
}

const char* semanticName(DeclUsage9 usage) {
    switch (usage) {
    case DeclUsage9::POSITION:
        return "POSITION";
    case DeclUsage9::COLOR:
        return "COLOR";
    case DeclUsage9::TEXCOORD:
        break;
    }
    return "TEXCOORD";
}

// The device below reads no unnormalised shorts or bytes as floats: those have no format here.
Format vertexFormat(DeclType9 type) {
    switch (type) {
    case DeclType9::FLOAT1:
        return Format::R32_FLOAT;
    case DeclType9::FLOAT2:
        return Format::R32G32_FLOAT;
    case DeclType9::FLOAT3:
        return Format::R32G32B32_FLOAT;
    case DeclType9::FLOAT4:
        return Format::R32G32B32A32_FLOAT;
    case DeclType9::UBYTE4N:
        return Format::R8G8B8A8_UNORM;
    case DeclType9::SHORT2N:
        return Format::R16G16_SNORM;
    case DeclType9::SHORT4N:
        return Format::R16G16B16A16_SNORM;
    default:
        return Format::UNKNOWN;
    }
}

} // namespace

const FormatInfo* formatInfo(Format9 format) {
    static const FormatInfo argb{Format::B8G8R8A8_UNORM, 4, 0, Convert::none, false, true};
    static const FormatInfo xrgb{Format::B8G8R8A8_UNORM, 4, 0, Convert::opaque, false, true};
    static const FormatInfo rgb565{Format::B5G6R5_UNORM, 2, 0, Convert::none, false, true};
    static const FormatInfo argb1555{Format::B5G5R5A1_UNORM, 2};
    static const FormatInfo argb4444{Format::R8G8B8A8_UNORM, 2, 0, Convert::argb4444};
    static const FormatInfo a8{Format::R8G8B8A8_UNORM, 1, 0, Convert::alpha8};
    static const FormatInfo a8l8{Format::R8G8B8A8_UNORM, 2, 0, Convert::luminanceAlpha8};
    static const FormatInfo d16{Format::D16_UNORM, 2, 0, Convert::none, true};
    static const FormatInfo d24{Format::D24_UNORM_S8_UINT, 4, 0, Convert::none, true};
    static const FormatInfo d32{Format::D32_FLOAT, 4, 0, Convert::none, true};
    static const FormatInfo dxt1{Format::BC1_UNORM, 0, 8};
    static const FormatInfo dxt3{Format::BC2_UNORM, 0, 16};
    static const FormatInfo dxt5{Format::BC3_UNORM, 0, 16};
    static const FormatInfo half4{Format::R16G16B16A16_FLOAT, 8};
    static const FormatInfo float4{Format::R32G32B32A32_FLOAT, 16};
    switch (format) {
    case Format9::A8R8G8B8:
        return &argb;
    case Format9::X8R8G8B8:
        return &xrgb;
    case Format9::R5G6B5:
        return &rgb565;
    case Format9::A1R5G5B5:
        return &argb1555;
    case Format9::A4R4G4B4:
        return &argb4444;
    case Format9::A8:
        return &a8;
    case Format9::A8L8:
        return &a8l8;
    case Format9::D16:
        return &d16;
    case Format9::D24S8:
    case Format9::D24X8:
        return &d24;
    case Format9::D32:
        return &d32;
    case Format9::DXT1:
        return &dxt1;
    case Format9::DXT3:
        return &dxt3;
    case Format9::DXT5:
        return &dxt5;
    case Format9::A16B16G16R16F:
        return &half4;
    case Format9::A32B32G32R32F:
        return &float4;
    case Format9::UNKNOWN:
    case Format9::INDEX16:
        break;
    }
    return nullptr;
}

std::uint32_t rowPitch(const FormatInfo& info, std::uint32_t width) {
    return info.blockBytes ? (width + 3) / 4 * info.blockBytes : width * info.bytesPerPixel;
}

std::uint32_t rowCount(const FormatInfo& info, std::uint32_t height) {
    return info.blockBytes ? (height + 3) / 4 : height;
}

std::string statusOf(GpuStatus status) {
    return statusName(status);
}

// ---- images ----------------------------------------------------------------

Image::Image(CorePtr core, Desc desc)
    : m_core(std::move(core))
    , m_desc(desc)
    , m_info(formatInfo(desc.format))
    , m_locks(desc.levels) {
    if (m_desc.pool == Pool9::DEFAULT)
        ++m_core->liveDefaultPool;
}

Image::Image(CorePtr core, Desc desc, GpuRef<IGpuTexture2D> texture)
    : Image(std::move(core), desc) {
    m_texture = std::move(texture);
}

Image::~Image() {
    if (m_desc.pool == Pool9::DEFAULT)
        --m_core->liveDefaultPool;
}

GpuStatus Image::create(const CorePtr& core, Desc desc, std::unique_ptr<Image>* out) {
    out->reset();
    const FormatInfo* info = formatInfo(desc.format);
    if (!info || desc.width == 0 || desc.height == 0 || desc.samples == 0)
        return GpuStatus::d3d9InvalidCall;
    const std::uint32_t chain = mipLevelCount(desc.width, desc.height);
    if (desc.levels == 0)
        desc.levels = chain;
    const bool target = desc.usage & Usage9::RENDERTARGET;
    const bool depth = desc.usage & Usage9::DEPTHSTENCIL;
    const bool dynamic = desc.usage & Usage9::DYNAMIC;
    if (desc.levels > chain || info->depth != depth || (target && depth) ||
        (desc.pool == Pool9::MANAGED && (target || depth || dynamic)) ||
        (desc.pool == Pool9::SYSTEMMEM && (target || depth)) || (desc.samples > 1 && !target && !depth) ||
        (info->blockBytes && (target || depth)))
        return GpuStatus::d3d9InvalidCall;
    std::unique_ptr<Image> image(new Image(core, desc));
    if (desc.pool != Pool9::SYSTEMMEM) {
        Texture2DDesc t;
        t.width = desc.width;
        t.height = desc.height;
        t.mipLevels = desc.levels;
        t.format = info->format;
        t.sampleDesc = {desc.samples, 0};
        if (depth)
            t.bindFlags = BindFlag::DEPTH_STENCIL;
        else if (desc.samples > 1)
            t.bindFlags = BindFlag::RENDER_TARGET;
        else
            t.bindFlags = BindFlag::SHADER_RESOURCE | (target ? BindFlag::RENDER_TARGET : 0);
        if (GpuStatus s = core->device->createTexture2D(&t, nullptr, image->m_texture.put()); failed(s))
            return s;
        if (t.bindFlags & BindFlag::SHADER_RESOURCE) {
            if (GpuStatus s = core->device->createShaderResourceView(image->m_texture.get(), nullptr,
                                                                     image->m_view.put());
                failed(s))
                return s;
        }
    }
    if (desc.pool != Pool9::DEFAULT || dynamic) {
        image->m_memory.resize(desc.levels);
        for (std::uint32_t level = 0; level < desc.levels; ++level)
            image->m_memory[level].assign(std::size_t(rowPitch(*info, image->levelWidth(level))) *
                                              rowCount(*info, image->levelHeight(level)),
                                          0);
    }
    *out = std::move(image);
    return GpuStatus::ok;
}

std::uint32_t Image::levelWidth(std::uint32_t level) const {
    return std::max(1u, m_desc.width >> level);
}

std::uint32_t Image::levelHeight(std::uint32_t level) const {
    return std::max(1u, m_desc.height >> level);
}

IGpuRenderTargetView* Image::renderTargetView(std::uint32_t level) {
    if (!m_texture || level >= m_desc.levels)
        return nullptr;
    if (m_targets.size() <= level)
        m_targets.resize(m_desc.levels);
    if (!m_targets[level]) {
        RenderTargetViewDesc d;
        d.format = m_info->format;
        d.viewDimension = m_desc.samples > 1 ? ViewDimension::TEXTURE2DMS : ViewDimension::TEXTURE2D;
        d.mipSlice = level;
        m_core->device->createRenderTargetView(m_texture.get(), &d, m_targets[level].put());
    }
    return m_targets[level].get();
}

IGpuDepthStencilView* Image::depthStencilView() {
    if (!m_texture || !m_info->depth)
        return nullptr;
    if (!m_depthView) {
        DepthStencilViewDesc d;
        d.format = m_info->format;
        d.viewDimension = m_desc.samples > 1 ? ViewDimension::TEXTURE2DMS : ViewDimension::TEXTURE2D;
        m_core->device->createDepthStencilView(m_texture.get(), &d, m_depthView.put());
    }
    return m_depthView.get();
}

GpuStatus Image::lock(std::uint32_t level, LockedRect9* locked, const Rect* rect, std::uint32_t flags) {
    if (!locked || level >= m_desc.levels || m_memory.empty() || m_locks[level].active)
        return GpuStatus::d3d9InvalidCall;
    const std::uint32_t w = levelWidth(level), h = levelHeight(level);
    const Rect r = rect ? *rect : Rect{0, 0, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
    if (!validRect(r, w, h))
        return GpuStatus::d3d9InvalidCall;
    const std::uint32_t pitch = rowPitch(*m_info, w);
    const std::size_t offset = std::size_t(rowCount(*m_info, static_cast<std::uint32_t>(r.top))) * pitch +
                               (m_info->blockBytes ? std::size_t(r.left) / 4 * m_info->blockBytes
                                                   : std::size_t(r.left) * m_info->bytesPerPixel);
    locked->pitch = static_cast<std::int32_t>(pitch);
    locked->bits = m_memory[level].data() + offset;
    m_locks[level] = {true, r, flags};
    return GpuStatus::ok;
}

GpuStatus Image::unlock(std::uint32_t level) {
    if (level >= m_desc.levels || !m_locks[level].active)
        return GpuStatus::d3d9InvalidCall;
    m_locks[level].active = false;
    if (m_texture && !(m_locks[level].flags & Lock9::READONLY))
        upload(level, m_locks[level].rect);
    return GpuStatus::ok;
}

void Image::upload(std::uint32_t level, const Rect& rect) {
    const std::uint32_t pitch = rowPitch(*m_info, levelWidth(level));
    const std::uint8_t* bytes = m_memory[level].data();
    IGpuDeviceContext* context = m_core->context.get();
    if (m_info->blockBytes) {
        context->updateSubresource(m_texture.get(), level, nullptr, bytes, pitch, 0);
        return;
    }
    const auto width = static_cast<std::uint32_t>(rect.right - rect.left);
    const auto height = static_cast<std::uint32_t>(rect.bottom - rect.top);
    const Box box{static_cast<std::uint32_t>(rect.left),  static_cast<std::uint32_t>(rect.top),    0,
                  static_cast<std::uint32_t>(rect.right), static_cast<std::uint32_t>(rect.bottom), 1};
    const std::uint8_t* first =
        bytes + std::size_t(rect.top) * pitch + std::size_t(rect.left) * m_info->bytesPerPixel;
    if (m_info->convert == Convert::none) {
        context->updateSubresource(m_texture.get(), level, &box, first, pitch, 0);
        return;
    }
    std::vector<std::uint8_t> rows(std::size_t(width) * 4 * height);
    for (std::uint32_t y = 0; y < height; ++y)
        convertRow(m_info->convert, first + std::size_t(y) * pitch, width,
                   rows.data() + std::size_t(y) * width * 4);
    context->updateSubresource(m_texture.get(), level, &box, rows.data(), width * 4, 0);
}

void Image::generateMips() {
    if ((m_desc.usage & Usage9::AUTOGENMIPMAP) && m_view)
        m_core->context->generateMips(m_view.get());
}

// ---- textures and surfaces ---------------------------------------------------

GpuStatus Texture::getSurfaceLevel(std::uint32_t level, IGpu9Surface** out) {
    *out = nullptr;
    GpuStatus s = m_core->scripted("GetSurfaceLevel");
    if (succeeded(s) && level >= m_image->desc().levels)
        s = GpuStatus::d3d9InvalidCall;
    Surface* surface = succeeded(s) ? new Surface(m_core, this, level) : nullptr;
    *out = surface;
    m_core->note("GetSurfaceLevel {} {} -> {} {}", m_name, level, statusOf(s), nameOf(surface));
    return s;
}

GpuStatus Texture::lockRect(std::uint32_t level, LockedRect9* locked, const Rect* rect, std::uint32_t flags) {
    GpuStatus s = m_core->scripted("LockRect");
    if (succeeded(s))
        s = m_image->lock(level, locked, rect, flags);
    m_core->note("LockRect {} {} flags=0x{:x} -> {}", m_name, level, flags, statusOf(s));
    return s;
}

GpuStatus Texture::unlockRect(std::uint32_t level) {
    const GpuStatus s = m_image->unlock(level);
    m_core->note("UnlockRect {} {} -> {}", m_name, level, statusOf(s));
    return s;
}

void Texture::generateMipSubLevels() {
    m_image->generateMips();
    m_core->note("GenerateMipSubLevels {}", m_name);
}

GpuStatus Surface::getDesc(SurfaceDesc9* desc) {
    const Image& i = image();
    const auto& d = i.desc();
    desc->format = d.format;
    desc->type = ResourceType9::SURFACE;
    desc->usage = d.usage;
    desc->pool = d.pool;
    desc->multiSampleType = d.samples > 1 ? MultiSample9::SAMPLES_4 : MultiSample9::NONE;
    desc->multiSampleQuality = 0;
    desc->width = i.levelWidth(m_level);
    desc->height = i.levelHeight(m_level);
    m_core->note("GetDesc {}", m_name);
    return GpuStatus::ok;
}

GpuStatus Surface::lockRect(LockedRect9* locked, const Rect* rect, std::uint32_t flags) {
    GpuStatus s = m_core->scripted("LockRect");
    if (succeeded(s))
        s = image().lock(m_level, locked, rect, flags);
    m_core->note("LockRect {} flags=0x{:x} -> {}", m_name, flags, statusOf(s));
    return s;
}

GpuStatus Surface::unlockRect() {
    const GpuStatus s = image().unlock(m_level);
    m_core->note("UnlockRect {} -> {}", m_name, statusOf(s));
    return s;
}

// ---- buffers -------------------------------------------------------------------

template <typename I>
GpuStatus Buffer<I>::lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) {
    const auto length = static_cast<std::uint32_t>(m_memory.size());
    GpuStatus s = this->m_core->scripted("Lock");
    if (succeeded(s) && (!data || offset > length || (size && size > length - offset)))
        s = GpuStatus::d3d9InvalidCall;
    if (succeeded(s)) {
        if (size == 0)
            size = length - offset;
        *data = m_memory.data() + offset;
        m_from = m_locks ? std::min(m_from, offset) : offset;
        m_to = m_locks ? std::max(m_to, offset + size) : offset + size;
        m_writes = m_writes || !(flags & Lock9::READONLY);
        ++m_locks;
    } else if (data) {
        *data = nullptr;
    }
    this->m_core->note("Lock {} {} {} flags=0x{:x} -> {}", this->m_name, offset, size, flags, statusOf(s));
    return s;
}

template <typename I> GpuStatus Buffer<I>::unlock() {
    GpuStatus s = GpuStatus::ok;
    if (m_locks == 0) {
        s = GpuStatus::d3d9InvalidCall;
    } else if (--m_locks == 0) {
        if (m_writes && m_to > m_from) {
            const Box box{m_from, 0, 0, m_to, 1, 1};
            this->m_core->context->updateSubresource(m_buffer.get(), 0, &box, m_memory.data() + m_from, 0, 0);
        }
        m_writes = false;
    }
    this->m_core->note("Unlock {} -> {}", this->m_name, statusOf(s));
    return s;
}

template class Buffer<IGpu9VertexBuffer>;
template class Buffer<IGpu9IndexBuffer>;

// ---- declarations ----------------------------------------------------------------

IGpuInputLayout* Declaration::inputLayout(VertexShader* shader) {
    if (!shader)
        return nullptr;
    auto it = m_layouts.find(shader->id());
    if (it != m_layouts.end())
        return it->second.get();
    std::vector<InputElementDesc> elements;
    for (const VertexElement9& e : m_elements) {
        InputElementDesc d;
        d.semanticName = semanticName(e.usage);
        d.semanticIndex = e.usageIndex;
        d.format = vertexFormat(e.type);
        d.inputSlot = e.stream;
        d.alignedByteOffset = e.offset;
        elements.push_back(d);
    }
    GpuRef<IGpuInputLayout> layout;
    m_core->device->createInputLayout(elements.data(), static_cast<std::uint32_t>(elements.size()),
                                      shader->code().data(), shader->code().size(), layout.put());
    // A failure is kept too: the pair will not work any better the next time.
    return m_layouts.emplace(shader->id(), std::move(layout)).first->second.get();
}

} // namespace F2::renderer::gpu::gpu9
