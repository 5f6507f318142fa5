#pragma once

#include "engine/renderer/d3d11/D3D11ImageBase.h"

namespace F2::renderer::D3D11 {

// The level between the image interface and the 2-D texture; textures are the only images here.
class D3D11Image : public D3D11ImageBase {
public:
    using D3D11ImageBase::D3D11ImageBase;
};

} // namespace F2::renderer::D3D11
