#pragma once

#include "engine/renderer/api/IResourceStateListener.h"
#include "engine/ui/element/UIElement.h"

#include <cstdint>
#include <string>
#include <vector>

namespace F2 {

namespace renderer {
class Canvas;
namespace api {
class IDevice;
class ITexture2D;
} // namespace api
} // namespace renderer

// A text shown as a QR code (markup "qrcodepanel"): encoded once per text, kept as a texture of one texel
// per module and drawn into the largest centred square through the "qr" effect, dark modules black and
// light ones in the element's colour. Main thread only.
class UIQRCodeElement : public UIElement {
public:
    // qrcodegen's levels; any other value is HIGH.
    enum Ecc : std::int32_t { Low = 0, Medium = 1, Quartile = 2, High = 3 };

    // The encoded modules and their texture.
    class QRCodeHelper final : public renderer::api::IResourceStateListener {
    public:
        QRCodeHelper(std::int32_t ecc, const std::string& text);
        ~QRCodeHelper() override;
        QRCodeHelper(const QRCodeHelper&) = delete;
        QRCodeHelper& operator=(const QRCodeHelper&) = delete;

        // Drops the code, then encodes the text (an empty text leaves none); false when the text is too
        // long for any version at the level.
        bool setText(const std::string& text);

        const std::string& text() const { return m_text; }
        int size() const { return m_size; }
        // size x size bytes, rows from the top: 0x00 dark, 0xFF light.
        const std::vector<std::uint8_t>& modules() const { return m_modules; }
        renderer::api::ITexture2D* texture() const { return m_texture; }
        std::int32_t ecc = High;

        void onResourceLost(renderer::api::IResource*) override {}
        void onResourceRestored(renderer::api::IResource*) override {}

    private:
        void releaseTexture();

        std::vector<std::uint8_t> m_modules;
        std::string m_text;
        renderer::api::ITexture2D* m_texture = nullptr;
        renderer::api::IDevice* m_device = nullptr;
        int m_size = 0;
    };

    UIQRCodeElement();
    ~UIQRCodeElement() override;

    // A text too long for the level logs "Wrong size for QR code: {}" (its length) and leaves no code.
    void setText(const std::string& text, std::int32_t ecc);
    using UIElement::setText;
    void setBorder(std::uint32_t modules) { setDrawnValue(m_border, modules); }
    std::uint32_t border() const { return m_border; }
    const QRCodeHelper& code() const { return m_code; }

    static void registerClass();

    void drawContent(renderer::Canvas& canvas) override;

private:
    QRCodeHelper m_code;
    std::uint32_t m_border = 0;
    std::uint8_t m_effect = 255;
    const renderer::Canvas* m_effectCanvas = nullptr;
};

} // namespace F2
