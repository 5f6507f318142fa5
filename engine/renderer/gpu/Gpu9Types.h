#pragma once

#include "engine/renderer/gpu/GpuTypes.h"

#include <cstdint>

// Records and enumerations of the Direct3D 9 side of the GPU layer (IGpu9.h). Only what the
// Direct3D 9 back-end calls is here; values follow the platform's numbering, since callers
// pass, compare and log them as numbers.
namespace F2::renderer::gpu {

inline constexpr std::uint32_t kSdkVersion9 = 32;

enum class Format9 : std::uint32_t {
    UNKNOWN = 0,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    A8 = 28,
    D32 = 71,
    D24S8 = 75,
    D24X8 = 77,
    D16 = 80,
    A8L8 = 51,
    INDEX16 = 101,
    A16B16G16R16F = 113,
    A32B32G32R32F = 116,
    DXT1 = 0x31545844, // the four characters "DXT1"
    DXT3 = 0x33545844,
    DXT5 = 0x35545844,
};

enum class DeviceType9 : std::uint32_t { HAL = 1, REF = 2, SW = 3 };

// Behaviour flags of createDevice.
namespace Create9 {
inline constexpr std::uint32_t SOFTWARE_VERTEXPROCESSING = 0x20;
inline constexpr std::uint32_t HARDWARE_VERTEXPROCESSING = 0x40;
inline constexpr std::uint32_t MIXED_VERTEXPROCESSING = 0x80;
} // namespace Create9

enum class Pool9 : std::uint32_t { DEFAULT = 0, MANAGED = 1, SYSTEMMEM = 2 };

namespace Usage9 {
inline constexpr std::uint32_t RENDERTARGET = 0x1;
inline constexpr std::uint32_t DEPTHSTENCIL = 0x2;
inline constexpr std::uint32_t DYNAMIC = 0x200;
inline constexpr std::uint32_t AUTOGENMIPMAP = 0x400;
} // namespace Usage9

namespace Lock9 {
inline constexpr std::uint32_t READONLY = 0x10;
inline constexpr std::uint32_t DISCARD = 0x2000;
} // namespace Lock9

namespace Clear9 {
inline constexpr std::uint32_t TARGET = 0x1;
inline constexpr std::uint32_t ZBUFFER = 0x2;
inline constexpr std::uint32_t STENCIL = 0x4;
} // namespace Clear9

enum class ResourceType9 : std::uint32_t { SURFACE = 1, TEXTURE = 3, VERTEXBUFFER = 6, INDEXBUFFER = 7 };

enum class MultiSample9 : std::uint32_t { NONE = 0, SAMPLES_4 = 4 };

enum class SwapEffect9 : std::uint32_t { DISCARD = 1 };

namespace PresentInterval9 {
inline constexpr std::uint32_t DEFAULT = 0;
inline constexpr std::uint32_t ONE = 1;
} // namespace PresentInterval9

enum class RenderState9 : std::uint32_t {
    ZENABLE = 7,
    ZWRITEENABLE = 14,
    SRCBLEND = 19,
    DESTBLEND = 20,
    CULLMODE = 22,
    ZFUNC = 23,
    ALPHABLENDENABLE = 27,
    STENCILENABLE = 52,
    STENCILFAIL = 53,
    STENCILZFAIL = 54,
    STENCILPASS = 55,
    STENCILFUNC = 56,
    STENCILREF = 57,
    STENCILMASK = 58,
    STENCILWRITEMASK = 59,
    MULTISAMPLEANTIALIAS = 161,
    COLORWRITEENABLE = 168,
    BLENDOP = 171,
    SCISSORTESTENABLE = 174,
    TWOSIDEDSTENCILMODE = 185,
    CCW_STENCILFAIL = 186,
    CCW_STENCILZFAIL = 187,
    CCW_STENCILPASS = 188,
    CCW_STENCILFUNC = 189,
    SEPARATEALPHABLENDENABLE = 206,
    SRCBLENDALPHA = 207,
    DESTBLENDALPHA = 208,
    BLENDOPALPHA = 209,
};
inline constexpr std::uint32_t kRenderStateCount9 = 210;

enum class SamplerState9 : std::uint32_t {
    ADDRESSU = 1,
    ADDRESSV = 2,
    ADDRESSW = 3,
    MAGFILTER = 5,
    MINFILTER = 6,
    MIPFILTER = 7,
    MIPMAPLODBIAS = 8,
    MAXANISOTROPY = 10,
};
inline constexpr std::uint32_t kSamplerStateCount9 = 14;
inline constexpr std::uint32_t kSamplerStages9 = 16;

// Values of the blend, comparison, stencil and address states number as Blend, ComparisonFunc,
// StencilOp and TextureAddressMode do (GpuTypes.h).
enum class TextureFilter9 : std::uint32_t { NONE = 0, POINT = 1, LINEAR = 2, ANISOTROPIC = 3 };
enum class Cull9 : std::uint32_t { NONE = 1, CW = 2, CCW = 3 };

enum class PrimitiveType9 : std::uint32_t {
    POINTLIST = 1,
    LINELIST = 2,
    LINESTRIP = 3,
    TRIANGLELIST = 4,
    TRIANGLESTRIP = 5,
    TRIANGLEFAN = 6,
};

enum class DeclType9 : std::uint8_t {
    FLOAT1 = 0,
    FLOAT2 = 1,
    FLOAT3 = 2,
    FLOAT4 = 3,
    UBYTE4 = 5,
    SHORT2 = 6,
    SHORT4 = 7,
    UBYTE4N = 8,
    SHORT2N = 9,
    SHORT4N = 10,
    UNUSED = 17,
};

enum class DeclUsage9 : std::uint8_t { POSITION = 0, TEXCOORD = 5, COLOR = 10 };

inline constexpr std::uint8_t kDeclMethodDefault9 = 0;

struct VertexElement9 {
    std::uint16_t stream = 0;
    std::uint16_t offset = 0;
    DeclType9 type = DeclType9::UNUSED;
    std::uint8_t method = kDeclMethodDefault9;
    DeclUsage9 usage = DeclUsage9::POSITION;
    std::uint8_t usageIndex = 0;
};
// The element that ends a declaration.
inline constexpr VertexElement9 kDeclEnd9{0xFF, 0, DeclType9::UNUSED, 0, DeclUsage9::POSITION, 0};

struct PresentParameters9 {
    std::uint32_t backBufferWidth = 0;
    std::uint32_t backBufferHeight = 0;
    Format9 backBufferFormat = Format9::UNKNOWN;
    std::uint32_t backBufferCount = 0;
    MultiSample9 multiSampleType = MultiSample9::NONE;
    std::uint32_t multiSampleQuality = 0;
    SwapEffect9 swapEffect = SwapEffect9::DISCARD;
    WindowHandle deviceWindow = nullptr;
    bool windowed = true;
    bool enableAutoDepthStencil = false;
    Format9 autoDepthStencilFormat = Format9::UNKNOWN;
    std::uint32_t flags = 0;
    std::uint32_t fullScreenRefreshRateInHz = 0;
    std::uint32_t presentationInterval = PresentInterval9::DEFAULT;
};

namespace RasterCaps9 {
inline constexpr std::uint32_t MIPMAPLODBIAS = 0x00002000;
inline constexpr std::uint32_t MULTISAMPLE_TOGGLE = 0x08000000;
} // namespace RasterCaps9
namespace TextureCaps9 {
inline constexpr std::uint32_t POW2 = 0x00000002;
inline constexpr std::uint32_t NONPOW2CONDITIONAL = 0x00000100;
inline constexpr std::uint32_t VOLUMEMAP = 0x00002000;
} // namespace TextureCaps9
namespace PrimitiveMiscCaps9 {
inline constexpr std::uint32_t SEPARATEALPHABLEND = 0x00020000;
} // namespace PrimitiveMiscCaps9
namespace StencilCaps9 {
inline constexpr std::uint32_t TWOSIDED = 0x00000100;
} // namespace StencilCaps9

// Shader versions as the platform packs them: 0xFFFE (vertex) or 0xFFFF (pixel), major, minor.
inline constexpr std::uint32_t vertexShaderVersion9(std::uint32_t major, std::uint32_t minor) {
    return 0xFFFE0000u | (major << 8) | minor;
}
inline constexpr std::uint32_t pixelShaderVersion9(std::uint32_t major, std::uint32_t minor) {
    return 0xFFFF0000u | (major << 8) | minor;
}

// The capabilities a device reports; a default record is a capable shader-model-3 device.
struct DeviceCaps9 {
    DeviceType9 deviceType = DeviceType9::HAL;
    std::uint32_t primitiveMiscCaps = PrimitiveMiscCaps9::SEPARATEALPHABLEND;
    std::uint32_t rasterCaps = RasterCaps9::MIPMAPLODBIAS | RasterCaps9::MULTISAMPLE_TOGGLE;
    std::uint32_t textureCaps = TextureCaps9::VOLUMEMAP;
    std::uint32_t stencilCaps = StencilCaps9::TWOSIDED;
    std::uint32_t maxTextureWidth = 8192;
    std::uint32_t maxTextureHeight = 8192;
    std::uint32_t maxAnisotropy = 16;
    std::uint32_t maxVertexIndex = 0xFFFFFF;
    std::uint32_t numSimultaneousRTs = 4;
    std::uint32_t vertexShaderVersion = vertexShaderVersion9(3, 0);
    std::uint32_t pixelShaderVersion = pixelShaderVersion9(3, 0);
};

struct AdapterIdentifier9 {
    char description[512] = {};
    std::uint32_t vendorId = 0;
    std::uint32_t deviceId = 0;
};

struct LockedRect9 {
    std::int32_t pitch = 0;
    void* bits = nullptr;
};

struct SurfaceDesc9 {
    Format9 format = Format9::UNKNOWN;
    ResourceType9 type = ResourceType9::SURFACE;
    std::uint32_t usage = 0;
    Pool9 pool = Pool9::DEFAULT;
    MultiSample9 multiSampleType = MultiSample9::NONE;
    std::uint32_t multiSampleQuality = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct Viewport9 {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

// Float constant registers of the two stages (four floats each).
inline constexpr std::uint32_t kVertexShaderRegisters9 = 256;
inline constexpr std::uint32_t kPixelShaderRegisters9 = 224;

const char* renderStateName9(RenderState9 state);
const char* samplerStateName9(SamplerState9 state);

} // namespace F2::renderer::gpu
