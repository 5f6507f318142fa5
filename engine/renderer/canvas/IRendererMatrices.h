#pragma once

namespace F2::renderer::canvas {

// The renderer front object's model-view stack and 2-D projection, which layers save, reset and restore
// around drawing into an off-screen target. The front object installs itself on the canvas.
class IRendererMatrices {
public:
    virtual ~IRendererMatrices() = default;
    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    virtual void loadIdentity() = 0;
    virtual void setProjection(float width, float height, bool flipY) = 0;
};

} // namespace F2::renderer::canvas
