#pragma once

#include <cstddef>
#include <cstdint>

// Records and enumerations of the GPU layer. Values follow the platform's
// numbering where callers compare or log them as numbers.
namespace F2::renderer::gpu {

// The window a swap chain presents to: an SDL_Window* for the GL engine,
// any token for the record engine, null for an off-screen back buffer.
using WindowHandle = void*;

enum class FeatureLevel : std::uint32_t {
    unknown = 0,
    level_9_1 = 0x9100,
    level_9_2 = 0x9200,
    level_9_3 = 0x9300,
    level_10_0 = 0xA000,
    level_10_1 = 0xA100,
    level_11_0 = 0xB000,
    level_11_1 = 0xB100,
};

enum class DriverType : std::uint32_t {
    unknown = 0,
    hardware = 1,
    reference = 2,
    null = 3,
    software = 4,
    warp = 5,
};

inline constexpr std::uint32_t kSdkVersion = 7;

enum class Format : std::uint32_t {
    UNKNOWN = 0,
    R32G32B32A32_FLOAT = 2,
    R32G32B32_FLOAT = 6,
    R16G16B16A16_FLOAT = 10,
    R16G16B16A16_UNORM = 11,
    R16G16B16A16_SNORM = 13,
    R16G16B16A16_TYPELESS = 9,
    R32G32_FLOAT = 16,
    R8G8B8A8_TYPELESS = 27,
    R8G8B8A8_UNORM = 28,
    R8G8B8A8_UINT = 30,
    R16G16_TYPELESS = 33,
    R16G16_UNORM = 35,
    R16G16_SNORM = 37,
    D32_FLOAT = 40,
    R32_FLOAT = 41,
    R32_UINT = 42,
    D24_UNORM_S8_UINT = 45,
    R8G8_UNORM = 49,
    R16_FLOAT = 54,
    D16_UNORM = 55,
    R16_UNORM = 56,
    R16_UINT = 57,
    R8_UNORM = 61,
    BC1_UNORM = 71,
    BC2_UNORM = 74,
    BC3_UNORM = 77,
    BC4_UNORM = 80,
    BC5_UNORM = 83,
    B5G6R5_UNORM = 85,
    B5G5R5A1_UNORM = 86,
    B8G8R8A8_UNORM = 87,
    BC6H_SF16 = 96,
    BC7_UNORM = 98,
};

// Bits answered by checkFormatSupport.
namespace FormatSupport {
inline constexpr std::uint32_t BUFFER = 0x1;
inline constexpr std::uint32_t IA_VERTEX_BUFFER = 0x2;
inline constexpr std::uint32_t IA_INDEX_BUFFER = 0x4;
inline constexpr std::uint32_t TEXTURE2D = 0x20;
inline constexpr std::uint32_t SHADER_SAMPLE = 0x200;
inline constexpr std::uint32_t MIP = 0x1000;
inline constexpr std::uint32_t MIP_AUTOGEN = 0x2000;
inline constexpr std::uint32_t RENDER_TARGET = 0x4000;
inline constexpr std::uint32_t BLENDABLE = 0x8000;
inline constexpr std::uint32_t DEPTH_STENCIL = 0x10000;
inline constexpr std::uint32_t MULTISAMPLE_RESOLVE = 0x40000;
inline constexpr std::uint32_t MULTISAMPLE_RENDERTARGET = 0x200000;
} // namespace FormatSupport

enum class Usage : std::uint32_t { DEFAULT = 0, IMMUTABLE = 1, DYNAMIC = 2, STAGING = 3 };

namespace BindFlag {
inline constexpr std::uint32_t VERTEX_BUFFER = 0x1;
inline constexpr std::uint32_t INDEX_BUFFER = 0x2;
inline constexpr std::uint32_t CONSTANT_BUFFER = 0x4;
inline constexpr std::uint32_t SHADER_RESOURCE = 0x8;
inline constexpr std::uint32_t RENDER_TARGET = 0x20;
inline constexpr std::uint32_t DEPTH_STENCIL = 0x40;
} // namespace BindFlag

namespace CpuAccess {
inline constexpr std::uint32_t WRITE = 0x10000;
inline constexpr std::uint32_t READ = 0x20000;
} // namespace CpuAccess

namespace ResourceMisc {
inline constexpr std::uint32_t GENERATE_MIPS = 0x1;
} // namespace ResourceMisc

enum class MapType : std::uint32_t {
    READ = 1,
    WRITE = 2,
    READ_WRITE = 3,
    WRITE_DISCARD = 4,
    WRITE_NO_OVERWRITE = 5,
};

namespace ClearFlag {
inline constexpr std::uint32_t DEPTH = 0x1;
inline constexpr std::uint32_t STENCIL = 0x2;
} // namespace ClearFlag

struct SampleDesc {
    std::uint32_t count = 1;
    std::uint32_t quality = 0;
};

// Levels of a full mip chain of a width x height texture, down to 1 x 1.
inline std::uint32_t mipLevelCount(std::uint32_t width, std::uint32_t height) {
    std::uint32_t levels = 1;
    while (width > 1 || height > 1) {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        ++levels;
    }
    return levels;
}

struct Texture2DDesc {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t mipLevels = 1; // 0: the whole chain
    std::uint32_t arraySize = 1;
    Format format = Format::UNKNOWN;
    SampleDesc sampleDesc;
    Usage usage = Usage::DEFAULT;
    std::uint32_t bindFlags = 0;
    std::uint32_t cpuAccessFlags = 0;
    std::uint32_t miscFlags = 0;
};

struct BufferDesc {
    std::uint32_t byteWidth = 0;
    Usage usage = Usage::DEFAULT;
    std::uint32_t bindFlags = 0;
    std::uint32_t cpuAccessFlags = 0;
    std::uint32_t miscFlags = 0;
    std::uint32_t structureByteStride = 0;
};

struct SubresourceData {
    const void* sysMem = nullptr;
    std::uint32_t sysMemPitch = 0;
    std::uint32_t sysMemSlicePitch = 0;
};

struct MappedSubresource {
    void* data = nullptr;
    std::uint32_t rowPitch = 0;
    std::uint32_t depthPitch = 0;
};

struct Box {
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t front = 0;
    std::uint32_t right = 0;
    std::uint32_t bottom = 0;
    std::uint32_t back = 1;
};

enum class ResourceDimension : std::uint32_t { UNKNOWN = 0, BUFFER = 1, TEXTURE2D = 3 };

enum class ViewDimension : std::uint32_t { UNKNOWN = 0, TEXTURE2D = 4, TEXTURE2DMS = 6 };

struct ShaderResourceViewDesc {
    Format format = Format::UNKNOWN;
    ViewDimension viewDimension = ViewDimension::TEXTURE2D;
    std::uint32_t mostDetailedMip = 0;
    std::uint32_t mipLevels = ~0u;
};

struct RenderTargetViewDesc {
    Format format = Format::UNKNOWN;
    ViewDimension viewDimension = ViewDimension::TEXTURE2D;
    std::uint32_t mipSlice = 0;
};

struct DepthStencilViewDesc {
    Format format = Format::UNKNOWN;
    ViewDimension viewDimension = ViewDimension::TEXTURE2D;
    std::uint32_t flags = 0;
    std::uint32_t mipSlice = 0;
};

enum class Blend : std::uint32_t {
    ZERO = 1,
    ONE = 2,
    SRC_COLOR = 3,
    INV_SRC_COLOR = 4,
    SRC_ALPHA = 5,
    INV_SRC_ALPHA = 6,
    DEST_ALPHA = 7,
    INV_DEST_ALPHA = 8,
    DEST_COLOR = 9,
    INV_DEST_COLOR = 10,
    SRC_ALPHA_SAT = 11,
    BLEND_FACTOR = 14,
    INV_BLEND_FACTOR = 15,
};

enum class BlendOp : std::uint32_t { ADD = 1, SUBTRACT = 2, REV_SUBTRACT = 3, MIN = 4, MAX = 5 };

namespace ColorWrite {
inline constexpr std::uint8_t RED = 1;
inline constexpr std::uint8_t GREEN = 2;
inline constexpr std::uint8_t BLUE = 4;
inline constexpr std::uint8_t ALPHA = 8;
inline constexpr std::uint8_t ALL = 15;
} // namespace ColorWrite

struct RenderTargetBlendDesc {
    bool blendEnable = false;
    Blend srcBlend = Blend::ONE;
    Blend destBlend = Blend::ZERO;
    BlendOp blendOp = BlendOp::ADD;
    Blend srcBlendAlpha = Blend::ONE;
    Blend destBlendAlpha = Blend::ZERO;
    BlendOp blendOpAlpha = BlendOp::ADD;
    std::uint8_t renderTargetWriteMask = ColorWrite::ALL;
};

inline constexpr int kSimultaneousRenderTargets = 8;

struct BlendDesc {
    bool alphaToCoverageEnable = false;
    bool independentBlendEnable = false;
    RenderTargetBlendDesc renderTarget[kSimultaneousRenderTargets];
};

enum class ComparisonFunc : std::uint32_t {
    NEVER = 1,
    LESS = 2,
    EQUAL = 3,
    LESS_EQUAL = 4,
    GREATER = 5,
    NOT_EQUAL = 6,
    GREATER_EQUAL = 7,
    ALWAYS = 8,
};

enum class DepthWriteMask : std::uint32_t { ZERO = 0, ALL = 1 };

enum class StencilOp : std::uint32_t {
    KEEP = 1,
    ZERO = 2,
    REPLACE = 3,
    INCR_SAT = 4,
    DECR_SAT = 5,
    INVERT = 6,
    INCR = 7,
    DECR = 8,
};

struct DepthStencilOpDesc {
    StencilOp stencilFailOp = StencilOp::KEEP;
    StencilOp stencilDepthFailOp = StencilOp::KEEP;
    StencilOp stencilPassOp = StencilOp::KEEP;
    ComparisonFunc stencilFunc = ComparisonFunc::ALWAYS;
};

struct DepthStencilDesc {
    bool depthEnable = true;
    DepthWriteMask depthWriteMask = DepthWriteMask::ALL;
    ComparisonFunc depthFunc = ComparisonFunc::LESS;
    bool stencilEnable = false;
    std::uint8_t stencilReadMask = 0xFF;
    std::uint8_t stencilWriteMask = 0xFF;
    DepthStencilOpDesc frontFace;
    DepthStencilOpDesc backFace;
};

enum class FillMode : std::uint32_t { WIREFRAME = 2, SOLID = 3 };
enum class CullMode : std::uint32_t { NONE = 1, FRONT = 2, BACK = 3 };

struct RasterizerDesc {
    FillMode fillMode = FillMode::SOLID;
    CullMode cullMode = CullMode::BACK;
    bool frontCounterClockwise = false;
    std::int32_t depthBias = 0;
    float depthBiasClamp = 0.0f;
    float slopeScaledDepthBias = 0.0f;
    bool depthClipEnable = true;
    bool scissorEnable = false;
    bool multisampleEnable = false;
    bool antialiasedLineEnable = false;
};

enum class Filter : std::uint32_t {
    MIN_MAG_MIP_POINT = 0x0,
    MIN_MAG_POINT_MIP_LINEAR = 0x1,
    MIN_POINT_MAG_LINEAR_MIP_POINT = 0x4,
    MIN_POINT_MAG_MIP_LINEAR = 0x5,
    MIN_LINEAR_MAG_MIP_POINT = 0x10,
    MIN_LINEAR_MAG_POINT_MIP_LINEAR = 0x11,
    MIN_MAG_LINEAR_MIP_POINT = 0x14,
    MIN_MAG_MIP_LINEAR = 0x15,
    ANISOTROPIC = 0x55,
};

enum class TextureAddressMode : std::uint32_t { WRAP = 1, MIRROR = 2, CLAMP = 3, BORDER = 4 };

struct SamplerDesc {
    Filter filter = Filter::MIN_MAG_MIP_LINEAR;
    TextureAddressMode addressU = TextureAddressMode::CLAMP;
    TextureAddressMode addressV = TextureAddressMode::CLAMP;
    TextureAddressMode addressW = TextureAddressMode::CLAMP;
    float mipLODBias = 0.0f;
    std::uint32_t maxAnisotropy = 1;
    ComparisonFunc comparisonFunc = ComparisonFunc::NEVER;
    float borderColor[4] = {0, 0, 0, 0};
    float minLOD = 0.0f;
    float maxLOD = 3.402823466e+38f;
};

enum class InputClassification : std::uint32_t { PER_VERTEX_DATA = 0, PER_INSTANCE_DATA = 1 };

struct InputElementDesc {
    const char* semanticName = nullptr;
    std::uint32_t semanticIndex = 0;
    Format format = Format::UNKNOWN;
    std::uint32_t inputSlot = 0;
    std::uint32_t alignedByteOffset = 0;
    InputClassification inputSlotClass = InputClassification::PER_VERTEX_DATA;
    std::uint32_t instanceDataStepRate = 0;
};

enum class PrimitiveTopology : std::uint32_t {
    UNDEFINED = 0,
    POINTLIST = 1,
    LINELIST = 2,
    LINESTRIP = 3,
    TRIANGLELIST = 4,
    TRIANGLESTRIP = 5,
    LINELIST_ADJ = 10,
    LINESTRIP_ADJ = 11,
};

struct Viewport {
    float topLeftX = 0;
    float topLeftY = 0;
    float width = 0;
    float height = 0;
    float minDepth = 0;
    float maxDepth = 1;
};

// Pixels from the top-left corner; right and bottom exclusive.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct Rational {
    std::uint32_t numerator = 0;
    std::uint32_t denominator = 0;
};

struct ModeDesc {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Rational refreshRate;
    Format format = Format::UNKNOWN;
    std::uint32_t scanlineOrdering = 0;
    std::uint32_t scaling = 0;
};

inline constexpr std::uint32_t kUsageRenderTargetOutput = 0x20;

enum class SwapEffect : std::uint32_t { DISCARD = 0, SEQUENTIAL = 1 };

namespace SwapChainFlag {
inline constexpr std::uint32_t ALLOW_MODE_SWITCH = 2;
} // namespace SwapChainFlag

namespace WindowAssociation {
inline constexpr std::uint32_t NO_WINDOW_CHANGES = 1;
inline constexpr std::uint32_t NO_ALT_ENTER = 2;
} // namespace WindowAssociation

struct SwapChainDesc {
    ModeDesc bufferDesc;
    SampleDesc sampleDesc;
    std::uint32_t bufferUsage = 0;
    std::uint32_t bufferCount = 0;
    WindowHandle outputWindow = nullptr;
    bool windowed = true;
    SwapEffect swapEffect = SwapEffect::DISCARD;
    std::uint32_t flags = 0;
};

struct AdapterDesc {
    char16_t description[128] = {};
    std::uint32_t vendorId = 0;
    std::uint32_t deviceId = 0;
    std::size_t dedicatedVideoMemory = 0;
};

// Bytes per row for a format (block rows for compressed formats) and the
// number of rows of blocks; 0 for formats this layer does not store.
std::uint32_t formatRowPitch(Format format, std::uint32_t width);
std::uint32_t formatRowCount(Format format, std::uint32_t height);
bool isCompressed(Format format);
bool isDepthFormat(Format format);

} // namespace F2::renderer::gpu
