#include "engine/renderer/gpu/RecordEngine.h"

#include "engine/renderer/gpu/GpuLibrary.h"
#include "engine/renderer/gpu/IGpuDevice.h"
#include "engine/renderer/gpu/IGpuDeviceContext.h"
#include "engine/renderer/gpu/IGpuSwapChain.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <fmt/format.h>
#include <set>
#include <type_traits>

namespace F2::renderer::gpu {

struct RecordEngine::Core {
    mutable std::mutex mutex;
    std::vector<std::string> log;
    bool libraryMissing = false;
    bool entryPointMissing = false;
    std::map<DriverType, GpuStatus> deviceFailures;
    FeatureLevel maxLevel = FeatureLevel::level_11_0;
    std::map<Format, std::uint32_t> formatSupport;
    std::map<std::pair<Format, std::uint32_t>, std::uint32_t> qualityLevels;
    std::deque<GpuStatus> presentResults;
    GpuStatus removedReason = GpuStatus::ok;
    std::map<std::string, std::pair<GpuStatus, int>, std::less<>> failures;
    std::map<std::string, std::deque<GpuStatus>, std::less<>> queuedResults;
    std::map<std::pair<DeviceType9, std::uint32_t>, GpuStatus> device9Failures;
    DeviceCaps9 caps9;
    std::u16string adapterDescription = u"Record Adapter";
    std::map<WindowHandle, std::pair<std::uint32_t, std::uint32_t>> windowSizes;
    std::map<std::string, int, std::less<>> nextIds;
    int live = 0;

    void write(std::string line) {
        std::lock_guard lock(mutex);
        log.push_back(std::move(line));
    }
    std::string newName(std::string_view kind) {
        std::lock_guard lock(mutex);
        ++live;
        return fmt::format("{}#{}", kind, ++nextIds[std::string(kind)]);
    }
    void died() {
        std::lock_guard lock(mutex);
        --live;
    }
    // A scripted failure of this call, or a removed device's; ok otherwise.
    GpuStatus scripted(std::string_view call, bool failsWhenRemoved = true) {
        std::lock_guard lock(mutex);
        if (auto queued = queuedResults.find(call);
            queued != queuedResults.end() && !queued->second.empty()) {
            const GpuStatus s = queued->second.front();
            queued->second.pop_front();
            return s;
        }
        auto it = failures.find(call);
        if (it != failures.end() && it->second.second != 0) {
            if (it->second.second > 0)
                --it->second.second;
            return it->second.first;
        }
        if (failsWhenRemoved && removedReason != GpuStatus::ok)
            return GpuStatus::deviceRemoved;
        return GpuStatus::ok;
    }
    std::uint32_t support(Format format) {
        std::lock_guard lock(mutex);
        auto it = formatSupport.find(format);
        if (it != formatSupport.end())
            return it->second;
        using namespace FormatSupport;
        if (format == Format::UNKNOWN)
            return 0;
        if (isDepthFormat(format))
            return TEXTURE2D | DEPTH_STENCIL | MULTISAMPLE_RENDERTARGET;
        if (isCompressed(format))
            return TEXTURE2D | SHADER_SAMPLE | MIP;
        if (format == Format::R16_UINT || format == Format::R32_UINT)
            return BUFFER | IA_INDEX_BUFFER;
        return TEXTURE2D | SHADER_SAMPLE | MIP | MIP_AUTOGEN | RENDER_TARGET | BLENDABLE |
               MULTISAMPLE_RESOLVE | MULTISAMPLE_RENDERTARGET | IA_VERTEX_BUFFER;
    }
    std::uint32_t quality(Format format, std::uint32_t count) {
        {
            std::lock_guard lock(mutex);
            auto it = qualityLevels.find({format, count});
            if (it != qualityLevels.end())
                return it->second;
        }
        if (count == 1)
            return support(format) ? 1 : 0;
        const bool msaa = support(format) & FormatSupport::MULTISAMPLE_RENDERTARGET;
        return msaa && (count == 2 || count == 4 || count == 8) ? 1 : 0;
    }
};

namespace {

using Core = RecordEngine::Core;

class RecordNamed {
public:
    virtual ~RecordNamed() = default;
    virtual const std::string& recordName() const = 0;
};

std::string nameOf(const void* p, const IGpuUnknown* object) {
    if (!p)
        return "null";
    if (auto* named = dynamic_cast<const RecordNamed*>(object))
        return named->recordName();
    return "foreign";
}

template <typename T> std::string nameOf(T* p) {
    return nameOf(p, static_cast<const IGpuUnknown*>(p));
}

std::string result(GpuStatus s) {
    return statusName(s);
}

template <typename I> class RecordObject : public I, public RecordNamed {
public:
    RecordObject(std::shared_ptr<Core> core, std::string_view kind)
        : m_core(std::move(core))
        , m_name(m_core->newName(kind)) {}
    std::uint32_t addRef() override {
        const std::uint32_t n = ++m_refs;
        m_core->write(fmt::format("addRef {} -> {}", m_name, n));
        return n;
    }
    std::uint32_t release() override {
        const std::uint32_t n = --m_refs;
        m_core->write(fmt::format("release {} -> {}", m_name, n));
        if (n == 0) {
            m_core->write(fmt::format("destroy {}", m_name));
            delete this;
        }
        return n;
    }
    const std::string& recordName() const override { return m_name; }
    std::uint32_t refs() const { return m_refs; }

protected:
    ~RecordObject() override { m_core->died(); }

    std::shared_ptr<Core> m_core;
    std::string m_name;
    std::atomic<std::uint32_t> m_refs{1};
};

// Holds a reference on another object for as long as it lives.
template <typename T> struct Held {
    T* p = nullptr;
    Held() = default;
    explicit Held(T* q)
        : p(q) {
        if (p)
            static_cast<IGpuUnknown*>(p)->addRef();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (p)
            static_cast<IGpuUnknown*>(p)->release();
    }
};

class RecordTexture : public RecordObject<IGpuTexture2D> {
public:
    RecordTexture(std::shared_ptr<Core> core, const Texture2DDesc& desc)
        : RecordObject(std::move(core), "tex")
        , m_desc(desc) {
        for (std::uint32_t level = 0; level < m_desc.mipLevels; ++level) {
            const auto w = std::max(1u, m_desc.width >> level), h = std::max(1u, m_desc.height >> level);
            m_levels.emplace_back(std::size_t(formatRowPitch(desc.format, w)) *
                                  formatRowCount(desc.format, h));
        }
    }
    ResourceDimension dimension() const override { return ResourceDimension::TEXTURE2D; }
    void getDesc(Texture2DDesc* desc) const override { *desc = m_desc; }
    std::uint32_t rowPitch(std::uint32_t level) const {
        return formatRowPitch(m_desc.format, std::max(1u, m_desc.width >> level));
    }

    Texture2DDesc m_desc;
    std::vector<std::vector<std::uint8_t>> m_levels;
    std::set<std::uint32_t> m_mapped;
};

class RecordBuffer : public RecordObject<IGpuBuffer> {
public:
    RecordBuffer(std::shared_ptr<Core> core, const BufferDesc& desc)
        : RecordObject(std::move(core), "buf")
        , m_desc(desc)
        , m_bytes(desc.byteWidth) {}
    ResourceDimension dimension() const override { return ResourceDimension::BUFFER; }
    void getDesc(BufferDesc* desc) const override { *desc = m_desc; }

    BufferDesc m_desc;
    std::vector<std::uint8_t> m_bytes;
    bool m_mapped = false;
};

template <typename I, typename Desc> class RecordView : public RecordObject<I> {
public:
    RecordView(std::shared_ptr<Core> core, std::string_view kind, IGpuResource* resource, const Desc& desc)
        : RecordObject<I>(std::move(core), kind)
        , m_resource(resource)
        , m_desc(desc) {}
    void getResource(IGpuResource** out) const override {
        m_resource.p->addRef();
        *out = m_resource.p;
    }
    void getDesc(Desc* desc) const override { *desc = m_desc; }

    Held<IGpuResource> m_resource;
    Desc m_desc;
};

template <typename I, typename Desc> class RecordState : public RecordObject<I> {
public:
    RecordState(std::shared_ptr<Core> core, std::string_view kind, const Desc& desc)
        : RecordObject<I>(std::move(core), kind)
        , m_desc(desc) {}
    void getDesc(Desc* desc) const override { *desc = m_desc; }
    Desc m_desc;
};

template <typename I> class RecordPlain : public RecordObject<I> {
public:
    using RecordObject<I>::RecordObject;
};

RecordTexture* asTexture(IGpuResource* r) {
    return r && r->dimension() == ResourceDimension::TEXTURE2D ? dynamic_cast<RecordTexture*>(r) : nullptr;
}
RecordBuffer* asBuffer(IGpuResource* r) {
    return r && r->dimension() == ResourceDimension::BUFFER ? dynamic_cast<RecordBuffer*>(r) : nullptr;
}

std::string floats(const float* v, int n) {
    if (!v)
        return "null";
    std::string s;
    for (int i = 0; i < n; ++i)
        s += fmt::format("{}{}", i ? "," : "", v[i]);
    return s;
}

class RecordDevice;

class RecordContext : public RecordObject<IGpuDeviceContext> {
public:
    explicit RecordContext(std::shared_ptr<Core> core)
        : RecordObject(std::move(core), "context") {}

    void iaSetInputLayout(IGpuInputLayout* layout) override {
        m_core->write(fmt::format("iaSetInputLayout {}", nameOf(layout)));
    }
    void iaSetVertexBuffers(std::uint32_t startSlot, std::uint32_t count, IGpuBuffer* const* buffers,
                            const std::uint32_t* strides, const std::uint32_t* offsets) override {
        std::string line = fmt::format("iaSetVertexBuffers {}", startSlot);
        for (std::uint32_t i = 0; i < count; ++i)
            line += fmt::format(" [{} stride={} offset={}]", nameOf(buffers ? buffers[i] : nullptr),
                                strides ? strides[i] : 0, offsets ? offsets[i] : 0);
        m_core->write(line);
    }
    void iaSetIndexBuffer(IGpuBuffer* buffer, Format format, std::uint32_t offset) override {
        m_core->write(fmt::format("iaSetIndexBuffer {} format={} offset={}", nameOf(buffer),
                                  static_cast<int>(format), offset));
    }
    void iaSetPrimitiveTopology(PrimitiveTopology topology) override {
        m_core->write(fmt::format("iaSetPrimitiveTopology {}", static_cast<int>(topology)));
    }
    void vsSetShader(IGpuVertexShader* shader) override {
        m_core->write(fmt::format("vsSetShader {}", nameOf(shader)));
    }
    void vsSetConstantBuffers(std::uint32_t startSlot, std::uint32_t count,
                              IGpuBuffer* const* buffers) override {
        m_core->write(fmt::format("vsSetConstantBuffers {}{}", startSlot, list(count, buffers)));
    }
    void psSetShader(IGpuPixelShader* shader) override {
        m_core->write(fmt::format("psSetShader {}", nameOf(shader)));
    }
    void psSetConstantBuffers(std::uint32_t startSlot, std::uint32_t count,
                              IGpuBuffer* const* buffers) override {
        m_core->write(fmt::format("psSetConstantBuffers {}{}", startSlot, list(count, buffers)));
    }
    void psSetShaderResources(std::uint32_t startSlot, std::uint32_t count,
                              IGpuShaderResourceView* const* views) override {
        m_core->write(fmt::format("psSetShaderResources {}{}", startSlot, list(count, views)));
    }
    void psSetSamplers(std::uint32_t startSlot, std::uint32_t count,
                       IGpuSamplerState* const* samplers) override {
        m_core->write(fmt::format("psSetSamplers {}{}", startSlot, list(count, samplers)));
    }
    void rsSetState(IGpuRasterizerState* state) override {
        m_core->write(fmt::format("rsSetState {}", nameOf(state)));
    }
    void rsSetViewports(std::uint32_t count, const Viewport* v) override {
        std::string line = "rsSetViewports";
        for (std::uint32_t i = 0; i < count; ++i)
            line += fmt::format(" [{},{} {}x{} {}-{}]", v[i].topLeftX, v[i].topLeftY, v[i].width, v[i].height,
                                v[i].minDepth, v[i].maxDepth);
        m_core->write(line);
    }
    void rsSetScissorRects(std::uint32_t count, const Rect* r) override {
        std::string line = "rsSetScissorRects";
        for (std::uint32_t i = 0; i < count; ++i)
            line += fmt::format(" [{},{},{},{}]", r[i].left, r[i].top, r[i].right, r[i].bottom);
        m_core->write(line);
    }
    void omSetRenderTargets(std::uint32_t count, IGpuRenderTargetView* const* views,
                            IGpuDepthStencilView* depthStencil) override {
        m_core->write(fmt::format("omSetRenderTargets{} depth={}", list(count, views), nameOf(depthStencil)));
    }
    void omSetBlendState(IGpuBlendState* state, const float blendFactor[4],
                         std::uint32_t sampleMask) override {
        m_core->write(fmt::format("omSetBlendState {} factor={} mask=0x{:x}", nameOf(state),
                                  floats(blendFactor, 4), sampleMask));
    }
    void omSetDepthStencilState(IGpuDepthStencilState* state, std::uint32_t stencilRef) override {
        m_core->write(fmt::format("omSetDepthStencilState {} ref={}", nameOf(state), stencilRef));
    }
    void draw(std::uint32_t vertexCount, std::uint32_t startVertex) override {
        m_core->write(fmt::format("draw {} {}", vertexCount, startVertex));
    }
    void drawIndexed(std::uint32_t indexCount, std::uint32_t startIndex, std::int32_t baseVertex) override {
        m_core->write(fmt::format("drawIndexed {} {} {}", indexCount, startIndex, baseVertex));
    }
    void clearRenderTargetView(IGpuRenderTargetView* view, const float rgba[4]) override {
        m_core->write(fmt::format("clearRenderTargetView {} {}", nameOf(view), floats(rgba, 4)));
    }
    void clearDepthStencilView(IGpuDepthStencilView* view, std::uint32_t clearFlags, float depth,
                               std::uint8_t stencil) override {
        m_core->write(
            fmt::format("clearDepthStencilView {} flags={} {} {}", nameOf(view), clearFlags, depth, stencil));
    }
    GpuStatus map(IGpuResource* resource, std::uint32_t subresource, MapType type, std::uint32_t flags,
                  MappedSubresource* mapped) override {
        GpuStatus s = mapImpl(resource, subresource, type, mapped);
        m_core->write(fmt::format("map {} {} type={} -> {}", nameOf(resource), subresource,
                                  static_cast<int>(type), result(s)));
        return s;
    }
    void unmap(IGpuResource* resource, std::uint32_t subresource) override {
        if (auto* b = asBuffer(resource))
            b->m_mapped = false;
        else if (auto* t = asTexture(resource))
            t->m_mapped.erase(subresource);
        m_core->write(fmt::format("unmap {} {}", nameOf(resource), subresource));
    }
    void updateSubresource(IGpuResource* dst, std::uint32_t dstSubresource, const Box* box, const void* data,
                           std::uint32_t rowPitch, std::uint32_t depthPitch) override {
        m_core->write(
            fmt::format("updateSubresource {} {} box={} pitch={}", nameOf(dst), dstSubresource,
                        box ? fmt::format("{},{},{},{}", box->left, box->top, box->right, box->bottom)
                            : std::string("null"),
                        rowPitch));
        if (!data)
            return;
        if (auto* b = asBuffer(dst)) {
            const std::uint32_t from = box ? box->left : 0;
            const std::uint32_t to =
                box ? std::min<std::uint32_t>(box->right, b->m_desc.byteWidth) : b->m_desc.byteWidth;
            if (from < to)
                std::memcpy(b->m_bytes.data() + from, data, to - from);
        } else if (auto* t = asTexture(dst); t && dstSubresource < t->m_levels.size()) {
            const std::uint32_t pitch = t->rowPitch(dstSubresource);
            const std::uint32_t w = std::max(1u, t->m_desc.width >> dstSubresource);
            const std::uint32_t h = std::max(1u, t->m_desc.height >> dstSubresource);
            const Box whole{0, 0, 0, w, h, 1};
            const Box& b = box ? *box : whole;
            if (b.right > w || b.bottom > h || b.left >= b.right || b.top >= b.bottom)
                return;
            const std::uint32_t rowBytes = formatRowPitch(t->m_desc.format, b.right - b.left);
            const std::uint32_t x0 = formatRowPitch(t->m_desc.format, b.left);
            for (std::uint32_t row = 0; row < formatRowCount(t->m_desc.format, b.bottom - b.top); ++row)
                std::memcpy(t->m_levels[dstSubresource].data() +
                                std::size_t(formatRowCount(t->m_desc.format, b.top) + row) * pitch + x0,
                            static_cast<const std::uint8_t*>(data) + std::size_t(row) * rowPitch, rowBytes);
        }
    }
    void copyResource(IGpuResource* dst, IGpuResource* src) override {
        m_core->write(fmt::format("copyResource {} {}", nameOf(dst), nameOf(src)));
        if (auto* d = asTexture(dst), *s = asTexture(src);
            d && s && d->m_levels.size() == s->m_levels.size()) {
            for (std::size_t i = 0; i < d->m_levels.size(); ++i)
                if (d->m_levels[i].size() == s->m_levels[i].size())
                    d->m_levels[i] = s->m_levels[i];
        } else if (auto* db = asBuffer(dst), *sb = asBuffer(src);
                   db && sb && db->m_bytes.size() == sb->m_bytes.size())
            db->m_bytes = sb->m_bytes;
    }
    void resolveSubresource(IGpuResource* dst, std::uint32_t dstSubresource, IGpuResource* src,
                            std::uint32_t srcSubresource, Format format) override {
        m_core->write(fmt::format("resolveSubresource {} {} {} {} format={}", nameOf(dst), dstSubresource,
                                  nameOf(src), srcSubresource, static_cast<int>(format)));
    }
    void generateMips(IGpuShaderResourceView* view) override {
        m_core->write(fmt::format("generateMips {}", nameOf(view)));
    }
    void flush() override { m_core->write("flush"); }

private:
    template <typename T> static std::string list(std::uint32_t count, T* const* items) {
        std::string s;
        for (std::uint32_t i = 0; i < count; ++i)
            s += " " + nameOf(items ? items[i] : nullptr);
        return s;
    }

    GpuStatus mapImpl(IGpuResource* resource, std::uint32_t subresource, MapType type,
                      MappedSubresource* mapped) {
        if (!mapped)
            return GpuStatus::invalidArg;
        *mapped = {};
        if (GpuStatus s = m_core->scripted("map"); failed(s))
            return s;
        if (auto* b = asBuffer(resource)) {
            const bool writeOnly = type == MapType::WRITE_DISCARD || type == MapType::WRITE_NO_OVERWRITE;
            const bool ok = b->m_desc.usage == Usage::DYNAMIC
                                ? writeOnly && (type == MapType::WRITE_DISCARD ||
                                                !(b->m_desc.bindFlags & BindFlag::CONSTANT_BUFFER))
                                : b->m_desc.usage == Usage::STAGING && !writeOnly;
            if (!ok || subresource != 0 || b->m_mapped)
                return GpuStatus::invalidArg;
            b->m_mapped = true;
            if (type == MapType::WRITE_DISCARD)
                std::fill(b->m_bytes.begin(), b->m_bytes.end(), 0xCD);
            mapped->data = b->m_bytes.data();
            mapped->rowPitch = b->m_desc.byteWidth;
            mapped->depthPitch = b->m_desc.byteWidth;
            return GpuStatus::ok;
        }
        if (auto* t = asTexture(resource)) {
            const Texture2DDesc& d = t->m_desc;
            bool ok = subresource < t->m_levels.size() && !t->m_mapped.count(subresource);
            if (d.usage == Usage::DYNAMIC)
                ok = ok && type == MapType::WRITE_DISCARD;
            else if (d.usage == Usage::STAGING)
                ok = ok && (type != MapType::READ || (d.cpuAccessFlags & CpuAccess::READ)) &&
                     (type == MapType::READ || (d.cpuAccessFlags & CpuAccess::WRITE));
            else
                ok = false;
            if (!ok)
                return GpuStatus::invalidArg;
            t->m_mapped.insert(subresource);
            mapped->data = t->m_levels[subresource].data();
            mapped->rowPitch = t->rowPitch(subresource);
            mapped->depthPitch = static_cast<std::uint32_t>(t->m_levels[subresource].size());
            return GpuStatus::ok;
        }
        return GpuStatus::invalidArg;
    }
};

class RecordFactory;

class RecordAdapter : public RecordObject<IGpuAdapter> {
public:
    RecordAdapter(std::shared_ptr<Core> core, RecordFactory* factory);
    GpuStatus getDesc(AdapterDesc* desc) const override {
        GpuStatus s = m_core->scripted("adapterGetDesc", false);
        if (succeeded(s)) {
            *desc = {};
            std::lock_guard lock(m_core->mutex);
            const auto& text = m_core->adapterDescription;
            std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 127), desc->description);
        }
        m_core->write(fmt::format("adapterGetDesc {} -> {}", m_name, result(s)));
        return s;
    }
    GpuStatus getParent(IGpuFactory** out) override;

    Held<IGpuFactory> m_factory;
};

class RecordDxgiDevice : public RecordObject<IGpuDxgiDevice> {
public:
    RecordDxgiDevice(std::shared_ptr<Core> core, IGpuAdapter* adapter)
        : RecordObject(std::move(core), "dxgidevice")
        , m_adapter(adapter) {}
    GpuStatus getAdapter(IGpuAdapter** out) override {
        *out = nullptr;
        GpuStatus s = m_core->scripted("getAdapter", false);
        if (succeeded(s)) {
            m_adapter.p->addRef();
            *out = m_adapter.p;
        }
        m_core->write(fmt::format("getAdapter {} -> {} {}", m_name, result(s), nameOf(*out)));
        return s;
    }
    Held<IGpuAdapter> m_adapter;
};

class RecordSwapChain : public RecordObject<IGpuSwapChain> {
public:
    RecordSwapChain(std::shared_ptr<Core> core, IGpuDevice* device, const SwapChainDesc& desc)
        : RecordObject(std::move(core), "swapchain")
        , m_device(device)
        , m_desc(desc) {
        makeBuffer();
    }
    ~RecordSwapChain() override {
        if (m_buffer)
            m_buffer->release();
    }
    GpuStatus getBuffer(std::uint32_t index, IGpuTexture2D** out) override {
        *out = nullptr;
        GpuStatus s = m_core->scripted("getBuffer", false);
        if (succeeded(s) && index != 0)
            s = GpuStatus::invalidArg;
        if (succeeded(s)) {
            m_buffer->addRef();
            *out = m_buffer;
        }
        m_core->write(fmt::format("getBuffer {} {} -> {} {}", m_name, index, result(s), nameOf(*out)));
        return s;
    }
    GpuStatus present(std::uint32_t syncInterval, std::uint32_t flags) override {
        GpuStatus s = m_core->scripted("present", false);
        {
            std::lock_guard lock(m_core->mutex);
            if (succeeded(s) && !m_core->presentResults.empty()) {
                s = m_core->presentResults.front();
                m_core->presentResults.pop_front();
            } else if (succeeded(s) && m_core->removedReason != GpuStatus::ok)
                s = GpuStatus::deviceRemoved;
        }
        m_core->write(
            fmt::format("present {} sync={} flags={} -> {}", m_name, syncInterval, flags, result(s)));
        return s;
    }
    GpuStatus resizeBuffers(std::uint32_t count, std::uint32_t width, std::uint32_t height, Format format,
                            std::uint32_t flags) override {
        GpuStatus s = m_core->scripted("resizeBuffers", false);
        // The platform refuses while anyone still holds the old back buffer.
        if (succeeded(s) && m_buffer->refs() > 1)
            s = GpuStatus::invalidCall;
        if (succeeded(s)) {
            if (width == 0 || height == 0) {
                std::lock_guard lock(m_core->mutex);
                auto it = m_core->windowSizes.find(m_desc.outputWindow);
                if (it != m_core->windowSizes.end()) {
                    width = width ? width : it->second.first;
                    height = height ? height : it->second.second;
                }
            }
            if (count)
                m_desc.bufferCount = count;
            if (width)
                m_desc.bufferDesc.width = width;
            if (height)
                m_desc.bufferDesc.height = height;
            if (format != Format::UNKNOWN)
                m_desc.bufferDesc.format = format;
            m_buffer->release();
            makeBuffer();
        }
        m_core->write(fmt::format("resizeBuffers {} {} {}x{} format={} flags={} -> {}", m_name, count, width,
                                  height, static_cast<int>(format), flags, result(s)));
        return s;
    }
    GpuStatus getDesc(SwapChainDesc* desc) const override {
        *desc = m_desc;
        m_core->write(fmt::format("swapChainGetDesc {}", m_name));
        return GpuStatus::ok;
    }

private:
    void makeBuffer() {
        Texture2DDesc t;
        t.width = std::max(1u, m_desc.bufferDesc.width);
        t.height = std::max(1u, m_desc.bufferDesc.height);
        t.format = m_desc.bufferDesc.format;
        t.sampleDesc = m_desc.sampleDesc;
        t.bindFlags = BindFlag::RENDER_TARGET;
        m_buffer = new RecordTexture(m_core, t);
        m_core->write(fmt::format("backBuffer {} {} {}x{} samples={}", m_name, m_buffer->recordName(),
                                  t.width, t.height, t.sampleDesc.count));
    }

    Held<IGpuDevice> m_device;
    SwapChainDesc m_desc;
    RecordTexture* m_buffer = nullptr;
};

class RecordFactory : public RecordObject<IGpuFactory> {
public:
    explicit RecordFactory(std::shared_ptr<Core> core)
        : RecordObject(std::move(core), "factory") {}
    GpuStatus createSwapChain(IGpuDevice* device, const SwapChainDesc* desc, IGpuSwapChain** out) override {
        *out = nullptr;
        GpuStatus s = m_core->scripted("createSwapChain");
        if (succeeded(s) && (!device || !desc || desc->bufferCount == 0 ||
                             !(m_core->support(desc->bufferDesc.format) & FormatSupport::RENDER_TARGET)))
            s = GpuStatus::invalidArg;
        if (succeeded(s) &&
            desc->sampleDesc.quality >= m_core->quality(desc->bufferDesc.format, desc->sampleDesc.count))
            s = GpuStatus::invalidArg;
        if (succeeded(s))
            *out = new RecordSwapChain(m_core, device, *desc);
        m_core->write(fmt::format(
            "createSwapChain {}x{} format={} samples={} buffers={} windowed={} effect={} flags={} -> {} {}",
            desc ? desc->bufferDesc.width : 0, desc ? desc->bufferDesc.height : 0,
            desc ? static_cast<int>(desc->bufferDesc.format) : 0, desc ? desc->sampleDesc.count : 0,
            desc ? desc->bufferCount : 0, desc ? desc->windowed : false,
            desc ? static_cast<int>(desc->swapEffect) : 0, desc ? desc->flags : 0, result(s), nameOf(*out)));
        return s;
    }
    GpuStatus makeWindowAssociation(WindowHandle window, std::uint32_t flags) override {
        GpuStatus s = m_core->scripted("makeWindowAssociation", false);
        m_core->write(fmt::format("makeWindowAssociation flags={} -> {}", flags, result(s)));
        return s;
    }
};

RecordAdapter::RecordAdapter(std::shared_ptr<Core> core, RecordFactory* factory)
    : RecordObject(std::move(core), "adapter")
    , m_factory(factory) {}

GpuStatus RecordAdapter::getParent(IGpuFactory** out) {
    *out = nullptr;
    GpuStatus s = m_core->scripted("getParent", false);
    if (succeeded(s)) {
        m_factory.p->addRef();
        *out = m_factory.p;
    }
    m_core->write(fmt::format("getParent {} -> {} {}", m_name, result(s), nameOf(*out)));
    return s;
}

class RecordDevice : public RecordObject<IGpuDevice> {
public:
    RecordDevice(std::shared_ptr<Core> core, FeatureLevel level)
        : RecordObject(core, "device")
        , m_level(level)
        , m_context(new RecordContext(core)) {}
    ~RecordDevice() override { m_context->release(); }

    GpuStatus createTexture2D(const Texture2DDesc* desc, const SubresourceData* initialData,
                              IGpuTexture2D** out) override {
        *out = nullptr;
        GpuStatus s = m_core->scripted("createTexture2D");
        Texture2DDesc d = desc ? *desc : Texture2DDesc{};
        if (succeeded(s))
            s = validate(d, initialData);
        if (succeeded(s)) {
            auto* t = new RecordTexture(m_core, d);
            if (initialData)
                for (std::uint32_t level = 0; level < d.mipLevels; ++level)
                    copyRows(*t, level, initialData[level]);
            *out = t;
        }
        m_core->write(fmt::format("createTexture2D {}x{} mips={} format={} samples={} usage={} bind=0x{:x} "
                                  "cpu=0x{:x} data={} -> {} {}",
                                  d.width, d.height, d.mipLevels, static_cast<int>(d.format),
                                  d.sampleDesc.count, static_cast<int>(d.usage), d.bindFlags,
                                  d.cpuAccessFlags, initialData ? "yes" : "no", result(s), nameOf(*out)));
        return s;
    }
    GpuStatus createBuffer(const BufferDesc* desc, const SubresourceData* initialData,
                           IGpuBuffer** out) override {
        *out = nullptr;
        GpuStatus s = m_core->scripted("createBuffer");
        BufferDesc d = desc ? *desc : BufferDesc{};
        if (succeeded(s)) {
            const bool dynamic = d.usage == Usage::DYNAMIC;
            if (!desc || d.byteWidth == 0 ||
                ((d.bindFlags & BindFlag::CONSTANT_BUFFER) && d.byteWidth % 16) ||
                (d.usage == Usage::IMMUTABLE && !(initialData && initialData->sysMem)) ||
                (dynamic && d.cpuAccessFlags != CpuAccess::WRITE) ||
                (!dynamic && d.usage != Usage::STAGING && d.cpuAccessFlags))
                s = GpuStatus::invalidArg;
        }
        if (succeeded(s)) {
            auto* b = new RecordBuffer(m_core, d);
            if (initialData && initialData->sysMem)
                std::memcpy(b->m_bytes.data(), initialData->sysMem, d.byteWidth);
            *out = b;
        }
        m_core->write(fmt::format("createBuffer {} usage={} bind=0x{:x} cpu=0x{:x} data={} -> {} {}",
                                  d.byteWidth, static_cast<int>(d.usage), d.bindFlags, d.cpuAccessFlags,
                                  initialData ? "yes" : "no", result(s), nameOf(*out)));
        return s;
    }
    GpuStatus createShaderResourceView(IGpuResource* resource, const ShaderResourceViewDesc* desc,
                                       IGpuShaderResourceView** out) override {
        return makeView("createShaderResourceView", "srv", BindFlag::SHADER_RESOURCE, resource, desc, out);
    }
    GpuStatus createRenderTargetView(IGpuResource* resource, const RenderTargetViewDesc* desc,
                                     IGpuRenderTargetView** out) override {
        return makeView("createRenderTargetView", "rtv", BindFlag::RENDER_TARGET, resource, desc, out);
    }
    GpuStatus createDepthStencilView(IGpuResource* resource, const DepthStencilViewDesc* desc,
                                     IGpuDepthStencilView** out) override {
        return makeView("createDepthStencilView", "dsv", BindFlag::DEPTH_STENCIL, resource, desc, out);
    }
    GpuStatus createBlendState(const BlendDesc* desc, IGpuBlendState** out) override {
        return makeState<IGpuBlendState>("createBlendState", "blend", desc, out, [](const BlendDesc& d) {
            const auto& r = d.renderTarget[0];
            return fmt::format("enable={} src={} dst={} op={} srcA={} dstA={} opA={} mask={}", r.blendEnable,
                               int(r.srcBlend), int(r.destBlend), int(r.blendOp), int(r.srcBlendAlpha),
                               int(r.destBlendAlpha), int(r.blendOpAlpha), int(r.renderTargetWriteMask));
        });
    }
    GpuStatus createDepthStencilState(const DepthStencilDesc* desc, IGpuDepthStencilState** out) override {
        return makeState<IGpuDepthStencilState>(
            "createDepthStencilState", "depthstencil", desc, out, [](const DepthStencilDesc& d) {
                return fmt::format("depth={} write={} func={} stencil={}", d.depthEnable,
                                   int(d.depthWriteMask), int(d.depthFunc), d.stencilEnable);
            });
    }
    GpuStatus createRasterizerState(const RasterizerDesc* desc, IGpuRasterizerState** out) override {
        return makeState<IGpuRasterizerState>(
            "createRasterizerState", "rasterizer", desc, out, [](const RasterizerDesc& d) {
                return fmt::format("fill={} cull={} ccw={} clip={} scissor={} msaa={}", int(d.fillMode),
                                   int(d.cullMode), d.frontCounterClockwise, d.depthClipEnable,
                                   d.scissorEnable, d.multisampleEnable);
            });
    }
    GpuStatus createSamplerState(const SamplerDesc* desc, IGpuSamplerState** out) override {
        return makeState<IGpuSamplerState>(
            "createSamplerState", "sampler", desc, out, [](const SamplerDesc& d) {
                return fmt::format("filter=0x{:x} address={},{},{} anisotropy={}", int(d.filter),
                                   int(d.addressU), int(d.addressV), int(d.addressW), d.maxAnisotropy);
            });
    }
    GpuStatus createVertexShader(const void* bytecode, std::size_t size, IGpuVertexShader** out) override {
        return makeShader<IGpuVertexShader>("createVertexShader", "vs", bytecode, size, out);
    }
    GpuStatus createPixelShader(const void* bytecode, std::size_t size, IGpuPixelShader** out) override {
        return makeShader<IGpuPixelShader>("createPixelShader", "ps", bytecode, size, out);
    }
    GpuStatus createInputLayout(const InputElementDesc* elements, std::uint32_t count, const void* bytecode,
                                std::size_t size, IGpuInputLayout** out) override {
        *out = nullptr;
        GpuStatus s = m_core->scripted("createInputLayout");
        std::string list;
        for (std::uint32_t i = 0; elements && i < count; ++i) {
            const auto& e = elements[i];
            list +=
                fmt::format(" [{}{} format={} slot={} offset={}]", e.semanticName ? e.semanticName : "?",
                            e.semanticIndex, static_cast<int>(e.format), e.inputSlot, e.alignedByteOffset);
            if (succeeded(s) &&
                (!e.semanticName || e.format == Format::UNKNOWN || e.format == Format::R8G8B8A8_TYPELESS ||
                 e.format == Format::R16G16_TYPELESS || e.format == Format::R16G16B16A16_TYPELESS))
                s = GpuStatus::invalidArg;
        }
        if (succeeded(s) && (!bytecode || size == 0 || count == 0))
            s = GpuStatus::invalidArg;
        if (succeeded(s))
            *out = new RecordPlain<IGpuInputLayout>(m_core, "layout");
        m_core->write(fmt::format("createInputLayout{} -> {} {}", list, result(s), nameOf(*out)));
        return s;
    }
    GpuStatus checkFormatSupport(Format format, std::uint32_t* support) override {
        GpuStatus s = m_core->scripted("checkFormatSupport", false);
        const std::uint32_t bits = m_core->support(format);
        if (succeeded(s) && bits == 0)
            s = GpuStatus::fail;
        *support = succeeded(s) ? bits : 0;
        m_core->write(
            fmt::format("checkFormatSupport {} -> {} 0x{:x}", static_cast<int>(format), result(s), *support));
        return s;
    }
    GpuStatus checkMultisampleQualityLevels(Format format, std::uint32_t sampleCount,
                                            std::uint32_t* qualityLevels) override {
        GpuStatus s = m_core->scripted("checkMultisampleQualityLevels", false);
        *qualityLevels = succeeded(s) ? m_core->quality(format, sampleCount) : 0;
        m_core->write(fmt::format("checkMultisampleQualityLevels {} {} -> {} {}", static_cast<int>(format),
                                  sampleCount, result(s), *qualityLevels));
        return s;
    }
    FeatureLevel featureLevel() const override {
        m_core->write(fmt::format("featureLevel -> 0x{:x}", static_cast<unsigned>(m_level)));
        return m_level;
    }
    GpuStatus deviceRemovedReason() override {
        GpuStatus s = m_core->scripted("deviceRemovedReason", false);
        if (succeeded(s)) {
            std::lock_guard lock(m_core->mutex);
            s = m_core->removedReason;
        }
        m_core->write(fmt::format("deviceRemovedReason -> {}", result(s)));
        return s;
    }
    void getImmediateContext(IGpuDeviceContext** out) override {
        m_context->addRef();
        *out = m_context;
    }
    GpuStatus queryDxgiDevice(IGpuDxgiDevice** out) override {
        *out = nullptr;
        GpuStatus s = m_core->scripted("queryDxgiDevice", false);
        if (succeeded(s)) {
            auto* factory = new RecordFactory(m_core);
            auto* adapter = new RecordAdapter(m_core, factory);
            factory->release();
            *out = new RecordDxgiDevice(m_core, adapter);
            adapter->release();
        }
        m_core->write(fmt::format("queryDxgiDevice -> {} {}", result(s), nameOf(*out)));
        return s;
    }

private:
    GpuStatus validate(Texture2DDesc& d, const SubresourceData* initialData) {
        if (d.width == 0 || d.height == 0 || d.arraySize != 1 || d.width > 16384 || d.height > 16384)
            return GpuStatus::invalidArg;
        const std::uint32_t bits = m_core->support(d.format);
        if (!(bits & FormatSupport::TEXTURE2D))
            return GpuStatus::invalidArg;
        if (d.mipLevels == 0)
            d.mipLevels = mipLevelCount(d.width, d.height);
        if (d.mipLevels > mipLevelCount(d.width, d.height))
            return GpuStatus::invalidArg;
        if (d.sampleDesc.count == 0 || (d.sampleDesc.count > 1 && d.mipLevels != 1) ||
            d.sampleDesc.quality >= m_core->quality(d.format, d.sampleDesc.count))
            return GpuStatus::invalidArg;
        if ((d.bindFlags & BindFlag::RENDER_TARGET) && !(bits & FormatSupport::RENDER_TARGET))
            return GpuStatus::invalidArg;
        if ((d.bindFlags & BindFlag::DEPTH_STENCIL) && !(bits & FormatSupport::DEPTH_STENCIL))
            return GpuStatus::invalidArg;
        switch (d.usage) {
        case Usage::DEFAULT:
            return d.cpuAccessFlags ? GpuStatus::invalidArg : GpuStatus::ok;
        case Usage::IMMUTABLE:
            return d.cpuAccessFlags || !initialData ? GpuStatus::invalidArg : GpuStatus::ok;
        case Usage::DYNAMIC:
            return d.cpuAccessFlags != CpuAccess::WRITE || d.mipLevels != 1 ? GpuStatus::invalidArg
                                                                            : GpuStatus::ok;
        case Usage::STAGING:
            return d.bindFlags || !d.cpuAccessFlags ? GpuStatus::invalidArg : GpuStatus::ok;
        }
        return GpuStatus::invalidArg;
    }
    static void copyRows(RecordTexture& t, std::uint32_t level, const SubresourceData& data) {
        if (!data.sysMem)
            return;
        const std::uint32_t pitch = t.rowPitch(level);
        const std::uint32_t rows = formatRowCount(t.m_desc.format, std::max(1u, t.m_desc.height >> level));
        const std::uint32_t from = data.sysMemPitch ? data.sysMemPitch : pitch;
        for (std::uint32_t row = 0; row < rows; ++row)
            std::memcpy(t.m_levels[level].data() + std::size_t(row) * pitch,
                        static_cast<const std::uint8_t*>(data.sysMem) + std::size_t(row) * from, pitch);
    }
    // A view of a texture made with the bind flag the view needs. Without a description it takes the
    // texture's format and, by its sample count, the plain or multisampled dimension; a depth-stencil
    // view must also agree with the texture on multisampling, and its line names the dimension.
    template <typename I, typename Desc>
    GpuStatus makeView(std::string_view call, std::string_view kind, std::uint32_t bindFlag,
                       IGpuResource* resource, const Desc* desc, I** out) {
        constexpr bool depthStencil = std::is_same_v<Desc, DepthStencilViewDesc>;
        *out = nullptr;
        GpuStatus s = m_core->scripted(call);
        auto* t = asTexture(resource);
        Desc d = desc ? *desc : Desc{};
        if (succeeded(s) && (!t || !(t->m_desc.bindFlags & bindFlag)))
            s = GpuStatus::invalidArg;
        if (depthStencil && succeeded(s) && desc &&
            (desc->viewDimension == ViewDimension::TEXTURE2DMS) != (t->m_desc.sampleDesc.count > 1))
            s = GpuStatus::invalidArg;
        if (succeeded(s)) {
            if (!desc) {
                d.format = t->m_desc.format;
                d.viewDimension =
                    t->m_desc.sampleDesc.count > 1 ? ViewDimension::TEXTURE2DMS : ViewDimension::TEXTURE2D;
            }
            *out = new RecordView<I, Desc>(m_core, kind, resource, d);
        }
        if constexpr (depthStencil)
            m_core->write(fmt::format("{} {} dimension={} -> {} {}", call, nameOf(resource),
                                      static_cast<int>(d.viewDimension), result(s), nameOf(*out)));
        else
            m_core->write(fmt::format("{} {} -> {} {}", call, nameOf(resource), result(s), nameOf(*out)));
        return s;
    }
    template <typename I, typename Desc, typename Describe>
    GpuStatus makeState(std::string_view call, std::string_view kind, const Desc* desc, I** out,
                        Describe describe) {
        *out = nullptr;
        GpuStatus s = m_core->scripted(call);
        if (succeeded(s) && !desc)
            s = GpuStatus::invalidArg;
        if (succeeded(s))
            *out = new RecordState<I, Desc>(m_core, kind, *desc);
        m_core->write(fmt::format("{} {} -> {} {}", call, desc ? describe(*desc) : std::string("null"),
                                  result(s), nameOf(*out)));
        return s;
    }
    template <typename I>
    GpuStatus makeShader(std::string_view call, std::string_view kind, const void* bytecode, std::size_t size,
                         I** out) {
        *out = nullptr;
        GpuStatus s = m_core->scripted(call);
        if (succeeded(s) && (!bytecode || size == 0))
            s = GpuStatus::invalidArg;
        if (succeeded(s))
            *out = new RecordPlain<I>(m_core, kind);
        m_core->write(fmt::format("{} {} bytes -> {} {}", call, size, result(s), nameOf(*out)));
        return s;
    }

    FeatureLevel m_level;
    RecordContext* m_context;
};

const char* driverName(DriverType t) {
    switch (t) {
    case DriverType::hardware:
        return "hardware";
    case DriverType::warp:
        return "warp";
    case DriverType::reference:
        return "reference";
    case DriverType::software:
        return "software";
    case DriverType::null:
        return "null";
    case DriverType::unknown:
        return "unknown";
    }
    return "?";
}

} // namespace

RecordEngine::RecordEngine()
    : m_core(std::make_shared<Core>()) {}
RecordEngine::~RecordEngine() = default;

void RecordEngine::setLibraryMissing(bool missing) {
    std::lock_guard lock(m_core->mutex);
    m_core->libraryMissing = missing;
}

void RecordEngine::setEntryPointMissing(bool missing) {
    std::lock_guard lock(m_core->mutex);
    m_core->entryPointMissing = missing;
}

void RecordEngine::failDeviceCreation(DriverType driverType, GpuStatus status) {
    std::lock_guard lock(m_core->mutex);
    m_core->deviceFailures[driverType] = status;
}

void RecordEngine::setMaxFeatureLevel(FeatureLevel level) {
    std::lock_guard lock(m_core->mutex);
    m_core->maxLevel = level;
}

void RecordEngine::setFormatSupport(Format format, std::uint32_t support) {
    std::lock_guard lock(m_core->mutex);
    m_core->formatSupport[format] = support;
}

void RecordEngine::setMultisampleQualityLevels(Format format, std::uint32_t sampleCount,
                                               std::uint32_t levels) {
    std::lock_guard lock(m_core->mutex);
    m_core->qualityLevels[{format, sampleCount}] = levels;
}

void RecordEngine::queuePresentResults(std::vector<GpuStatus> results) {
    std::lock_guard lock(m_core->mutex);
    m_core->presentResults.insert(m_core->presentResults.end(), results.begin(), results.end());
}

void RecordEngine::setDeviceRemoved(GpuStatus reason) {
    std::lock_guard lock(m_core->mutex);
    m_core->removedReason = reason;
}

void RecordEngine::failCall(std::string_view call, GpuStatus status, int times) {
    std::lock_guard lock(m_core->mutex);
    m_core->failures[std::string(call)] = {status, times};
}

void RecordEngine::queueCallResults(std::string_view call, std::vector<GpuStatus> results) {
    std::lock_guard lock(m_core->mutex);
    auto& queue = m_core->queuedResults[std::string(call)];
    queue.insert(queue.end(), results.begin(), results.end());
}

void RecordEngine::failDevice9Creation(DeviceType9 type, std::uint32_t behaviour, GpuStatus status) {
    std::lock_guard lock(m_core->mutex);
    m_core->device9Failures[{type, behaviour}] = status;
}

void RecordEngine::setDeviceCaps9(const DeviceCaps9& caps) {
    std::lock_guard lock(m_core->mutex);
    m_core->caps9 = caps;
}

bool RecordEngine::recordsCalls() const {
    return true;
}

void RecordEngine::recordCall(std::string line) {
    m_core->write(std::move(line));
}

GpuStatus RecordEngine::scriptedResult(std::string_view call) {
    return m_core->scripted(call, false);
}

GpuStatus RecordEngine::device9Creation(DeviceType9 type, std::uint32_t behaviour) {
    std::lock_guard lock(m_core->mutex);
    for (const std::uint32_t flags : {behaviour, 0u}) {
        auto it = m_core->device9Failures.find({type, flags});
        if (it != m_core->device9Failures.end())
            return it->second;
    }
    return GpuStatus::ok;
}

DeviceCaps9 RecordEngine::deviceCaps9() {
    std::lock_guard lock(m_core->mutex);
    return m_core->caps9;
}

void RecordEngine::setAdapterDescription(std::u16string description) {
    std::lock_guard lock(m_core->mutex);
    m_core->adapterDescription = std::move(description);
}

void RecordEngine::setWindowSize(WindowHandle window, std::uint32_t width, std::uint32_t height) {
    std::lock_guard lock(m_core->mutex);
    m_core->windowSizes[window] = {width, height};
}

std::vector<std::string> RecordEngine::log() const {
    std::lock_guard lock(m_core->mutex);
    return m_core->log;
}

void RecordEngine::clearLog() {
    std::lock_guard lock(m_core->mutex);
    m_core->log.clear();
}

std::vector<std::string> RecordEngine::linesStartingWith(std::string_view prefix) const {
    std::lock_guard lock(m_core->mutex);
    std::vector<std::string> out;
    for (const auto& line : m_core->log)
        if (std::string_view(line).substr(0, prefix.size()) == prefix)
            out.push_back(line);
    return out;
}

std::size_t RecordEngine::countStartingWith(std::string_view prefix) const {
    return linesStartingWith(prefix).size();
}

int RecordEngine::liveObjects() const {
    std::lock_guard lock(m_core->mutex);
    return m_core->live;
}

bool RecordEngine::hasLibrary(std::string_view name) {
    std::lock_guard lock(m_core->mutex);
    m_core->log.push_back(
        fmt::format("loadLibrary {} -> {}", name, m_core->libraryMissing ? "missing" : "ok"));
    return !m_core->libraryMissing && (name == kDeviceLibraryName || name == kDevice9LibraryName);
}

bool RecordEngine::hasEntryPoint(std::string_view library, std::string_view name) {
    std::lock_guard lock(m_core->mutex);
    const bool found =
        !m_core->entryPointMissing && (name == kCreateDeviceEntryPoint || name == kCreate9EntryPoint);
    m_core->log.push_back(fmt::format("procAddress {} {} -> {}", library, name, found ? "ok" : "missing"));
    return found;
}

GpuStatus RecordEngine::createDevice(IGpuAdapter* adapter, DriverType driverType, std::uint32_t flags,
                                     const FeatureLevel* levels, std::uint32_t levelCount,
                                     IGpuDevice** device, FeatureLevel* level, IGpuDeviceContext** context) {
    GpuStatus s = m_core->scripted("createDevice", false);
    FeatureLevel chosen = FeatureLevel::unknown;
    std::string asked;
    {
        std::lock_guard lock(m_core->mutex);
        auto it = m_core->deviceFailures.find(driverType);
        if (succeeded(s) && it != m_core->deviceFailures.end())
            s = it->second;
        for (std::uint32_t i = 0; i < levelCount; ++i) {
            asked += fmt::format("{}{:x}", i ? "," : "", static_cast<unsigned>(levels[i]));
            if (chosen == FeatureLevel::unknown && levels[i] <= m_core->maxLevel)
                chosen = levels[i];
        }
    }
    if (succeeded(s) && chosen == FeatureLevel::unknown)
        s = GpuStatus::unsupported;
    RecordDevice* created = nullptr;
    if (succeeded(s) && (device || context)) {
        created = new RecordDevice(m_core, chosen);
        if (context)
            created->getImmediateContext(context);
    }
    m_core->write(fmt::format("createDevice {} flags={} levels={} -> {} {} level={:x}",
                              driverName(driverType), flags, asked, result(s), nameOf(created),
                              static_cast<unsigned>(succeeded(s) ? chosen : FeatureLevel::unknown)));
    if (level)
        *level = succeeded(s) ? chosen : FeatureLevel::unknown;
    if (device)
        *device = created;
    else if (created)
        created->release();
    return s;
}

} // namespace F2::renderer::gpu
