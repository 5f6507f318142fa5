#pragma once

#include "engine/renderer/d3d9/D3D9ImageBase.h"

namespace F2::renderer::D3D9 {

// The level between the image interface and the 2-D texture; textures are the only images here.
class D3D9Image : public D3D9ImageBase {
public:
    using D3D9ImageBase::D3D9ImageBase;
};

} // namespace F2::renderer::D3D9
