#pragma once

#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/CommandsList.h"
#include "engine/renderer/d3d11/testing/RecordFixture.h"

#include <memory>
#include <vector>

namespace F2::renderer::canvastest {

// A canvas on the Direct3D 11 device of the record engine: real buffers and command flow, no pixels. The
// canvas effect is not in reach here, so the pass table stays empty while layouts and geometry are made.
class RecordCanvasFixture : public d3d11test::RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        device = initDevice();
        ASSERT_NE(device, nullptr);
        api::TextureDescription desc;
        desc.width = 4;
        desc.height = 4;
        const std::uint32_t texels[16] = {};
        desc.initialData = texels;
        defaultTexture = device->createTexture2D(desc);
    }
    void TearDown() override {
        canvas.reset();
        if (device) {
            for (api::ITexture2D* texture : textures)
                device->releaseTexture(texture);
            if (defaultTexture)
                device->releaseTexture(defaultTexture);
        }
        RecordFixture::TearDown();
    }

    Canvas& makeCanvas(std::uint32_t width, std::uint32_t height, float scale = 1.0f) {
        canvas.reset();
        canvas = std::make_unique<Canvas>(device, defaultTexture, width, height, scale);
        canvas->beginFrame();
        return *canvas;
    }
    api::ITexture2D* makeTexture(std::uint32_t width, std::uint32_t height,
                                 api::PixelFormat format = api::PixelFormat::RGBA8) {
        api::TextureDescription desc;
        desc.width = width;
        desc.height = height;
        desc.format = format;
        textures.push_back(device->createTexture2D(desc));
        return textures.back();
    }

    D3D11::D3D11Device* device = nullptr;
    api::ITexture2D* defaultTexture = nullptr;
    std::unique_ptr<Canvas> canvas;
    std::vector<api::ITexture2D*> textures;
};

// Layers nested `depth` deep, each holding a small fill and drawn into its parent once popped; outermost
// first.
inline std::vector<canvas::Layer*> nestedLayers(Canvas& canvas, int depth) {
    std::vector<canvas::Layer*> layers;
    for (int i = 0; i < depth; ++i) {
        layers.push_back(canvas.pushLayer(0, 0, 20, 20));
        canvas.fillRect({0, 0, 5, 5});
    }
    for (int i = depth; i-- > 0;) {
        canvas.popLayer();
        canvas.drawLayer(layers[static_cast<std::size_t>(i)], {0, 0, 20, 20});
    }
    return layers;
}

// The commands of a list, head to tail.
inline std::vector<canvas::CanvasCommand*> listed(const Canvas& canvas, std::size_t depth = 0) {
    std::vector<canvas::CanvasCommand*> out;
    if (depth < canvas.commandLists().size())
        for (canvas::CanvasCommand* c = canvas.commandLists()[depth]->head; c; c = c->next)
            out.push_back(c);
    return out;
}

} // namespace F2::renderer::canvastest
