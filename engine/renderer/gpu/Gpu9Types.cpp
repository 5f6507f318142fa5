#include "engine/renderer/gpu/Gpu9Types.h"

namespace F2::renderer::gpu {

const char* renderStateName9(RenderState9 state) {
    switch (state) {
    case RenderState9::ZENABLE:
        return "ZENABLE";
    case RenderState9::ZWRITEENABLE:
        return "ZWRITEENABLE";
    case RenderState9::SRCBLEND:
        return "SRCBLEND";
    case RenderState9::DESTBLEND:
        return "DESTBLEND";
    case RenderState9::CULLMODE:
        return "CULLMODE";
    case RenderState9::ZFUNC:
        return "ZFUNC";
    case RenderState9::ALPHABLENDENABLE:
        return "ALPHABLENDENABLE";
    case RenderState9::STENCILENABLE:
        return "STENCILENABLE";
    case RenderState9::STENCILFAIL:
        return "STENCILFAIL";
    case RenderState9::STENCILZFAIL:
        return "STENCILZFAIL";
    case RenderState9::STENCILPASS:
        return "STENCILPASS";
    case RenderState9::STENCILFUNC:
        return "STENCILFUNC";
    case RenderState9::STENCILREF:
        return "STENCILREF";
    case RenderState9::STENCILMASK:
        return "STENCILMASK";
    case RenderState9::STENCILWRITEMASK:
        return "STENCILWRITEMASK";
    case RenderState9::MULTISAMPLEANTIALIAS:
        return "MULTISAMPLEANTIALIAS";
    case RenderState9::COLORWRITEENABLE:
        return "COLORWRITEENABLE";
    case RenderState9::BLENDOP:
        return "BLENDOP";
    case RenderState9::SCISSORTESTENABLE:
        return "SCISSORTESTENABLE";
    case RenderState9::TWOSIDEDSTENCILMODE:
        return "TWOSIDEDSTENCILMODE";
    case RenderState9::CCW_STENCILFAIL:
        return "CCW_STENCILFAIL";
    case RenderState9::CCW_STENCILZFAIL:
        return "CCW_STENCILZFAIL";
    case RenderState9::CCW_STENCILPASS:
        return "CCW_STENCILPASS";
    case RenderState9::CCW_STENCILFUNC:
        return "CCW_STENCILFUNC";
    case RenderState9::SEPARATEALPHABLENDENABLE:
        return "SEPARATEALPHABLENDENABLE";
    case RenderState9::SRCBLENDALPHA:
        return "SRCBLENDALPHA";
    case RenderState9::DESTBLENDALPHA:
        return "DESTBLENDALPHA";
    case RenderState9::BLENDOPALPHA:
        return "BLENDOPALPHA";
    }
    return "?";
}

const char* samplerStateName9(SamplerState9 state) {
    switch (state) {
    case SamplerState9::ADDRESSU:
        return "ADDRESSU";
    case SamplerState9::ADDRESSV:
        return "ADDRESSV";
    case SamplerState9::ADDRESSW:
        return "ADDRESSW";
    case SamplerState9::MAGFILTER:
        return "MAGFILTER";
    case SamplerState9::MINFILTER:
        return "MINFILTER";
    case SamplerState9::MIPFILTER:
        return "MIPFILTER";
    case SamplerState9::MIPMAPLODBIAS:
        return "MIPMAPLODBIAS";
    case SamplerState9::MAXANISOTROPY:
        return "MAXANISOTROPY";
    }
    return "?";
}

} // namespace F2::renderer::gpu
