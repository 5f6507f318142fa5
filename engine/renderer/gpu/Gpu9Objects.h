#pragma once

// Internal to the Direct3D 9 side of the GPU layer (Gpu9*.cpp): its objects over the device
// interfaces of the installed engine.

#include "engine/renderer/gpu/IGpu9.h"
#include "engine/renderer/gpu/IGpuDevice.h"
#include "engine/renderer/gpu/IGpuDeviceContext.h"
#include "engine/renderer/gpu/IGpuEngine.h"

#include <atomic>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace F2::renderer::gpu::gpu9 {

// How a Direct3D 9 format is kept by the devices below. Formats those lack are widened to
// R8G8B8A8 on upload, so that shaders sample them as the platform would.
struct FormatInfo {
    enum class Convert { none, opaque, alpha8, luminanceAlpha8, argb4444 };

    Format format = Format::UNKNOWN; // what the device below stores
    std::uint32_t bytesPerPixel = 0; // of the Direct3D 9 format; 0 for block formats
    std::uint32_t blockBytes = 0;    // bytes of a 4 x 4 block for block formats
    Convert convert = Convert::none;
    bool depth = false;
    bool display = false; // a back-buffer format
};

// Null for a format this side does not offer.
const FormatInfo* formatInfo(Format9 format);
// Bytes of one row of pixels (of blocks for block formats), and the number of such rows.
std::uint32_t rowPitch(const FormatInfo& info, std::uint32_t width);
std::uint32_t rowCount(const FormatInfo& info, std::uint32_t height);

// What every object of one device shares; objects hold it, so it lives as long as any of them.
struct DeviceCore {
    // The device lives on, with its state, while any of its objects does, as on the platform; its own
    // references are those of the application.
    class Keeper {
    public:
        virtual void keep() = 0;
        virtual void letGo() = 0;

    protected:
        ~Keeper() = default;
    };

    std::shared_ptr<IGpuEngine> engine;
    GpuRef<IGpuDevice> device;
    GpuRef<IGpuDeviceContext> context;
    bool records = false;
    Keeper* keeper = nullptr;
    // Objects of the default pool alive now (the device may only be reset when there are none).
    int liveDefaultPool = 0;
    std::uint64_t nextShaderId = 1;
    std::map<std::string, int, std::less<>> nextIds;

    std::string newName(std::string_view kind) {
        return records ? fmt::format("{}#{}", kind, ++nextIds[std::string(kind)]) : std::string();
    }
    template <typename... Args> void note(fmt::format_string<Args...> format, Args&&... args) {
        if (records)
            engine->recordCall(fmt::format(format, std::forward<Args>(args)...));
    }
    GpuStatus scripted(std::string_view call) { return engine->scriptedResult(call); }
};
using CorePtr = std::shared_ptr<DeviceCore>;

template <typename I> class Object : public I {
public:
    Object(CorePtr core, std::string_view kind)
        : m_core(std::move(core))
        , m_name(m_core->newName(kind)) {
        if (m_core->keeper)
            m_core->keeper->keep();
    }
    std::uint32_t addRef() override { return ++m_refs; }
    std::uint32_t release() override {
        const std::uint32_t n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }
    const std::string& name() const { return m_name; }
    const CorePtr& core() const { return m_core; }

protected:
    ~Object() override {
        if (m_core->keeper)
            m_core->keeper->letGo();
    }

    CorePtr m_core;
    std::string m_name;
    std::atomic<std::uint32_t> m_refs{1};
};

// The storage of a texture or a surface: the texture of the device below (none in system
// memory) and, where the platform lets the application lock it, a copy of every level in the
// Direct3D 9 format that locks hand out and unlocks upload.
class Image {
public:
    struct Desc {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t levels = 1;
        Format9 format = Format9::UNKNOWN;
        std::uint32_t usage = 0;
        Pool9 pool = Pool9::DEFAULT;
        std::uint32_t samples = 1;
    };

    // Checks the description against the platform's rules and makes the storage.
    static GpuStatus create(const CorePtr& core, Desc desc, std::unique_ptr<Image>* out);
    // Storage around a texture made elsewhere (a back buffer).
    Image(CorePtr core, Desc desc, GpuRef<IGpuTexture2D> texture);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    const Desc& desc() const { return m_desc; }
    const FormatInfo& info() const { return *m_info; }
    std::uint32_t levelWidth(std::uint32_t level) const;
    std::uint32_t levelHeight(std::uint32_t level) const;
    IGpuTexture2D* texture() const { return m_texture.get(); }
    IGpuShaderResourceView* view() const { return m_view.get(); }
    // Null, when the device below refuses it.
    IGpuRenderTargetView* renderTargetView(std::uint32_t level);
    IGpuDepthStencilView* depthStencilView();
    bool hasMemory() const { return !m_memory.empty(); }
    std::vector<std::uint8_t>& memory(std::uint32_t level) { return m_memory[level]; }

    GpuStatus lock(std::uint32_t level, LockedRect9* locked, const Rect* rect, std::uint32_t flags);
    GpuStatus unlock(std::uint32_t level);
    void generateMips();

private:
    struct LockState {
        bool active = false;
        Rect rect;
        std::uint32_t flags = 0;
    };

    Image(CorePtr core, Desc desc);
    // Writes a rectangle of the level's copy into the texture below.
    void upload(std::uint32_t level, const Rect& rect);

    CorePtr m_core;
    Desc m_desc;
    const FormatInfo* m_info = nullptr;
    GpuRef<IGpuTexture2D> m_texture;
    GpuRef<IGpuShaderResourceView> m_view;
    std::vector<GpuRef<IGpuRenderTargetView>> m_targets;
    GpuRef<IGpuDepthStencilView> m_depthView;
    std::vector<std::vector<std::uint8_t>> m_memory;
    std::vector<LockState> m_locks;
};

class Texture : public Object<IGpu9Texture> {
public:
    Texture(CorePtr core, std::unique_ptr<Image> image)
        : Object(std::move(core), "texture9")
        , m_image(std::move(image)) {}
    std::uint32_t levelCount() const override { return m_image->desc().levels; }
    GpuStatus getSurfaceLevel(std::uint32_t level, IGpu9Surface** out) override;
    GpuStatus lockRect(std::uint32_t level, LockedRect9* locked, const Rect* rect,
                       std::uint32_t flags) override;
    GpuStatus unlockRect(std::uint32_t level) override;
    void generateMipSubLevels() override;
    Image& image() { return *m_image; }

private:
    std::unique_ptr<Image> m_image;
};

// A level of a texture, or storage of its own (render targets, plain surfaces, back buffers).
class Surface : public Object<IGpu9Surface> {
public:
    Surface(CorePtr core, std::unique_ptr<Image> image)
        : Object(std::move(core), "surface9")
        , m_own(std::move(image)) {}
    Surface(CorePtr core, Texture* texture, std::uint32_t level)
        : Object(std::move(core), "surface9")
        , m_texture(GpuRef<Texture>::share(texture))
        , m_level(level) {}
    GpuStatus getDesc(SurfaceDesc9* desc) override;
    GpuStatus lockRect(LockedRect9* locked, const Rect* rect, std::uint32_t flags) override;
    GpuStatus unlockRect() override;

    Image& image() { return m_own ? *m_own : m_texture->image(); }
    std::uint32_t level() const { return m_level; }
    std::uint32_t width() { return image().levelWidth(m_level); }
    std::uint32_t height() { return image().levelHeight(m_level); }

private:
    std::unique_ptr<Image> m_own;
    GpuRef<Texture> m_texture;
    std::uint32_t m_level = 0;
};

// A vertex or index buffer of the default pool: the buffer below and the copy locks hand out.
template <typename I> class Buffer : public Object<I> {
public:
    Buffer(CorePtr core, std::string_view kind, std::uint32_t length, GpuRef<IGpuBuffer> buffer)
        : Object<I>(std::move(core), kind)
        , m_buffer(std::move(buffer))
        , m_memory(length) {
        ++this->m_core->liveDefaultPool;
    }
    GpuStatus lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) override;
    GpuStatus unlock() override;
    IGpuBuffer* buffer() const { return m_buffer.get(); }

protected:
    ~Buffer() override { --this->m_core->liveDefaultPool; }

private:
    GpuRef<IGpuBuffer> m_buffer;
    std::vector<std::uint8_t> m_memory;
    int m_locks = 0;
    std::uint32_t m_from = 0;
    std::uint32_t m_to = 0;
    bool m_writes = false;
};

using VertexBuffer = Buffer<IGpu9VertexBuffer>;
using IndexBuffer = Buffer<IGpu9IndexBuffer>;

template <typename I, typename Below> class Shader : public Object<I> {
public:
    Shader(CorePtr core, std::string_view kind, GpuRef<Below> shader, std::vector<std::uint8_t> code)
        : Object<I>(std::move(core), kind)
        , m_shader(std::move(shader))
        , m_code(std::move(code))
        , m_id(this->m_core->nextShaderId++) {}
    Below* shader() const { return m_shader.get(); }
    const std::vector<std::uint8_t>& code() const { return m_code; }
    std::uint64_t id() const { return m_id; }

private:
    GpuRef<Below> m_shader;
    std::vector<std::uint8_t> m_code;
    std::uint64_t m_id;
};

using VertexShader = Shader<IGpu9VertexShader, IGpuVertexShader>;
using PixelShader = Shader<IGpu9PixelShader, IGpuPixelShader>;

// The elements of a declaration and the input layouts made from them, one per vertex shader.
class Declaration : public Object<IGpu9VertexDeclaration> {
public:
    Declaration(CorePtr core, std::vector<VertexElement9> elements)
        : Object(std::move(core), "declaration9")
        , m_elements(std::move(elements)) {}
    // Null when the device below cannot feed this shader from these elements.
    IGpuInputLayout* inputLayout(VertexShader* shader);
    const std::vector<VertexElement9>& elements() const { return m_elements; }

private:
    std::vector<VertexElement9> m_elements;
    std::map<std::uint64_t, GpuRef<IGpuInputLayout>> m_layouts;
};

template <typename T> std::string nameOf(T* object) {
    return object ? object->name() : std::string("null");
}

std::string statusOf(GpuStatus status);

} // namespace F2::renderer::gpu::gpu9
