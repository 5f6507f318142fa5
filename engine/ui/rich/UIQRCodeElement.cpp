#include "engine/ui/rich/UIQRCodeElement.h"

#include "engine/base/Logger.h"
#include "engine/renderer/Color.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/renderer/canvas/TexturedQuad.h"
#include "engine/ui/layout/ElementClassRegistry.h"

#include <algorithm>
#include <qrcodegen/qrcodegen.hpp>

namespace F2 {

namespace {

qrcodegen::QrCode::Ecc levelOf(std::int32_t ecc) {
    switch (ecc) {
    case UIQRCodeElement::Low:
        return qrcodegen::QrCode::Ecc::LOW;
    case UIQRCodeElement::Medium:
        return qrcodegen::QrCode::Ecc::MEDIUM;
    case UIQRCodeElement::Quartile:
        return qrcodegen::QrCode::Ecc::QUARTILE;
    default:
        return qrcodegen::QrCode::Ecc::HIGH;
    }
}

} // namespace

UIQRCodeElement::QRCodeHelper::QRCodeHelper(std::int32_t level, const std::string& text)
    : ecc(level) {
    setText(text);
}

UIQRCodeElement::QRCodeHelper::~QRCodeHelper() {
    releaseTexture();
}

void UIQRCodeElement::QRCodeHelper::releaseTexture() {
    if (m_texture) {
        m_texture->removeListener(this);
        if (m_device)
            m_device->releaseTexture(m_texture);
    }
    m_texture = nullptr;
    m_device = nullptr;
}

bool UIQRCodeElement::QRCodeHelper::setText(const std::string& text) {
    m_text.clear();
    releaseTexture();
    m_size = 0;
    m_modules.clear();
    if (text.empty())
        return true;
    m_text = text;
    std::optional<qrcodegen::QrCode> code;
    // The library reports a text too long for version 40 by throwing; it stops here.
    try {
        code.emplace(qrcodegen::QrCode::encodeSegments(qrcodegen::QrSegment::makeSegments(text.c_str()),
                                                       levelOf(ecc), qrcodegen::QrCode::MIN_VERSION,
                                                       qrcodegen::QrCode::MAX_VERSION, -1, true));
    } catch (const std::exception&) {
        m_text.clear();
        return false;
    }
    m_size = code->getSize();
    const auto side = static_cast<std::size_t>(m_size);
    m_modules.assign(side * side, 0xFF);
    for (int y = 0; y < m_size; ++y)
        for (int x = 0; x < m_size; ++x)
            if (code->getModule(x, y))
                m_modules[static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x)] = 0x00;

    renderer::api::IDevice* device = MVRenderer::instance()->device();
    if (!device)
        return true;
    // The "qr" pass reads each module from the texel's alpha: every channel carries it, so any
    // four-byte format serves.
    std::vector<std::uint8_t> texels(side * side * 4);
    for (std::size_t i = 0; i < m_modules.size(); ++i)
        std::fill_n(texels.begin() + static_cast<std::ptrdiff_t>(i * 4), 4, m_modules[i]);
    renderer::api::TextureDescription desc;
    desc.width = static_cast<std::uint32_t>(m_size);
    desc.height = static_cast<std::uint32_t>(m_size);
    desc.format = renderer::api::PixelFormat::RGBA8;
    desc.usage = renderer::api::ResourceUsage::Immutable;
    desc.initialData = texels.data();
    m_texture = device->createTexture2D(desc);
    if (m_texture) {
        m_device = device;
        m_texture->addListener(this);
    }
    return true;
}

UIQRCodeElement::UIQRCodeElement()
    : m_code(High, {}) {
    registerTrackedDrawing<UIQRCodeElement>();
}

UIQRCodeElement::~UIQRCodeElement() = default;

void UIQRCodeElement::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<UIQRCodeElement>("qrcodepanel");
        record.base = &elementClassInfo<UIElement>();
        return true;
    }();
    (void)done;
}

void UIQRCodeElement::setText(const std::string& text, std::int32_t ecc) {
    m_code.ecc = ecc;
    if (!m_code.setText(text)) {
        getLogger().error("Wrong size for QR code: {}", text.size());
        m_code.setText({});
    }
    invalidateDrawing();
}

void UIQRCodeElement::drawContent(renderer::Canvas& canvas) {
    renderer::api::ITexture2D* texture = m_code.texture();
    if (!texture)
        return;
    if (&canvas != m_effectCanvas) {
        m_effectCanvas = &canvas;
        const std::uint8_t pass = canvas.findTechniquePass("ui_effects.lua", "ui", "qr");
        m_effect = pass == 0 ? renderer::canvas::kNoPass : pass;
    }
    if (m_effect == renderer::canvas::kNoPass)
        return;
    const float w = getWidth();
    const float h = getHeight();
    if (m_border != 0) {
        canvas.beginPath();
        canvas.setBrush(renderer::canvas::Brush::solid(0xFFFFFFFFu));
        canvas.setPen(renderer::canvas::Pen(0xFFFFFFFFu, 1.0f, renderer::canvas::Pen::Solid, 0, 0));
        canvas.drawRect({0.0f, 0.0f, w, h});
        canvas.endPath();
    }
    const float side = std::min(w, h);
    float left = (w - side) / 2.0f;
    float top = (h - side) / 2.0f;
    float right = left + side;
    float bottom = top + side;
    if (m_border != 0) {
        const auto modules = static_cast<float>(m_code.size());
        const auto border = static_cast<float>(m_border);
        const float insetX = border * right / modules;
        const float insetY = border * bottom / modules;
        left += insetX;
        right -= insetX;
        top += insetY;
        bottom -= insetY;
    }
    const auto size = static_cast<std::int16_t>(m_code.size());
    canvas.pushState();
    canvas.setBrush(renderer::canvas::Brush::withBlend(m_effect, getColor().packed()));
    canvas.setBlendIndex(m_effect);
    canvas.drawTexture(texture, {left, top, right, bottom}, renderer::canvas::TexCoords{0, 0, size, size});
    canvas.popState();
}

} // namespace F2
