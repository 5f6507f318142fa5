#include "engine/renderer/gpu/GlEngine.h"

#include "engine/base/Logger.h"
#include "engine/renderer/gpu/GpuLibrary.h"
#include "engine/renderer/gpu/IGpuDevice.h"
#include "engine/renderer/gpu/IGpuDeviceContext.h"
#include "engine/renderer/gpu/IGpuSwapChain.h"
#include "engine/renderer/gpu/ShaderContainer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace F2::renderer::gpu {

namespace {
// The engine whose context is current on this thread.
thread_local GlEngine::Shared* t_current = nullptr;
} // namespace

// The engine's one OpenGL context, its functions and what all objects share.
struct GlEngine::Shared {
    Backing backing = Backing::eglSurfaceless;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext eglContext = EGL_NO_CONTEXT;
    SDL_Window* window = nullptr;
    bool ownsWindow = false;
    SDL_GLContext sdlContext = nullptr;
    GlFunctions gl;
    std::string renderer;
    bool s3tc = false;
    bool bptc = false;
    DeviceCaps9 caps9;
    GLuint defaultSampler = 0;
    std::uint64_t nextShaderId = 1;
    // Linked programs by (vertex shader id, pixel shader id).
    std::map<std::pair<std::uint64_t, std::uint64_t>, GLuint> programs;
    // Bumped whenever something outside a device context touched GL state.
    std::uint64_t stateEpoch = 1;
    void* lastContext = nullptr;

    ~Shared() {
        if (current()) {
            for (auto& [key, program] : programs)
                gl.DeleteProgram(program);
            if (defaultSampler)
                gl.DeleteSamplers(1, &defaultSampler);
        }
        // A later engine may be made at this address: it must make its own context current.
        if (t_current == this)
            t_current = nullptr;
        if (eglContext != EGL_NO_CONTEXT) {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, eglContext);
        }
        if (sdlContext)
            SDL_GL_DeleteContext(sdlContext);
        if (ownsWindow && window)
            SDL_DestroyWindow(window);
    }

    bool current() {
        if (t_current == this)
            return true;
        bool ok = false;
        if (eglContext != EGL_NO_CONTEXT)
            ok = eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext);
        else if (sdlContext)
            ok = SDL_GL_MakeCurrent(window, sdlContext) == 0;
        if (ok)
            t_current = this;
        return ok;
    }

    bool finishSetUp(GlFunctions::Lookup lookup) {
        if (!gl.load(lookup))
            return false;
        const auto* name = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
        if (!name)
            return false;
        renderer = name;
        GLint count = 0;
        gl.GetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; ++i) {
            const std::string ext = reinterpret_cast<const char*>(gl.GetStringi(GL_EXTENSIONS, i));
            s3tc = s3tc || ext == "GL_EXT_texture_compression_s3tc";
            bptc = bptc || ext == "GL_ARB_texture_compression_bptc";
        }
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.GenSamplers(1, &defaultSampler);
        gl.SamplerParameteri(defaultSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gl.SamplerParameteri(defaultSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.SamplerParameteri(defaultSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.SamplerParameteri(defaultSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.Enable(GL_MULTISAMPLE);
        return true;
    }

    void forgetShader(std::uint64_t id) {
        if (!current())
            return;
        for (auto it = programs.begin(); it != programs.end();) {
            if (it->first.first == id || it->first.second == id) {
                gl.DeleteProgram(it->second);
                it = programs.erase(it);
            } else
                ++it;
        }
    }
};

namespace {

using Shared = GlEngine::Shared;
using SharedPtr = std::shared_ptr<Shared>;

void* eglLookup(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}
void* sdlLookup(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

// ---- formats -------------------------------------------------------------

struct GlFormat {
    GLenum internal = 0;
    GLenum format = 0;
    GLenum type = 0;
    bool compressed = false;
    bool renderable = false;
    bool depth = false;
};

GlFormat glFormat(Format f, const Shared& s) {
    switch (f) {
    case Format::R8G8B8A8_UNORM:
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false, true};
    case Format::B8G8R8A8_UNORM:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false, true};
    case Format::R8_UNORM:
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, false, true};
    case Format::R8G8_UNORM:
        return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, false, true};
    case Format::B5G6R5_UNORM:
        return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false, true};
    case Format::B5G5R5A1_UNORM:
        return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false, true};
    case Format::R16G16B16A16_UNORM:
        return {GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, false, true};
    case Format::R16G16B16A16_FLOAT:
        return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, false, true};
    case Format::R16_UNORM:
        return {GL_R16, GL_RED, GL_UNSIGNED_SHORT, false, true};
    case Format::R16G16_UNORM:
        return {GL_RG16, GL_RG, GL_UNSIGNED_SHORT, false, true};
    case Format::R16_FLOAT:
        return {GL_R16F, GL_RED, GL_HALF_FLOAT, false, true};
    case Format::R32G32B32A32_FLOAT:
        return {GL_RGBA32F, GL_RGBA, GL_FLOAT, false, true};
    case Format::R32G32B32_FLOAT:
        return {GL_RGB32F, GL_RGB, GL_FLOAT, false, false};
    case Format::R32G32_FLOAT:
        return {GL_RG32F, GL_RG, GL_FLOAT, false, true};
    case Format::R32_FLOAT:
        return {GL_R32F, GL_RED, GL_FLOAT, false, true};
    case Format::D16_UNORM:
        return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false, false, true};
    case Format::D32_FLOAT:
        return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, false, false, true};
    case Format::D24_UNORM_S8_UINT:
        return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, false, false, true};
    case Format::BC1_UNORM:
        return {s.s3tc ? 0x83F1u : 0u, 0, 0, true};
    case Format::BC2_UNORM:
        return {s.s3tc ? 0x83F2u : 0u, 0, 0, true};
    case Format::BC3_UNORM:
        return {s.s3tc ? 0x83F3u : 0u, 0, 0, true};
    case Format::BC4_UNORM:
        return {GL_COMPRESSED_RED_RGTC1, 0, 0, true};
    case Format::BC5_UNORM:
        return {GL_COMPRESSED_RG_RGTC2, 0, 0, true};
    case Format::BC6H_SF16:
        return {s.bptc ? 0x8E8Eu : 0u, 0, 0, true};
    case Format::BC7_UNORM:
        return {s.bptc ? 0x8E8Cu : 0u, 0, 0, true};
    default:
        return {};
    }
}

// ---- reference counting --------------------------------------------------

template <typename I> class GlObject : public I {
public:
    explicit GlObject(SharedPtr shared)
        : m_shared(std::move(shared)) {}
    std::uint32_t addRef() override { return ++m_refs; }
    std::uint32_t release() override {
        const std::uint32_t n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }
    std::uint32_t refs() const { return m_refs; }

protected:
    ~GlObject() override = default;
    const GlFunctions& gl() const { return m_shared->gl; }

    SharedPtr m_shared;
    std::atomic<std::uint32_t> m_refs{1};
};

template <typename T> GpuRef<T> shareRef(T* p) {
    return GpuRef<T>::share(p);
}

// ---- resources -----------------------------------------------------------

class GlTexture : public GlObject<IGpuTexture2D> {
public:
    GlTexture(SharedPtr shared, const Texture2DDesc& desc, const GlFormat& format)
        : GlObject(std::move(shared))
        , m_desc(desc)
        , m_format(format) {}
    ~GlTexture() override {
        if (m_texture && m_shared->current())
            gl().DeleteTextures(1, &m_texture);
    }
    ResourceDimension dimension() const override { return ResourceDimension::TEXTURE2D; }
    void getDesc(Texture2DDesc* desc) const override { *desc = m_desc; }

    std::uint32_t levelWidth(std::uint32_t level) const { return std::max(1u, m_desc.width >> level); }
    std::uint32_t levelHeight(std::uint32_t level) const { return std::max(1u, m_desc.height >> level); }
    std::uint32_t rowPitch(std::uint32_t level) const {
        return formatRowPitch(m_desc.format, levelWidth(level));
    }
    std::size_t levelBytes(std::uint32_t level) const {
        return std::size_t(rowPitch(level)) * formatRowCount(m_desc.format, levelHeight(level));
    }
    bool multisampled() const { return m_desc.sampleDesc.count > 1; }
    GLenum target() const { return multisampled() ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D; }
    GLenum attachment() const {
        if (m_desc.format == Format::D24_UNORM_S8_UINT)
            return GL_DEPTH_STENCIL_ATTACHMENT;
        return m_format.depth ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0;
    }

    // Uploads rows top-down: row 0 of the data is row 0 of the texture.
    void upload(std::uint32_t level, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                const void* data, std::uint32_t pitch) {
        const auto& g = gl();
        g.ActiveTexture(GL_TEXTURE0 + kUploadUnit);
        g.BindTexture(GL_TEXTURE_2D, m_texture);
        if (m_format.compressed) {
            const std::uint32_t rows = formatRowCount(m_desc.format, h);
            const std::uint32_t rowBytes = formatRowPitch(m_desc.format, w);
            std::vector<std::uint8_t> packed;
            const std::uint8_t* src = static_cast<const std::uint8_t*>(data);
            if (pitch && pitch != rowBytes) {
                packed.resize(std::size_t(rowBytes) * rows);
                for (std::uint32_t r = 0; r < rows; ++r)
                    std::memcpy(packed.data() + std::size_t(r) * rowBytes, src + std::size_t(r) * pitch,
                                rowBytes);
                src = packed.data();
            }
            g.CompressedTexSubImage2D(GL_TEXTURE_2D, level, x, y, w, h, m_format.internal,
                                      static_cast<GLsizei>(std::size_t(rowBytes) * rows), src);
        } else {
            const std::uint32_t bpp = formatRowPitch(m_desc.format, 1);
            g.PixelStorei(GL_UNPACK_ROW_LENGTH, pitch && bpp ? static_cast<GLint>(pitch / bpp) : 0);
            g.TexSubImage2D(GL_TEXTURE_2D, level, x, y, w, h, m_format.format, m_format.type, data);
            g.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        }
    }

    static constexpr GLenum kUploadUnit = 31;

    Texture2DDesc m_desc;
    GlFormat m_format;
    GLuint m_texture = 0;                            // 0 for staging textures, which live in memory
    std::vector<std::vector<std::uint8_t>> m_memory; // staging levels, or the dynamic map scratch
    std::set<std::uint32_t> m_mapped;
};

class GlBuffer : public GlObject<IGpuBuffer> {
public:
    GlBuffer(SharedPtr shared, const BufferDesc& desc)
        : GlObject(std::move(shared))
        , m_desc(desc) {}
    ~GlBuffer() override {
        if (m_buffer && m_shared->current())
            gl().DeleteBuffers(1, &m_buffer);
    }
    ResourceDimension dimension() const override { return ResourceDimension::BUFFER; }
    void getDesc(BufferDesc* desc) const override { *desc = m_desc; }

    BufferDesc m_desc;
    GLuint m_buffer = 0;                // 0 for staging buffers
    std::vector<std::uint8_t> m_memory; // staging contents
    bool m_mapped = false;
};

GlTexture* asTexture(IGpuResource* r) {
    return r && r->dimension() == ResourceDimension::TEXTURE2D ? static_cast<GlTexture*>(r) : nullptr;
}
GlBuffer* asBuffer(IGpuResource* r) {
    return r && r->dimension() == ResourceDimension::BUFFER ? static_cast<GlBuffer*>(r) : nullptr;
}

template <typename I, typename Desc> class GlView : public GlObject<I> {
public:
    GlView(SharedPtr shared, GlTexture* texture, const Desc& desc)
        : GlObject<I>(std::move(shared))
        , m_texture(shareRef(texture))
        , m_desc(desc) {}
    void getResource(IGpuResource** out) const override {
        m_texture->addRef();
        *out = m_texture.get();
    }
    void getDesc(Desc* desc) const override { *desc = m_desc; }
    GlTexture* texture() const { return m_texture.get(); }

    GpuRef<GlTexture> m_texture;
    Desc m_desc;
};

using GlShaderResourceView = GlView<IGpuShaderResourceView, ShaderResourceViewDesc>;
using GlRenderTargetView = GlView<IGpuRenderTargetView, RenderTargetViewDesc>;
using GlDepthStencilView = GlView<IGpuDepthStencilView, DepthStencilViewDesc>;

template <typename I, typename Desc> class GlState : public GlObject<I> {
public:
    GlState(SharedPtr shared, const Desc& desc)
        : GlObject<I>(std::move(shared))
        , m_desc(desc) {}
    void getDesc(Desc* desc) const override { *desc = m_desc; }
    Desc m_desc;
};

using GlBlendState = GlState<IGpuBlendState, BlendDesc>;
using GlDepthStencilState = GlState<IGpuDepthStencilState, DepthStencilDesc>;
using GlRasterizerState = GlState<IGpuRasterizerState, RasterizerDesc>;

GLenum glAddress(TextureAddressMode m) {
    switch (m) {
    case TextureAddressMode::WRAP:
        return GL_REPEAT;
    case TextureAddressMode::MIRROR:
        return GL_MIRRORED_REPEAT;
    case TextureAddressMode::BORDER:
        return GL_CLAMP_TO_BORDER;
    case TextureAddressMode::CLAMP:
        break;
    }
    return GL_CLAMP_TO_EDGE;
}

class GlSamplerState : public GlState<IGpuSamplerState, SamplerDesc> {
public:
    GlSamplerState(SharedPtr shared, const SamplerDesc& desc)
        : GlState(std::move(shared), desc) {
        const auto& g = gl();
        g.GenSamplers(1, &m_sampler);
        GLenum minFilter = GL_NEAREST_MIPMAP_NEAREST, magFilter = GL_NEAREST;
        switch (desc.filter) {
        case Filter::MIN_MAG_MIP_POINT:
            break;
        case Filter::MIN_MAG_POINT_MIP_LINEAR:
            minFilter = GL_NEAREST_MIPMAP_LINEAR;
            break;
        case Filter::MIN_POINT_MAG_LINEAR_MIP_POINT:
            magFilter = GL_LINEAR;
            break;
        case Filter::MIN_POINT_MAG_MIP_LINEAR:
            minFilter = GL_NEAREST_MIPMAP_LINEAR;
            magFilter = GL_LINEAR;
            break;
        case Filter::MIN_LINEAR_MAG_MIP_POINT:
            minFilter = GL_LINEAR_MIPMAP_NEAREST;
            break;
        case Filter::MIN_LINEAR_MAG_POINT_MIP_LINEAR:
            minFilter = GL_LINEAR_MIPMAP_LINEAR;
            break;
        case Filter::MIN_MAG_LINEAR_MIP_POINT:
            minFilter = GL_LINEAR_MIPMAP_NEAREST;
            magFilter = GL_LINEAR;
            break;
        case Filter::MIN_MAG_MIP_LINEAR:
        case Filter::ANISOTROPIC:
            minFilter = GL_LINEAR_MIPMAP_LINEAR;
            magFilter = GL_LINEAR;
            break;
        }
        g.SamplerParameteri(m_sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
        g.SamplerParameteri(m_sampler, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
        g.SamplerParameteri(m_sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(glAddress(desc.addressU)));
        g.SamplerParameteri(m_sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(glAddress(desc.addressV)));
        g.SamplerParameteri(m_sampler, GL_TEXTURE_WRAP_R, static_cast<GLint>(glAddress(desc.addressW)));
        g.SamplerParameterf(m_sampler, GL_TEXTURE_LOD_BIAS, desc.mipLODBias);
        g.SamplerParameterf(m_sampler, GL_TEXTURE_MIN_LOD, desc.minLOD);
        g.SamplerParameterf(m_sampler, GL_TEXTURE_MAX_LOD, std::min(desc.maxLOD, 1000.0f));
        g.SamplerParameterfv(m_sampler, GL_TEXTURE_BORDER_COLOR, desc.borderColor);
    }
    ~GlSamplerState() override {
        if (m_shared->current())
            gl().DeleteSamplers(1, &m_sampler);
    }
    GLuint m_sampler = 0;
};

template <typename I> class GlShader : public GlObject<I> {
public:
    GlShader(SharedPtr shared, ShaderContainer container, GLuint shader)
        : GlObject<I>(std::move(shared))
        , m_container(std::move(container))
        , m_shader(shader)
        , m_id(this->m_shared->nextShaderId++) {}
    ~GlShader() override {
        this->m_shared->forgetShader(m_id);
        if (this->m_shared->current())
            this->gl().DeleteShader(m_shader);
    }
    ShaderContainer m_container;
    GLuint m_shader;
    std::uint64_t m_id;
};

using GlVertexShader = GlShader<IGpuVertexShader>;
using GlPixelShader = GlShader<IGpuPixelShader>;

struct GlAttribute {
    GLuint location = 0;
    std::uint32_t slot = 0;
    std::uint32_t offset = 0;
    GLint size = 0;
    GLenum type = 0;
    bool normalized = false;
    bool integer = false;
};

class GlInputLayout : public GlObject<IGpuInputLayout> {
public:
    GlInputLayout(SharedPtr shared, std::vector<GlAttribute> attributes)
        : GlObject(std::move(shared))
        , m_attributes(std::move(attributes)) {}
    std::vector<GlAttribute> m_attributes;
};

bool vertexFormat(Format f, GlAttribute& a) {
    switch (f) {
    case Format::R32_FLOAT:
        a.size = 1, a.type = GL_FLOAT;
        return true;
    case Format::R32G32_FLOAT:
        a.size = 2, a.type = GL_FLOAT;
        return true;
    case Format::R32G32B32_FLOAT:
        a.size = 3, a.type = GL_FLOAT;
        return true;
    case Format::R32G32B32A32_FLOAT:
        a.size = 4, a.type = GL_FLOAT;
        return true;
    case Format::R8G8B8A8_UNORM:
        a.size = 4, a.type = GL_UNSIGNED_BYTE, a.normalized = true;
        return true;
    case Format::B8G8R8A8_UNORM:
        a.size = GL_BGRA, a.type = GL_UNSIGNED_BYTE, a.normalized = true;
        return true;
    case Format::R16G16_SNORM:
        a.size = 2, a.type = GL_SHORT, a.normalized = true;
        return true;
    case Format::R16G16B16A16_SNORM:
        a.size = 4, a.type = GL_SHORT, a.normalized = true;
        return true;
    case Format::R16G16_UNORM:
        a.size = 2, a.type = GL_UNSIGNED_SHORT, a.normalized = true;
        return true;
    case Format::R16G16B16A16_UNORM:
        a.size = 4, a.type = GL_UNSIGNED_SHORT, a.normalized = true;
        return true;
    case Format::R8G8B8A8_UINT:
        a.size = 4, a.type = GL_UNSIGNED_BYTE, a.integer = true;
        return true;
    case Format::R32_UINT:
        a.size = 1, a.type = GL_UNSIGNED_INT, a.integer = true;
        return true;
    default:
        return false;
    }
}

// ---- the immediate context -----------------------------------------------

GLenum glBlend(Blend b) {
    switch (b) {
    case Blend::ZERO:
        return GL_ZERO;
    case Blend::ONE:
        return GL_ONE;
    case Blend::SRC_COLOR:
        return GL_SRC_COLOR;
    case Blend::INV_SRC_COLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SRC_ALPHA:
        return GL_SRC_ALPHA;
    case Blend::INV_SRC_ALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DEST_ALPHA:
        return GL_DST_ALPHA;
    case Blend::INV_DEST_ALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DEST_COLOR:
        return GL_DST_COLOR;
    case Blend::INV_DEST_COLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case Blend::SRC_ALPHA_SAT:
        return GL_SRC_ALPHA_SATURATE;
    case Blend::BLEND_FACTOR:
        return GL_CONSTANT_COLOR;
    case Blend::INV_BLEND_FACTOR:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    }
    return GL_ONE;
}

GLenum glBlendOp(BlendOp op) {
    switch (op) {
    case BlendOp::ADD:
        return GL_FUNC_ADD;
    case BlendOp::SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case BlendOp::REV_SUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOp::MIN:
        return GL_MIN;
    case BlendOp::MAX:
        return GL_MAX;
    }
    return GL_FUNC_ADD;
}

GLenum glCompare(ComparisonFunc f) {
    const auto v = static_cast<std::uint32_t>(f);
    return v >= 1 && v <= 8 ? GL_NEVER + (v - 1) : GL_ALWAYS;
}

GLenum glStencilOp(StencilOp op) {
    switch (op) {
    case StencilOp::KEEP:
        return GL_KEEP;
    case StencilOp::ZERO:
        return GL_ZERO;
    case StencilOp::REPLACE:
        return GL_REPLACE;
    case StencilOp::INCR_SAT:
        return GL_INCR;
    case StencilOp::DECR_SAT:
        return GL_DECR;
    case StencilOp::INVERT:
        return GL_INVERT;
    case StencilOp::INCR:
        return GL_INCR_WRAP;
    case StencilOp::DECR:
        return GL_DECR_WRAP;
    }
    return GL_KEEP;
}

GLenum glTopology(PrimitiveTopology t) {
    switch (t) {
    case PrimitiveTopology::POINTLIST:
        return GL_POINTS;
    case PrimitiveTopology::LINELIST:
        return GL_LINES;
    case PrimitiveTopology::LINESTRIP:
        return GL_LINE_STRIP;
    case PrimitiveTopology::TRIANGLELIST:
        return GL_TRIANGLES;
    case PrimitiveTopology::TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case PrimitiveTopology::LINELIST_ADJ:
        return GL_LINES_ADJACENCY;
    case PrimitiveTopology::LINESTRIP_ADJ:
        return GL_LINE_STRIP_ADJACENCY;
    case PrimitiveTopology::UNDEFINED:
        break;
    }
    return GL_NONE;
}

constexpr std::uint32_t kSlots = 16;
constexpr std::uint32_t kPixelBlockBase = 16; // pixel-stage constant buffers bind after the vertex stage's

class GlDevice;

class GlDeviceContext final : public IGpuDeviceContext {
public:
    GlDeviceContext(SharedPtr shared, IGpuDevice* device)
        : m_shared(std::move(shared))
        , m_device(device) {
        m_shared->current();
        const auto& g = m_shared->gl;
        g.GenVertexArrays(1, &m_vao);
        GLuint fbos[4];
        g.GenFramebuffers(4, fbos);
        m_drawFbo = fbos[0];
        m_clearFbo = fbos[1];
        m_readFbo = fbos[2];
        m_blitFbo = fbos[3];
    }
    ~GlDeviceContext() {
        unbindAll();
        // A later context may be made at this address: it must not pass for this one.
        if (m_shared->lastContext == this)
            m_shared->lastContext = nullptr;
        if (m_shared->current()) {
            const auto& g = m_shared->gl;
            g.DeleteVertexArrays(1, &m_vao);
            GLuint fbos[4] = {m_drawFbo, m_clearFbo, m_readFbo, m_blitFbo};
            g.DeleteFramebuffers(4, fbos);
        }
    }
    void unbindAll() {
        m_layout.reset();
        for (auto& b : m_vertexBuffers)
            b.reset();
        m_indexBuffer.reset();
        m_vs.reset();
        m_ps.reset();
        for (auto& b : m_vsConstants)
            b.reset();
        for (auto& b : m_psConstants)
            b.reset();
        for (auto& v : m_views)
            v.reset();
        for (auto& s : m_samplers)
            s.reset();
        m_rasterizer.reset();
        for (auto& v : m_renderTargets)
            v.reset();
        m_depthStencil.reset();
        m_blend.reset();
        m_depthState.reset();
    }

    // The context lives inside its device and shares its count.
    std::uint32_t addRef() override { return m_device->addRef(); }
    std::uint32_t release() override { return m_device->release(); }

    void iaSetInputLayout(IGpuInputLayout* layout) override {
        m_layout = shareRef(static_cast<GlInputLayout*>(layout));
        m_attribsDirty = true;
    }
    void iaSetVertexBuffers(std::uint32_t startSlot, std::uint32_t count, IGpuBuffer* const* buffers,
                            const std::uint32_t* strides, const std::uint32_t* offsets) override {
        for (std::uint32_t i = 0; i < count && startSlot + i < kSlots; ++i) {
            m_vertexBuffers[startSlot + i] = shareRef(static_cast<GlBuffer*>(buffers ? buffers[i] : nullptr));
            m_strides[startSlot + i] = strides ? strides[i] : 0;
            m_offsets[startSlot + i] = offsets ? offsets[i] : 0;
        }
        m_attribsDirty = true;
    }
    void iaSetIndexBuffer(IGpuBuffer* buffer, Format format, std::uint32_t offset) override {
        m_indexBuffer = shareRef(static_cast<GlBuffer*>(buffer));
        m_indexFormat = format;
        m_indexOffset = offset;
        m_indexDirty = true;
    }
    void iaSetPrimitiveTopology(PrimitiveTopology topology) override { m_topology = topology; }

    void vsSetShader(IGpuVertexShader* shader) override {
        m_vs = shareRef(static_cast<GlVertexShader*>(shader));
        m_programDirty = true;
    }
    void vsSetConstantBuffers(std::uint32_t startSlot, std::uint32_t count,
                              IGpuBuffer* const* buffers) override {
        setBuffers(m_vsConstants, startSlot, count, buffers);
    }
    void psSetShader(IGpuPixelShader* shader) override {
        m_ps = shareRef(static_cast<GlPixelShader*>(shader));
        m_programDirty = true;
    }
    void psSetConstantBuffers(std::uint32_t startSlot, std::uint32_t count,
                              IGpuBuffer* const* buffers) override {
        setBuffers(m_psConstants, startSlot, count, buffers);
    }
    void psSetShaderResources(std::uint32_t startSlot, std::uint32_t count,
                              IGpuShaderResourceView* const* views) override {
        for (std::uint32_t i = 0; i < count && startSlot + i < kSlots; ++i) {
            m_views[startSlot + i] = shareRef(static_cast<GlShaderResourceView*>(views ? views[i] : nullptr));
            m_texturesDirty |= 1u << (startSlot + i);
        }
    }
    void psSetSamplers(std::uint32_t startSlot, std::uint32_t count,
                       IGpuSamplerState* const* samplers) override {
        for (std::uint32_t i = 0; i < count && startSlot + i < kSlots; ++i) {
            m_samplers[startSlot + i] =
                shareRef(static_cast<GlSamplerState*>(samplers ? samplers[i] : nullptr));
            m_samplersDirty |= 1u << (startSlot + i);
        }
    }
    void rsSetState(IGpuRasterizerState* state) override {
        m_rasterizer = shareRef(static_cast<GlRasterizerState*>(state));
        m_rasterDirty = true;
    }
    void rsSetViewports(std::uint32_t count, const Viewport* viewports) override {
        if (count && viewports) {
            m_viewport = viewports[0];
            m_viewportDirty = true;
        }
    }
    void rsSetScissorRects(std::uint32_t count, const Rect* rects) override {
        if (count && rects) {
            m_scissor = rects[0];
            m_scissorDirty = true;
        }
    }
    void omSetRenderTargets(std::uint32_t count, IGpuRenderTargetView* const* views,
                            IGpuDepthStencilView* depthStencil) override {
        for (std::uint32_t i = 0; i < kSimultaneousRenderTargets; ++i)
            m_renderTargets[i] =
                shareRef(i < count && views ? static_cast<GlRenderTargetView*>(views[i]) : nullptr);
        m_depthStencil = shareRef(static_cast<GlDepthStencilView*>(depthStencil));
        m_targetsDirty = true;
    }
    void omSetBlendState(IGpuBlendState* state, const float blendFactor[4],
                         std::uint32_t sampleMask) override {
        m_blend = shareRef(static_cast<GlBlendState*>(state));
        for (int i = 0; i < 4; ++i)
            m_blendFactor[i] = blendFactor ? blendFactor[i] : 1.0f;
        m_sampleMask = sampleMask;
        m_blendDirty = true;
    }
    void omSetDepthStencilState(IGpuDepthStencilState* state, std::uint32_t stencilRef) override {
        m_depthState = shareRef(static_cast<GlDepthStencilState*>(state));
        m_stencilRef = stencilRef;
        m_depthDirty = true;
    }

    void draw(std::uint32_t vertexCount, std::uint32_t startVertex) override {
        const GLenum mode = glTopology(m_topology);
        if (mode == GL_NONE || vertexCount == 0 || !prepareDraw())
            return;
        m_shared->gl.DrawArrays(mode, static_cast<GLint>(startVertex), static_cast<GLsizei>(vertexCount));
    }
    void drawIndexed(std::uint32_t indexCount, std::uint32_t startIndex, std::int32_t baseVertex) override {
        const GLenum mode = glTopology(m_topology);
        if (mode == GL_NONE || indexCount == 0 || !m_indexBuffer || !prepareDraw())
            return;
        const auto& g = m_shared->gl;
        if (m_indexDirty) {
            g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer->m_buffer);
            m_indexDirty = false;
        }
        const bool wide = m_indexFormat == Format::R32_UINT;
        const std::uintptr_t offset = m_indexOffset + std::uintptr_t(startIndex) * (wide ? 4 : 2);
        g.DrawElementsBaseVertex(mode, static_cast<GLsizei>(indexCount),
                                 wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                 reinterpret_cast<const void*>(offset), baseVertex);
    }

    void clearRenderTargetView(IGpuRenderTargetView* view, const float rgba[4]) override {
        auto* rtv = static_cast<GlRenderTargetView*>(view);
        if (!rtv || !rgba || !use())
            return;
        const auto& g = m_shared->gl;
        g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_clearFbo);
        attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, rtv->texture(), rtv->m_desc.mipSlice);
        const GLenum buffer = GL_COLOR_ATTACHMENT0;
        g.DrawBuffers(1, &buffer);
        // Clears ignore scissor and write masks.
        g.Disable(GL_SCISSOR_TEST);
        g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        g.ClearBufferfv(GL_COLOR, 0, rgba);
        attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, nullptr, 0);
        m_targetsDirty = m_rasterDirty = m_blendDirty = true;
    }
    void clearDepthStencilView(IGpuDepthStencilView* view, std::uint32_t clearFlags, float depth,
                               std::uint8_t stencil) override {
        auto* dsv = static_cast<GlDepthStencilView*>(view);
        if (!dsv || !use())
            return;
        const auto& g = m_shared->gl;
        GlTexture* t = dsv->texture();
        g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_clearFbo);
        const GLenum none = GL_NONE;
        g.DrawBuffers(1, &none);
        attach(GL_DRAW_FRAMEBUFFER, t->attachment(), t, 0);
        g.Disable(GL_SCISSOR_TEST);
        g.DepthMask(GL_TRUE);
        g.StencilMask(0xFF);
        const bool hasStencil = t->m_desc.format == Format::D24_UNORM_S8_UINT;
        const bool clearDepth = clearFlags & ClearFlag::DEPTH;
        const bool clearStencil = hasStencil && (clearFlags & ClearFlag::STENCIL);
        if (clearDepth && clearStencil)
            g.ClearBufferfi(GL_DEPTH_STENCIL, 0, depth, stencil);
        else if (clearDepth)
            g.ClearBufferfv(GL_DEPTH, 0, &depth);
        else if (clearStencil) {
            const GLint s = stencil;
            g.ClearBufferiv(GL_STENCIL, 0, &s);
        }
        attach(GL_DRAW_FRAMEBUFFER, t->attachment(), nullptr, 0);
        m_targetsDirty = m_rasterDirty = m_depthDirty = true;
    }

    GpuStatus map(IGpuResource* resource, std::uint32_t subresource, MapType type, std::uint32_t flags,
                  MappedSubresource* mapped) override {
        if (!mapped)
            return GpuStatus::invalidArg;
        *mapped = {};
        if (!use())
            return GpuStatus::deviceRemoved;
        if (auto* b = asBuffer(resource)) {
            if (b->m_mapped || subresource != 0)
                return GpuStatus::invalidArg;
            if (b->m_desc.usage == Usage::STAGING) {
                mapped->data = b->m_memory.data();
            } else if (b->m_desc.usage == Usage::DYNAMIC &&
                       (type == MapType::WRITE_DISCARD ||
                        (type == MapType::WRITE_NO_OVERWRITE &&
                         !(b->m_desc.bindFlags & BindFlag::CONSTANT_BUFFER)))) {
                const auto& g = m_shared->gl;
                g.BindBuffer(GL_COPY_WRITE_BUFFER, b->m_buffer);
                const GLbitfield access =
                    GL_MAP_WRITE_BIT | (type == MapType::WRITE_DISCARD ? GL_MAP_INVALIDATE_BUFFER_BIT
                                                                       : GL_MAP_UNSYNCHRONIZED_BIT);
                mapped->data = g.MapBufferRange(GL_COPY_WRITE_BUFFER, 0, b->m_desc.byteWidth, access);
                if (!mapped->data)
                    return GpuStatus::outOfMemory;
            } else
                return GpuStatus::invalidArg;
            b->m_mapped = true;
            mapped->rowPitch = mapped->depthPitch = b->m_desc.byteWidth;
            return GpuStatus::ok;
        }
        if (auto* t = asTexture(resource)) {
            if (subresource >= t->m_desc.mipLevels || t->m_mapped.count(subresource))
                return GpuStatus::invalidArg;
            const bool staging = t->m_desc.usage == Usage::STAGING;
            const bool ok = staging ? (type == MapType::READ ? (t->m_desc.cpuAccessFlags & CpuAccess::READ)
                                                             : (t->m_desc.cpuAccessFlags & CpuAccess::WRITE))
                                    : t->m_desc.usage == Usage::DYNAMIC && type == MapType::WRITE_DISCARD;
            if (!ok)
                return GpuStatus::invalidArg;
            if (t->m_memory.size() <= subresource)
                t->m_memory.resize(t->m_desc.mipLevels);
            t->m_memory[subresource].resize(t->levelBytes(subresource));
            t->m_mapped.insert(subresource);
            mapped->data = t->m_memory[subresource].data();
            mapped->rowPitch = t->rowPitch(subresource);
            mapped->depthPitch = static_cast<std::uint32_t>(t->levelBytes(subresource));
            return GpuStatus::ok;
        }
        return GpuStatus::invalidArg;
    }
    void unmap(IGpuResource* resource, std::uint32_t subresource) override {
        if (!use())
            return;
        if (auto* b = asBuffer(resource); b && b->m_mapped) {
            b->m_mapped = false;
            if (b->m_buffer) {
                m_shared->gl.BindBuffer(GL_COPY_WRITE_BUFFER, b->m_buffer);
                m_shared->gl.UnmapBuffer(GL_COPY_WRITE_BUFFER);
            }
        } else if (auto* t = asTexture(resource); t && t->m_mapped.erase(subresource)) {
            if (t->m_texture)
                t->upload(subresource, 0, 0, t->levelWidth(subresource), t->levelHeight(subresource),
                          t->m_memory[subresource].data(), t->rowPitch(subresource));
            m_texturesDirty = ~0u;
        }
    }
    void updateSubresource(IGpuResource* dst, std::uint32_t dstSubresource, const Box* box, const void* data,
                           std::uint32_t rowPitch, std::uint32_t depthPitch) override {
        if (!data || !use())
            return;
        if (auto* b = asBuffer(dst)) {
            const std::uint32_t from = box ? box->left : 0;
            const std::uint32_t to = box ? std::min(box->right, b->m_desc.byteWidth) : b->m_desc.byteWidth;
            if (from >= to || b->m_desc.usage == Usage::IMMUTABLE || b->m_desc.usage == Usage::DYNAMIC)
                return;
            if (!b->m_buffer) {
                std::memcpy(b->m_memory.data() + from, data, to - from);
                return;
            }
            m_shared->gl.BindBuffer(GL_COPY_WRITE_BUFFER, b->m_buffer);
            m_shared->gl.BufferSubData(GL_COPY_WRITE_BUFFER, from, to - from, data);
        } else if (auto* t = asTexture(dst); t && dstSubresource < t->m_desc.mipLevels) {
            if (t->m_desc.usage != Usage::DEFAULT || t->multisampled() || t->m_format.depth)
                return;
            const std::uint32_t w = t->levelWidth(dstSubresource), h = t->levelHeight(dstSubresource);
            const Box whole{0, 0, 0, w, h, 1};
            const Box& r = box ? *box : whole;
            if (r.right > w || r.bottom > h || r.left >= r.right || r.top >= r.bottom)
                return;
            t->upload(dstSubresource, r.left, r.top, r.right - r.left, r.bottom - r.top, data, rowPitch);
            m_texturesDirty = ~0u;
        }
    }
    void copyResource(IGpuResource* dst, IGpuResource* src) override {
        if (!use() || !dst || !src || dst == src)
            return;
        const auto& g = m_shared->gl;
        if (auto* d = asBuffer(dst), *s = asBuffer(src); d && s) {
            if (d->m_desc.byteWidth != s->m_desc.byteWidth)
                return;
            copyBuffer(*d, *s);
            return;
        }
        auto *d = asTexture(dst), *s = asTexture(src);
        if (!d || !s || d->m_desc.width != s->m_desc.width || d->m_desc.height != s->m_desc.height ||
            d->m_desc.mipLevels != s->m_desc.mipLevels ||
            d->m_desc.sampleDesc.count != s->m_desc.sampleDesc.count)
            return;
        for (std::uint32_t level = 0; level < d->m_desc.mipLevels; ++level) {
            if (!d->m_texture && !s->m_texture) {
                if (s->m_memory.size() > level) {
                    d->m_memory.resize(d->m_desc.mipLevels);
                    d->m_memory[level] = s->m_memory[level];
                }
            } else if (!d->m_texture) {
                readBack(*s, level, *d);
            } else if (!s->m_texture) {
                if (s->m_memory.size() > level && !s->m_memory[level].empty())
                    d->upload(level, 0, 0, d->levelWidth(level), d->levelHeight(level),
                              s->m_memory[level].data(), s->rowPitch(level));
            } else {
                blit(*s, level, *d, level, s->m_format.depth ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
            }
        }
        (void)g;
        m_targetsDirty = true;
        m_texturesDirty = ~0u;
    }
    void resolveSubresource(IGpuResource* dst, std::uint32_t dstSubresource, IGpuResource* src,
                            std::uint32_t srcSubresource, Format format) override {
        auto *d = asTexture(dst), *s = asTexture(src);
        if (!use() || !d || !s || !d->m_texture || !s->m_texture || d->multisampled() ||
            d->m_desc.width != s->m_desc.width || d->m_desc.height != s->m_desc.height)
            return;
        blit(*s, srcSubresource, *d, dstSubresource, GL_COLOR_BUFFER_BIT);
        m_targetsDirty = true;
    }
    void generateMips(IGpuShaderResourceView* view) override {
        auto* srv = static_cast<GlShaderResourceView*>(view);
        if (!srv || !use() || srv->texture()->multisampled())
            return;
        const auto& g = m_shared->gl;
        g.ActiveTexture(GL_TEXTURE0 + GlTexture::kUploadUnit);
        g.BindTexture(GL_TEXTURE_2D, srv->texture()->m_texture);
        g.GenerateMipmap(GL_TEXTURE_2D);
    }
    void flush() override {
        if (use())
            m_shared->gl.Flush();
    }

    // Back-buffer presentation and other whole-target copies.
    void blit(GlTexture& src, std::uint32_t srcLevel, GlTexture& dst, std::uint32_t dstLevel,
              GLbitfield mask) {
        const auto& g = m_shared->gl;
        g.BindFramebuffer(GL_READ_FRAMEBUFFER, m_readFbo);
        attach(GL_READ_FRAMEBUFFER, src.attachment(), &src, srcLevel);
        g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_blitFbo);
        attach(GL_DRAW_FRAMEBUFFER, dst.attachment(), &dst, dstLevel);
        const GLenum buffer = mask == GL_COLOR_BUFFER_BIT ? GL_COLOR_ATTACHMENT0 : GL_NONE;
        g.ReadBuffer(buffer);
        g.DrawBuffers(1, &buffer);
        g.Disable(GL_SCISSOR_TEST);
        g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        const auto w = static_cast<GLint>(src.levelWidth(srcLevel)),
                   h = static_cast<GLint>(src.levelHeight(srcLevel));
        g.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, mask, GL_NEAREST);
        attach(GL_READ_FRAMEBUFFER, src.attachment(), nullptr, 0);
        attach(GL_DRAW_FRAMEBUFFER, dst.attachment(), nullptr, 0);
        m_targetsDirty = m_rasterDirty = m_blendDirty = true;
    }
    // Shows a texture on the current default framebuffer, flipped so that its top row is at the top.
    void presentTo(GlTexture& src, int width, int height) {
        const auto& g = m_shared->gl;
        g.BindFramebuffer(GL_READ_FRAMEBUFFER, m_readFbo);
        attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, &src, 0);
        g.ReadBuffer(GL_COLOR_ATTACHMENT0);
        g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        g.Disable(GL_SCISSOR_TEST);
        g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        const auto w = static_cast<GLint>(src.m_desc.width), h = static_cast<GLint>(src.m_desc.height);
        g.BlitFramebuffer(0, 0, w, h, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, nullptr, 0);
        m_targetsDirty = m_rasterDirty = m_blendDirty = true;
    }
    bool use() {
        if (!m_shared->current())
            return false;
        // Another device on the same GL context drew in between: apply everything again.
        if (m_shared->lastContext != this) {
            m_shared->lastContext = this;
            m_shared->gl.BindVertexArray(m_vao);
            m_programDirty = m_attribsDirty = m_indexDirty = m_targetsDirty = m_viewportDirty =
                m_scissorDirty = m_rasterDirty = m_blendDirty = m_depthDirty = true;
            m_texturesDirty = m_samplersDirty = ~0u;
            m_vsConstantsDirty = m_psConstantsDirty = ~0u;
        }
        return true;
    }

private:
    void setBuffers(GpuRef<GlBuffer> (&slots)[kSlots], std::uint32_t startSlot, std::uint32_t count,
                    IGpuBuffer* const* buffers) {
        std::uint32_t& dirty = &slots == &m_vsConstants ? m_vsConstantsDirty : m_psConstantsDirty;
        for (std::uint32_t i = 0; i < count && startSlot + i < kSlots; ++i) {
            slots[startSlot + i] = shareRef(static_cast<GlBuffer*>(buffers ? buffers[i] : nullptr));
            dirty |= 1u << (startSlot + i);
        }
    }

    void attach(GLenum target, GLenum attachment, GlTexture* texture, std::uint32_t level) {
        const auto& g = m_shared->gl;
        if (!texture) {
            g.FramebufferTexture2D(target, attachment, GL_TEXTURE_2D, 0, 0);
            return;
        }
        g.FramebufferTexture2D(target, attachment, texture->target(), texture->m_texture,
                               texture->multisampled() ? 0 : static_cast<GLint>(level));
    }

    void copyBuffer(GlBuffer& d, GlBuffer& s) {
        const auto& g = m_shared->gl;
        if (!d.m_buffer && !s.m_buffer)
            d.m_memory = s.m_memory;
        else if (!d.m_buffer) {
            g.BindBuffer(GL_COPY_READ_BUFFER, s.m_buffer);
            void* p = g.MapBufferRange(GL_COPY_READ_BUFFER, 0, s.m_desc.byteWidth, GL_MAP_READ_BIT);
            if (p)
                std::memcpy(d.m_memory.data(), p, s.m_desc.byteWidth);
            g.UnmapBuffer(GL_COPY_READ_BUFFER);
        } else if (!s.m_buffer) {
            g.BindBuffer(GL_COPY_WRITE_BUFFER, d.m_buffer);
            g.BufferSubData(GL_COPY_WRITE_BUFFER, 0, d.m_desc.byteWidth, s.m_memory.data());
        } else {
            g.BindBuffer(GL_COPY_READ_BUFFER, s.m_buffer);
            g.BindBuffer(GL_COPY_WRITE_BUFFER, d.m_buffer);
            // glCopyBufferSubData is not loaded; copy through memory.
            void* p = g.MapBufferRange(GL_COPY_READ_BUFFER, 0, s.m_desc.byteWidth, GL_MAP_READ_BIT);
            if (p)
                g.BufferSubData(GL_COPY_WRITE_BUFFER, 0, d.m_desc.byteWidth, p);
            g.UnmapBuffer(GL_COPY_READ_BUFFER);
        }
    }

    void readBack(GlTexture& src, std::uint32_t level, GlTexture& staging) {
        if (src.multisampled() || src.m_format.compressed)
            return;
        const auto& g = m_shared->gl;
        staging.m_memory.resize(staging.m_desc.mipLevels);
        staging.m_memory[level].resize(staging.levelBytes(level));
        g.BindFramebuffer(GL_READ_FRAMEBUFFER, m_readFbo);
        attach(GL_READ_FRAMEBUFFER, src.attachment(), &src, level);
        g.ReadBuffer(src.m_format.depth ? GL_NONE : GL_COLOR_ATTACHMENT0);
        g.ReadPixels(0, 0, static_cast<GLsizei>(src.levelWidth(level)),
                     static_cast<GLsizei>(src.levelHeight(level)), src.m_format.format, src.m_format.type,
                     staging.m_memory[level].data());
        attach(GL_READ_FRAMEBUFFER, src.attachment(), nullptr, 0);
    }

    GLuint program() {
        if (!m_vs || !m_ps)
            return 0;
        const auto key = std::make_pair(m_vs->m_id, m_ps->m_id);
        auto it = m_shared->programs.find(key);
        if (it != m_shared->programs.end())
            return it->second;
        const auto& g = m_shared->gl;
        GLuint p = g.CreateProgram();
        g.AttachShader(p, m_vs->m_shader);
        g.AttachShader(p, m_ps->m_shader);
        g.LinkProgram(p);
        GLint linked = 0;
        g.GetProgramiv(p, GL_LINK_STATUS, &linked);
        if (!linked) {
            char info[1024] = {};
            g.GetProgramInfoLog(p, sizeof info, nullptr, info);
            F2::getLogger().error("Failed to link shaders: {}", info);
            g.DeleteProgram(p);
            p = 0;
        } else {
            g.UseProgram(p);
            auto bindBlocks = [&](const ShaderContainer& c, GLuint base, bool pixel) {
                for (const ShaderBinding& b : c.bindings) {
                    if (b.kind == ShaderBindingKind::uniformBlock) {
                        const GLuint index = g.GetUniformBlockIndex(p, b.name.c_str());
                        if (index != GL_INVALID_INDEX)
                            g.UniformBlockBinding(p, index, base + b.slot);
                    } else if (b.kind == ShaderBindingKind::sampler && pixel) {
                        const GLint location = g.GetUniformLocation(p, b.name.c_str());
                        if (location >= 0)
                            g.Uniform1i(location, b.slot);
                    }
                }
            };
            // A block both stages declare is one GL block; the pixel stage's slot is bound last and wins
            // only when the vertex stage does not declare it.
            bindBlocks(m_ps->m_container, kPixelBlockBase, true);
            bindBlocks(m_vs->m_container, 0, false);
        }
        m_shared->programs[key] = p;
        return p;
    }

    bool prepareDraw() {
        if (!use())
            return false;
        const auto& g = m_shared->gl;
        if (m_targetsDirty && !applyTargets())
            return false;
        if (m_programDirty) {
            m_program = program();
            g.UseProgram(m_program);
            m_programDirty = false;
        }
        if (!m_program)
            return false;
        if (m_attribsDirty) {
            std::uint32_t enabled = 0;
            if (m_layout) {
                for (const GlAttribute& a : m_layout->m_attributes) {
                    GlBuffer* vb = m_vertexBuffers[a.slot].get();
                    if (!vb || !vb->m_buffer)
                        continue;
                    g.BindBuffer(GL_ARRAY_BUFFER, vb->m_buffer);
                    const auto* offset =
                        reinterpret_cast<const void*>(std::uintptr_t(m_offsets[a.slot]) + a.offset);
                    const auto stride = static_cast<GLsizei>(m_strides[a.slot]);
                    if (a.integer)
                        g.VertexAttribIPointer(a.location, a.size, a.type, stride, offset);
                    else
                        g.VertexAttribPointer(a.location, a.size, a.type, a.normalized, stride, offset);
                    enabled |= 1u << a.location;
                }
            }
            for (GLuint i = 0; i < 16; ++i) {
                const bool want = enabled & (1u << i), had = m_enabledAttribs & (1u << i);
                if (want && !had)
                    g.EnableVertexAttribArray(i);
                else if (!want && had)
                    g.DisableVertexAttribArray(i);
            }
            m_enabledAttribs = enabled;
            m_attribsDirty = false;
        }
        for (std::uint32_t i = 0; i < kSlots; ++i) {
            if (m_vsConstantsDirty & (1u << i))
                g.BindBufferBase(GL_UNIFORM_BUFFER, i, m_vsConstants[i] ? m_vsConstants[i]->m_buffer : 0);
            if (m_psConstantsDirty & (1u << i))
                g.BindBufferBase(GL_UNIFORM_BUFFER, kPixelBlockBase + i,
                                 m_psConstants[i] ? m_psConstants[i]->m_buffer : 0);
            if (m_texturesDirty & (1u << i)) {
                g.ActiveTexture(GL_TEXTURE0 + i);
                GlTexture* t = m_views[i] ? m_views[i]->texture() : nullptr;
                g.BindTexture(GL_TEXTURE_2D, t && !t->multisampled() ? t->m_texture : 0);
            }
            if (m_samplersDirty & (1u << i))
                g.BindSampler(i, m_samplers[i] ? m_samplers[i]->m_sampler : m_shared->defaultSampler);
        }
        m_vsConstantsDirty = m_psConstantsDirty = m_texturesDirty = m_samplersDirty = 0;
        if (m_viewportDirty) {
            g.Viewport(static_cast<GLint>(m_viewport.topLeftX), static_cast<GLint>(m_viewport.topLeftY),
                       static_cast<GLsizei>(m_viewport.width), static_cast<GLsizei>(m_viewport.height));
            g.DepthRange(m_viewport.minDepth, m_viewport.maxDepth);
            m_viewportDirty = false;
        }
        if (m_scissorDirty) {
            g.Scissor(m_scissor.left, m_scissor.top, std::max(0, m_scissor.right - m_scissor.left),
                      std::max(0, m_scissor.bottom - m_scissor.top));
            m_scissorDirty = false;
        }
        if (m_rasterDirty)
            applyRasterizer();
        if (m_blendDirty)
            applyBlend();
        if (m_depthDirty)
            applyDepthStencil();
        return true;
    }

    bool applyTargets() {
        const auto& g = m_shared->gl;
        g.BindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
        GLenum buffers[kSimultaneousRenderTargets];
        int count = 0;
        for (int i = 0; i < kSimultaneousRenderTargets; ++i) {
            GlRenderTargetView* v = m_renderTargets[i].get();
            attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, v ? v->texture() : nullptr,
                   v ? v->m_desc.mipSlice : 0);
            buffers[i] = v ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
            if (v)
                count = i + 1;
        }
        GlTexture* depth = m_depthStencil ? m_depthStencil->texture() : nullptr;
        attach(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, nullptr, 0);
        if (depth)
            attach(GL_FRAMEBUFFER, depth->attachment(), depth, 0);
        g.DrawBuffers(std::max(count, 1), buffers);
        m_targetsDirty = false;
        m_targetsComplete =
            (count > 0 || depth) && g.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!m_targetsComplete && (count > 0 || depth))
            F2::getLogger().error("Render targets cannot be drawn to together");
        // The clears and blits turned these off.
        m_rasterDirty = m_blendDirty = m_depthDirty = true;
        return m_targetsComplete;
    }

    void applyRasterizer() {
        const auto& g = m_shared->gl;
        const RasterizerDesc d = m_rasterizer ? m_rasterizer->m_desc : RasterizerDesc{};
        g.PolygonMode(GL_FRONT_AND_BACK, d.fillMode == FillMode::WIREFRAME ? GL_LINE : GL_FILL);
        if (d.cullMode == CullMode::NONE)
            g.Disable(GL_CULL_FACE);
        else {
            g.Enable(GL_CULL_FACE);
            g.CullFace(d.cullMode == CullMode::FRONT ? GL_FRONT : GL_BACK);
        }
        // Rows run downwards in our targets, which turns the winding around.
        g.FrontFace(d.frontCounterClockwise ? GL_CW : GL_CCW);
        if (d.depthBias || d.slopeScaledDepthBias) {
            g.Enable(GL_POLYGON_OFFSET_FILL);
            g.PolygonOffset(d.slopeScaledDepthBias, static_cast<float>(d.depthBias));
        } else
            g.Disable(GL_POLYGON_OFFSET_FILL);
        if (d.depthClipEnable)
            g.Disable(GL_DEPTH_CLAMP);
        else
            g.Enable(GL_DEPTH_CLAMP);
        if (d.scissorEnable)
            g.Enable(GL_SCISSOR_TEST);
        else
            g.Disable(GL_SCISSOR_TEST);
        m_rasterDirty = false;
    }

    void applyBlend() {
        const auto& g = m_shared->gl;
        const BlendDesc d = m_blend ? m_blend->m_desc : BlendDesc{};
        const RenderTargetBlendDesc& r = d.renderTarget[0];
        if (r.blendEnable) {
            g.Enable(GL_BLEND);
            g.BlendFuncSeparate(glBlend(r.srcBlend), glBlend(r.destBlend), glBlend(r.srcBlendAlpha),
                                glBlend(r.destBlendAlpha));
            g.BlendEquationSeparate(glBlendOp(r.blendOp), glBlendOp(r.blendOpAlpha));
            g.BlendColor(m_blendFactor[0], m_blendFactor[1], m_blendFactor[2], m_blendFactor[3]);
        } else
            g.Disable(GL_BLEND);
        const auto m = r.renderTargetWriteMask;
        g.ColorMask(m & ColorWrite::RED, m & ColorWrite::GREEN, m & ColorWrite::BLUE, m & ColorWrite::ALPHA);
        if (m_sampleMask != ~0u) {
            g.Enable(GL_SAMPLE_MASK);
            g.SampleMaski(0, m_sampleMask);
        } else
            g.Disable(GL_SAMPLE_MASK);
        m_blendDirty = false;
    }

    void applyDepthStencil() {
        const auto& g = m_shared->gl;
        const DepthStencilDesc d = m_depthState ? m_depthState->m_desc : DepthStencilDesc{};
        if (d.depthEnable) {
            g.Enable(GL_DEPTH_TEST);
            g.DepthFunc(glCompare(d.depthFunc));
            g.DepthMask(d.depthWriteMask == DepthWriteMask::ALL);
        } else
            g.Disable(GL_DEPTH_TEST);
        if (d.stencilEnable) {
            g.Enable(GL_STENCIL_TEST);
            const auto face = [&](GLenum f, const DepthStencilOpDesc& op) {
                g.StencilFuncSeparate(f, glCompare(op.stencilFunc), static_cast<GLint>(m_stencilRef),
                                      d.stencilReadMask);
                g.StencilOpSeparate(f, glStencilOp(op.stencilFailOp), glStencilOp(op.stencilDepthFailOp),
                                    glStencilOp(op.stencilPassOp));
            };
            face(GL_FRONT, d.frontFace);
            face(GL_BACK, d.backFace);
            g.StencilMask(d.stencilWriteMask);
        } else
            g.Disable(GL_STENCIL_TEST);
        m_depthDirty = false;
    }

    SharedPtr m_shared;
    IGpuDevice* m_device;
    GLuint m_vao = 0, m_drawFbo = 0, m_clearFbo = 0, m_readFbo = 0, m_blitFbo = 0;
    GLuint m_program = 0;

    GpuRef<GlInputLayout> m_layout;
    GpuRef<GlBuffer> m_vertexBuffers[kSlots];
    std::uint32_t m_strides[kSlots] = {};
    std::uint32_t m_offsets[kSlots] = {};
    GpuRef<GlBuffer> m_indexBuffer;
    Format m_indexFormat = Format::R16_UINT;
    std::uint32_t m_indexOffset = 0;
    PrimitiveTopology m_topology = PrimitiveTopology::UNDEFINED;
    GpuRef<GlVertexShader> m_vs;
    GpuRef<GlPixelShader> m_ps;
    GpuRef<GlBuffer> m_vsConstants[kSlots];
    GpuRef<GlBuffer> m_psConstants[kSlots];
    GpuRef<GlShaderResourceView> m_views[kSlots];
    GpuRef<GlSamplerState> m_samplers[kSlots];
    GpuRef<GlRasterizerState> m_rasterizer;
    Viewport m_viewport;
    Rect m_scissor;
    GpuRef<GlRenderTargetView> m_renderTargets[kSimultaneousRenderTargets];
    GpuRef<GlDepthStencilView> m_depthStencil;
    GpuRef<GlBlendState> m_blend;
    float m_blendFactor[4] = {1, 1, 1, 1};
    std::uint32_t m_sampleMask = ~0u;
    GpuRef<GlDepthStencilState> m_depthState;
    std::uint32_t m_stencilRef = 0;

    std::uint32_t m_enabledAttribs = 0;
    bool m_programDirty = true, m_attribsDirty = true, m_indexDirty = true, m_targetsDirty = true;
    bool m_targetsComplete = false;
    bool m_viewportDirty = true, m_scissorDirty = true, m_rasterDirty = true, m_blendDirty = true,
         m_depthDirty = true;
    std::uint32_t m_texturesDirty = ~0u, m_samplersDirty = ~0u, m_vsConstantsDirty = ~0u,
                  m_psConstantsDirty = ~0u;
};

// ---- the device ----------------------------------------------------------

std::string withFlippedRows(const std::string& glsl) {
    // Rows run downwards (the top row is row 0) and depth runs from 0 to 1, as
    // the device interfaces define; the user's main() runs under another name.
    std::string out;
    const std::size_t version = glsl.find("#version");
    std::size_t insertAt = 0;
    if (version != std::string::npos) {
        const std::size_t end = glsl.find('\n', version);
        insertAt = end == std::string::npos ? glsl.size() : end + 1;
    }
    out = glsl.substr(0, insertAt);
    if (insertAt == glsl.size() && !out.empty() && out.back() != '\n')
        out += '\n';
    out += "#define main zr_user_main\n";
    out += glsl.substr(insertAt);
    out += "\n#undef main\nvoid main()\n{\n    zr_user_main();\n    gl_Position.y = -gl_Position.y;\n"
           "    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;\n}\n";
    return out;
}

class GlDxgiDevice;

class GlDevice final : public GlObject<IGpuDevice> {
public:
    GlDevice(SharedPtr shared, FeatureLevel level)
        : GlObject(std::move(shared))
        , m_level(level)
        , m_context(std::make_unique<GlDeviceContext>(m_shared, this)) {}
    ~GlDevice() override { m_context.reset(); }

    GlDeviceContext& context() { return *m_context; }
    SharedPtr shared() const { return m_shared; }

    GpuStatus createTexture2D(const Texture2DDesc* desc, const SubresourceData* initialData,
                              IGpuTexture2D** out) override {
        *out = nullptr;
        if (!desc || !m_context->use())
            return desc ? GpuStatus::deviceRemoved : GpuStatus::invalidArg;
        Texture2DDesc d = *desc;
        const GlFormat f = glFormat(d.format, *m_shared);
        if (d.width == 0 || d.height == 0 || d.width > 16384 || d.height > 16384 || d.arraySize != 1 ||
            !f.internal)
            return GpuStatus::invalidArg;
        if (d.mipLevels == 0)
            d.mipLevels = mipLevelCount(d.width, d.height);
        if (d.mipLevels > mipLevelCount(d.width, d.height) || d.sampleDesc.count == 0 ||
            (d.sampleDesc.count > 1 && (d.mipLevels != 1 || f.compressed || d.usage != Usage::DEFAULT)) ||
            d.sampleDesc.quality != 0 || (d.sampleDesc.count > 1 && d.sampleDesc.count > m_maxSamples()))
            return GpuStatus::invalidArg;
        if (((d.bindFlags & BindFlag::RENDER_TARGET) && !f.renderable) ||
            ((d.bindFlags & BindFlag::DEPTH_STENCIL) && !f.depth))
            return GpuStatus::invalidArg;
        switch (d.usage) {
        case Usage::DEFAULT:
            if (d.cpuAccessFlags)
                return GpuStatus::invalidArg;
            break;
        case Usage::IMMUTABLE:
            if (d.cpuAccessFlags || !initialData)
                return GpuStatus::invalidArg;
            break;
        case Usage::DYNAMIC:
            if (d.cpuAccessFlags != CpuAccess::WRITE || d.mipLevels != 1)
                return GpuStatus::invalidArg;
            break;
        case Usage::STAGING:
            if (d.bindFlags || !d.cpuAccessFlags)
                return GpuStatus::invalidArg;
            break;
        }
        auto* t = new GlTexture(m_shared, d, f);
        if (d.usage == Usage::STAGING) {
            t->m_memory.resize(d.mipLevels);
            for (std::uint32_t level = 0; level < d.mipLevels; ++level) {
                t->m_memory[level].resize(t->levelBytes(level));
                if (initialData && initialData[level].sysMem)
                    copyRows(t->m_memory[level], t->rowPitch(level),
                             formatRowCount(d.format, t->levelHeight(level)), initialData[level]);
            }
            *out = t;
            return GpuStatus::ok;
        }
        const auto& g = gl();
        while (g.GetError() != GL_NO_ERROR) {
        }
        g.GenTextures(1, &t->m_texture);
        g.ActiveTexture(GL_TEXTURE0 + GlTexture::kUploadUnit);
        if (t->multisampled()) {
            g.BindTexture(GL_TEXTURE_2D_MULTISAMPLE, t->m_texture);
            g.TexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, static_cast<GLsizei>(d.sampleDesc.count),
                                    f.internal, d.width, d.height, GL_TRUE);
        } else {
            g.BindTexture(GL_TEXTURE_2D, t->m_texture);
            g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(d.mipLevels - 1));
            for (std::uint32_t level = 0; level < d.mipLevels; ++level) {
                const auto w = static_cast<GLsizei>(t->levelWidth(level)),
                           h = static_cast<GLsizei>(t->levelHeight(level));
                if (f.compressed)
                    g.CompressedTexImage2D(GL_TEXTURE_2D, level, f.internal, w, h, 0,
                                           static_cast<GLsizei>(t->levelBytes(level)), nullptr);
                else
                    g.TexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(f.internal), w, h, 0, f.format,
                                 f.type, nullptr);
            }
        }
        if (g.GetError() == GL_OUT_OF_MEMORY) {
            t->release();
            return GpuStatus::outOfMemory;
        }
        if (initialData && !t->multisampled())
            for (std::uint32_t level = 0; level < d.mipLevels; ++level)
                if (initialData[level].sysMem)
                    t->upload(level, 0, 0, t->levelWidth(level), t->levelHeight(level),
                              initialData[level].sysMem, initialData[level].sysMemPitch);
        *out = t;
        return GpuStatus::ok;
    }

    GpuStatus createBuffer(const BufferDesc* desc, const SubresourceData* initialData,
                           IGpuBuffer** out) override {
        *out = nullptr;
        if (!desc)
            return GpuStatus::invalidArg;
        const BufferDesc& d = *desc;
        const bool dynamic = d.usage == Usage::DYNAMIC;
        if (d.byteWidth == 0 || ((d.bindFlags & BindFlag::CONSTANT_BUFFER) && d.byteWidth % 16) ||
            (d.usage == Usage::IMMUTABLE && !(initialData && initialData->sysMem)) ||
            (dynamic && d.cpuAccessFlags != CpuAccess::WRITE) ||
            (!dynamic && d.usage != Usage::STAGING && d.cpuAccessFlags) ||
            (d.usage == Usage::STAGING && (d.bindFlags || !d.cpuAccessFlags)))
            return GpuStatus::invalidArg;
        if (!m_context->use())
            return GpuStatus::deviceRemoved;
        auto* b = new GlBuffer(m_shared, d);
        const void* data = initialData ? initialData->sysMem : nullptr;
        if (d.usage == Usage::STAGING) {
            b->m_memory.resize(d.byteWidth);
            if (data)
                std::memcpy(b->m_memory.data(), data, d.byteWidth);
        } else {
            const auto& g = gl();
            while (g.GetError() != GL_NO_ERROR) {
            }
            g.GenBuffers(1, &b->m_buffer);
            g.BindBuffer(GL_COPY_WRITE_BUFFER, b->m_buffer);
            g.BufferData(GL_COPY_WRITE_BUFFER, d.byteWidth, data, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
            if (g.GetError() == GL_OUT_OF_MEMORY) {
                b->release();
                return GpuStatus::outOfMemory;
            }
        }
        *out = b;
        return GpuStatus::ok;
    }

    GpuStatus createShaderResourceView(IGpuResource* resource, const ShaderResourceViewDesc* desc,
                                       IGpuShaderResourceView** out) override {
        return makeView<GlShaderResourceView>(resource, desc, BindFlag::SHADER_RESOURCE, out);
    }
    GpuStatus createRenderTargetView(IGpuResource* resource, const RenderTargetViewDesc* desc,
                                     IGpuRenderTargetView** out) override {
        return makeView<GlRenderTargetView>(resource, desc, BindFlag::RENDER_TARGET, out);
    }
    GpuStatus createDepthStencilView(IGpuResource* resource, const DepthStencilViewDesc* desc,
                                     IGpuDepthStencilView** out) override {
        *out = nullptr;
        auto* t = asTexture(resource);
        if (t && desc && (desc->viewDimension == ViewDimension::TEXTURE2DMS) != t->multisampled())
            return GpuStatus::invalidArg;
        return makeView<GlDepthStencilView>(resource, desc, BindFlag::DEPTH_STENCIL, out);
    }

    GpuStatus createBlendState(const BlendDesc* desc, IGpuBlendState** out) override {
        return makeState<GlBlendState>(desc, out);
    }
    GpuStatus createDepthStencilState(const DepthStencilDesc* desc, IGpuDepthStencilState** out) override {
        return makeState<GlDepthStencilState>(desc, out);
    }
    GpuStatus createRasterizerState(const RasterizerDesc* desc, IGpuRasterizerState** out) override {
        return makeState<GlRasterizerState>(desc, out);
    }
    GpuStatus createSamplerState(const SamplerDesc* desc, IGpuSamplerState** out) override {
        *out = nullptr;
        if (!desc)
            return GpuStatus::invalidArg;
        if (!m_context->use())
            return GpuStatus::deviceRemoved;
        *out = new GlSamplerState(m_shared, *desc);
        return GpuStatus::ok;
    }

    GpuStatus createVertexShader(const void* bytecode, std::size_t size, IGpuVertexShader** out) override {
        return makeShader<GlVertexShader>(bytecode, size, ShaderStage::vertex, out);
    }
    GpuStatus createPixelShader(const void* bytecode, std::size_t size, IGpuPixelShader** out) override {
        return makeShader<GlPixelShader>(bytecode, size, ShaderStage::pixel, out);
    }

    GpuStatus createInputLayout(const InputElementDesc* elements, std::uint32_t count, const void* bytecode,
                                std::size_t size, IGpuInputLayout** out) override {
        *out = nullptr;
        const auto container = ShaderContainer::parse(bytecode, size);
        if (!container || container->stage != ShaderStage::vertex || !elements || count == 0)
            return GpuStatus::invalidArg;
        std::vector<GlAttribute> attributes;
        std::uint32_t nextOffset[kSlots] = {};
        for (std::uint32_t i = 0; i < count; ++i) {
            const InputElementDesc& e = elements[i];
            GlAttribute a;
            if (!e.semanticName || e.inputSlot >= kSlots || !vertexFormat(e.format, a))
                return GpuStatus::invalidArg;
            const std::uint32_t offset =
                e.alignedByteOffset == ~0u ? nextOffset[e.inputSlot] : e.alignedByteOffset;
            nextOffset[e.inputSlot] = offset + std::max<std::uint32_t>(formatRowPitch(e.format, 1), 4);
            const int location = container->attributeLocation(e.semanticName, e.semanticIndex);
            if (location < 0)
                continue; // the shader does not read it
            a.location = static_cast<GLuint>(location);
            a.slot = e.inputSlot;
            a.offset = offset;
            attributes.push_back(a);
        }
        // Every input the shader reads must be fed.
        for (const ShaderBinding& b : container->bindings)
            if (b.kind == ShaderBindingKind::attribute &&
                std::none_of(attributes.begin(), attributes.end(),
                             [&](const GlAttribute& a) { return a.location == b.slot; }))
                return GpuStatus::invalidArg;
        *out = new GlInputLayout(m_shared, std::move(attributes));
        return GpuStatus::ok;
    }

    GpuStatus checkFormatSupport(Format format, std::uint32_t* support) override {
        *support = 0;
        using namespace FormatSupport;
        if (format == Format::R16_UINT || format == Format::R32_UINT) {
            *support = BUFFER | IA_INDEX_BUFFER;
            return GpuStatus::ok;
        }
        const GlFormat f = glFormat(format, *m_shared);
        if (!f.internal)
            return GpuStatus::fail;
        *support = TEXTURE2D | MIP;
        if (f.depth)
            *support |= DEPTH_STENCIL | MULTISAMPLE_RENDERTARGET;
        else
            *support |= SHADER_SAMPLE;
        if (f.renderable)
            *support |=
                RENDER_TARGET | BLENDABLE | MIP_AUTOGEN | MULTISAMPLE_RENDERTARGET | MULTISAMPLE_RESOLVE;
        GlAttribute a;
        if (vertexFormat(format, a))
            *support |= IA_VERTEX_BUFFER;
        return GpuStatus::ok;
    }
    GpuStatus checkMultisampleQualityLevels(Format format, std::uint32_t sampleCount,
                                            std::uint32_t* qualityLevels) override {
        *qualityLevels = 0;
        const GlFormat f = glFormat(format, *m_shared);
        if (!f.internal || f.compressed)
            return GpuStatus::ok;
        if (sampleCount == 1 || ((f.renderable || f.depth) && sampleCount > 1 &&
                                 sampleCount <= m_maxSamples() && (sampleCount & (sampleCount - 1)) == 0))
            *qualityLevels = 1;
        return GpuStatus::ok;
    }
    FeatureLevel featureLevel() const override { return m_level; }
    GpuStatus deviceRemovedReason() override { return GpuStatus::ok; }
    void getImmediateContext(IGpuDeviceContext** out) override {
        addRef();
        *out = m_context.get();
    }
    GpuStatus queryDxgiDevice(IGpuDxgiDevice** out) override;

private:
    std::uint32_t m_maxSamples() {
        if (!m_samples) {
            GLint n = 0;
            gl().GetIntegerv(GL_MAX_SAMPLES, &n);
            m_samples = static_cast<std::uint32_t>(std::max(1, n));
        }
        return m_samples;
    }

    static void copyRows(std::vector<std::uint8_t>& dst, std::uint32_t pitch, std::uint32_t rows,
                         const SubresourceData& data) {
        const std::uint32_t from = data.sysMemPitch ? data.sysMemPitch : pitch;
        for (std::uint32_t r = 0; r < rows; ++r)
            std::memcpy(dst.data() + std::size_t(r) * pitch,
                        static_cast<const std::uint8_t*>(data.sysMem) + std::size_t(r) * from, pitch);
    }

    template <typename View, typename Desc, typename I>
    GpuStatus makeView(IGpuResource* resource, const Desc* desc, std::uint32_t bind, I** out) {
        *out = nullptr;
        auto* t = asTexture(resource);
        if (!t || !t->m_texture || !(t->m_desc.bindFlags & bind))
            return GpuStatus::invalidArg;
        Desc d = desc ? *desc : Desc{};
        if (!desc) {
            d.format = t->m_desc.format;
            d.viewDimension = t->multisampled() ? ViewDimension::TEXTURE2DMS : ViewDimension::TEXTURE2D;
        }
        *out = new View(m_shared, t, d);
        return GpuStatus::ok;
    }

    template <typename State, typename Desc, typename I> GpuStatus makeState(const Desc* desc, I** out) {
        *out = nullptr;
        if (!desc)
            return GpuStatus::invalidArg;
        *out = new State(m_shared, *desc);
        return GpuStatus::ok;
    }

    template <typename Shader, typename I>
    GpuStatus makeShader(const void* bytecode, std::size_t size, ShaderStage stage, I** out) {
        *out = nullptr;
        auto container = ShaderContainer::parse(bytecode, size);
        if (!container || container->stage != stage)
            return GpuStatus::invalidArg;
        if (!m_context->use())
            return GpuStatus::deviceRemoved;
        const auto& g = gl();
        const std::string source =
            stage == ShaderStage::vertex ? withFlippedRows(container->glsl) : container->glsl;
        GLuint shader = g.CreateShader(stage == ShaderStage::vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
        const char* text = source.c_str();
        g.ShaderSource(shader, 1, &text, nullptr);
        g.CompileShader(shader);
        GLint compiled = 0;
        g.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (!compiled) {
            char info[1024] = {};
            g.GetShaderInfoLog(shader, sizeof info, nullptr, info);
            F2::getLogger().error("Failed to compile shader: {}", info);
            g.DeleteShader(shader);
            return GpuStatus::invalidArg;
        }
        *out = new Shader(m_shared, std::move(*container), shader);
        return GpuStatus::ok;
    }

    FeatureLevel m_level;
    std::uint32_t m_samples = 0;
    std::unique_ptr<GlDeviceContext> m_context;
};

// ---- presentation --------------------------------------------------------

class GlFactory;

class GlSwapChain final : public GlObject<IGpuSwapChain> {
public:
    GlSwapChain(GlDevice* device, const SwapChainDesc& desc)
        : GlObject(device->shared())
        , m_device(shareRef(device))
        , m_desc(desc) {
        if (m_desc.outputWindow && (!m_desc.bufferDesc.width || !m_desc.bufferDesc.height)) {
            auto [w, h] = windowSize();
            m_desc.bufferDesc.width = m_desc.bufferDesc.width ? m_desc.bufferDesc.width : w;
            m_desc.bufferDesc.height = m_desc.bufferDesc.height ? m_desc.bufferDesc.height : h;
        }
    }
    ~GlSwapChain() override {
        m_buffer.reset();
        m_resolved.reset();
    }
    GpuStatus makeBuffers() {
        m_buffer.reset();
        m_resolved.reset();
        Texture2DDesc t;
        t.width = std::max(1u, m_desc.bufferDesc.width);
        t.height = std::max(1u, m_desc.bufferDesc.height);
        t.format = m_desc.bufferDesc.format;
        t.sampleDesc = m_desc.sampleDesc;
        t.bindFlags = BindFlag::RENDER_TARGET | (t.sampleDesc.count > 1 ? 0 : BindFlag::SHADER_RESOURCE);
        IGpuTexture2D* created = nullptr;
        GpuStatus s = m_device->createTexture2D(&t, nullptr, &created);
        if (failed(s))
            return s;
        m_buffer = GpuRef<GlTexture>::adopt(static_cast<GlTexture*>(created));
        if (t.sampleDesc.count > 1 && m_desc.outputWindow) {
            t.sampleDesc = {};
            s = m_device->createTexture2D(&t, nullptr, &created);
            if (failed(s))
                return s;
            m_resolved = GpuRef<GlTexture>::adopt(static_cast<GlTexture*>(created));
        }
        return GpuStatus::ok;
    }

    GpuStatus getBuffer(std::uint32_t index, IGpuTexture2D** out) override {
        *out = nullptr;
        if (index != 0 || !m_buffer)
            return GpuStatus::invalidArg;
        m_buffer->addRef();
        *out = m_buffer.get();
        return GpuStatus::ok;
    }
    GpuStatus present(std::uint32_t syncInterval, std::uint32_t flags) override {
        GlDeviceContext& context = m_device->context();
        if (!context.use())
            return GpuStatus::deviceRemoved;
        auto* window = static_cast<SDL_Window*>(m_desc.outputWindow);
        if (!window || !m_shared->sdlContext) {
            gl().Flush();
            return GpuStatus::ok;
        }
        if (window != m_shared->window)
            SDL_GL_MakeCurrent(window, m_shared->sdlContext);
        GlTexture* shown = m_buffer.get();
        if (m_resolved) {
            context.blit(*m_buffer, 0, *m_resolved, 0, GL_COLOR_BUFFER_BIT);
            shown = m_resolved.get();
        }
        auto [w, h] = windowSize();
        context.presentTo(*shown, static_cast<int>(w), static_cast<int>(h));
        const int interval = syncInterval ? 1 : 0;
        if (interval != m_interval) {
            SDL_GL_SetSwapInterval(interval);
            m_interval = interval;
        }
        SDL_GL_SwapWindow(window);
        if (window != m_shared->window)
            SDL_GL_MakeCurrent(m_shared->window, m_shared->sdlContext);
        return GpuStatus::ok;
    }
    GpuStatus resizeBuffers(std::uint32_t count, std::uint32_t width, std::uint32_t height, Format format,
                            std::uint32_t flags) override {
        // As on the platform: nobody may hold the old back buffer (views and bindings included).
        if (m_buffer && m_buffer->refs() > 1)
            return GpuStatus::invalidCall;
        if ((width == 0 || height == 0) && m_desc.outputWindow) {
            auto [w, h] = windowSize();
            width = width ? width : w;
            height = height ? height : h;
        }
        if (count)
            m_desc.bufferCount = count;
        if (width)
            m_desc.bufferDesc.width = width;
        if (height)
            m_desc.bufferDesc.height = height;
        if (format != Format::UNKNOWN)
            m_desc.bufferDesc.format = format;
        return makeBuffers();
    }
    GpuStatus getDesc(SwapChainDesc* desc) const override {
        *desc = m_desc;
        return GpuStatus::ok;
    }

private:
    std::pair<std::uint32_t, std::uint32_t> windowSize() const {
        int w = 0, h = 0;
        if (m_desc.outputWindow)
            SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_desc.outputWindow), &w, &h);
        return {static_cast<std::uint32_t>(std::max(1, w)), static_cast<std::uint32_t>(std::max(1, h))};
    }

    GpuRef<GlDevice> m_device;
    SwapChainDesc m_desc;
    GpuRef<GlTexture> m_buffer;
    GpuRef<GlTexture> m_resolved;
    int m_interval = -1;
};

class GlFactory final : public GlObject<IGpuFactory> {
public:
    using GlObject::GlObject;
    GpuStatus createSwapChain(IGpuDevice* device, const SwapChainDesc* desc, IGpuSwapChain** out) override {
        *out = nullptr;
        if (!device || !desc || desc->bufferCount == 0)
            return GpuStatus::invalidArg;
        auto* glDevice = static_cast<GlDevice*>(device);
        std::uint32_t levels = 0;
        glDevice->checkMultisampleQualityLevels(desc->bufferDesc.format, desc->sampleDesc.count, &levels);
        if (desc->sampleDesc.quality >= levels)
            return GpuStatus::invalidArg;
        auto* chain = new GlSwapChain(glDevice, *desc);
        if (GpuStatus s = chain->makeBuffers(); failed(s)) {
            chain->release();
            return s;
        }
        *out = chain;
        return GpuStatus::ok;
    }
    GpuStatus makeWindowAssociation(WindowHandle window, std::uint32_t flags) override {
        return GpuStatus::ok;
    }
};

class GlAdapter final : public GlObject<IGpuAdapter> {
public:
    using GlObject::GlObject;
    GpuStatus getDesc(AdapterDesc* desc) const override {
        *desc = {};
        const std::string& name = m_shared->renderer;
        for (std::size_t i = 0; i < name.size() && i < 127; ++i)
            desc->description[i] = static_cast<unsigned char>(name[i]);
        return GpuStatus::ok;
    }
    GpuStatus getParent(IGpuFactory** out) override {
        *out = new GlFactory(m_shared);
        return GpuStatus::ok;
    }
};

class GlDxgiDevice final : public GlObject<IGpuDxgiDevice> {
public:
    using GlObject::GlObject;
    GpuStatus getAdapter(IGpuAdapter** out) override {
        *out = new GlAdapter(m_shared);
        return GpuStatus::ok;
    }
};

GpuStatus GlDevice::queryDxgiDevice(IGpuDxgiDevice** out) {
    *out = new GlDxgiDevice(m_shared);
    return GpuStatus::ok;
}

} // namespace

// ---- the engine ----------------------------------------------------------

GlEngine::GlEngine(std::shared_ptr<Shared> shared)
    : m_shared(std::move(shared)) {}
GlEngine::~GlEngine() = default;

namespace {

std::shared_ptr<Shared> eglSurfaceless() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!getPlatformDisplay || !clientExtensions ||
        !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless"))
        return nullptr;
    auto shared = std::make_shared<Shared>();
    shared->backing = GlEngine::Backing::eglSurfaceless;
    shared->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (shared->display == EGL_NO_DISPLAY || !eglInitialize(shared->display, &major, &minor) ||
        !eglBindAPI(EGL_OPENGL_API))
        return nullptr;
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    shared->eglContext = eglCreateContext(shared->display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (shared->eglContext == EGL_NO_CONTEXT || !shared->current() || !shared->finishSetUp(&eglLookup))
        return nullptr;
    return shared;
}

std::shared_ptr<Shared> sdlContext(SDL_Window* window, bool ownsWindow) {
    auto shared = std::make_shared<Shared>();
    shared->backing = ownsWindow ? GlEngine::Backing::sdlHiddenWindow : GlEngine::Backing::sdlWindow;
    shared->window = window;
    shared->ownsWindow = ownsWindow;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    shared->sdlContext = SDL_GL_CreateContext(window);
    if (!shared->sdlContext) {
        F2::getLogger().error("Cannot create an OpenGL 3.3 context: {}", SDL_GetError());
        return nullptr;
    }
    if (!shared->current() || !shared->finishSetUp(&sdlLookup))
        return nullptr;
    return shared;
}

} // namespace

std::shared_ptr<GlEngine> GlEngine::createHeadless() {
    if (auto shared = eglSurfaceless())
        return std::shared_ptr<GlEngine>(new GlEngine(std::move(shared)));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        F2::getLogger().error("No off-screen OpenGL: EGL surfaceless failed and SDL video cannot start: {}",
                              SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        F2::getLogger().error("No off-screen OpenGL: EGL surfaceless failed and no hidden window: {}",
                              SDL_GetError());
        return nullptr;
    }
    if (auto shared = sdlContext(window, true))
        return std::shared_ptr<GlEngine>(new GlEngine(std::move(shared)));
    return nullptr;
}

std::shared_ptr<GlEngine> GlEngine::createForWindow(SDL_Window* window) {
    if (!window)
        return nullptr;
    if (auto shared = sdlContext(window, false))
        return std::shared_ptr<GlEngine>(new GlEngine(std::move(shared)));
    return nullptr;
}

GlEngine::Backing GlEngine::backing() const {
    return m_shared->backing;
}
std::string GlEngine::rendererName() const {
    return m_shared->renderer;
}

const GlFunctions& GlEngine::makeCurrent() {
    m_shared->current();
    m_shared->lastContext = nullptr; // device contexts apply their state again
    return m_shared->gl;
}

void GlEngine::releaseFromThisThread() {
    if (t_current != m_shared.get())
        return;
    if (m_shared->eglContext != EGL_NO_CONTEXT)
        eglMakeCurrent(m_shared->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    else if (m_shared->sdlContext)
        SDL_GL_MakeCurrent(m_shared->window, nullptr);
    t_current = nullptr;
}

DeviceCaps9 GlEngine::deviceCaps9() {
    return m_shared->caps9;
}
void GlEngine::setDeviceCaps9(const DeviceCaps9& caps) {
    m_shared->caps9 = caps;
}

bool GlEngine::hasLibrary(std::string_view name) {
    return name == kDeviceLibraryName || name == kDevice9LibraryName;
}

bool GlEngine::hasEntryPoint(std::string_view library, std::string_view name) {
    return (library == kDeviceLibraryName && name == kCreateDeviceEntryPoint) ||
           (library == kDevice9LibraryName && name == kCreate9EntryPoint);
}

GpuStatus GlEngine::createDevice(IGpuAdapter* adapter, DriverType driverType, std::uint32_t flags,
                                 const FeatureLevel* levels, std::uint32_t levelCount, IGpuDevice** device,
                                 FeatureLevel* level, IGpuDeviceContext** context) {
    if (driverType == DriverType::unknown || driverType == DriverType::null)
        return GpuStatus::invalidArg;
    // OpenGL 3.3 offers what feature level 11_0 needs of this program.
    FeatureLevel chosen = FeatureLevel::unknown;
    for (std::uint32_t i = 0; i < levelCount && chosen == FeatureLevel::unknown; ++i)
        if (levels[i] <= FeatureLevel::level_11_0)
            chosen = levels[i];
    if (chosen == FeatureLevel::unknown)
        return GpuStatus::unsupported;
    if (level)
        *level = chosen;
    if (!device && !context)
        return GpuStatus::ok;
    if (!m_shared->current())
        return GpuStatus::fail;
    auto* created = new GlDevice(m_shared, chosen);
    if (context)
        created->getImmediateContext(context);
    if (device)
        *device = created;
    else
        created->release();
    return GpuStatus::ok;
}

} // namespace F2::renderer::gpu
