#pragma once

#include "engine/renderer/api/ICommandBufferBuilder.h"
#include "engine/renderer/api/IFramebuffer.h"

#include <cstring>
#include <fmt/format.h>
#include <map>
#include <string>
#include <vector>

namespace F2::renderer::canvastest {

// A framebuffer that only has a size, standing for the frame's own in recorded runs.
class FixedFramebuffer final : public api::IFramebuffer {
public:
    FixedFramebuffer(std::uint32_t width, std::uint32_t height)
        : m_size{width, height} {}
    const api::FramebufferSize* getSize() const override { return &m_size; }

private:
    api::FramebufferSize m_size;
};

// A command-buffer builder that writes the calls the batch renderer makes as lines ("scissor 0 0 64 64",
// "draw 0 6"), naming framebuffers, textures and passes by what the test registered.
class RecordingBuilder final : public api::ICommandBufferBuilder {
public:
    void name(const void* object, std::string name) { m_names[object] = std::move(name); }
    std::vector<std::string> lines;
    std::vector<std::vector<std::uint8_t>> updates; // data of each updateBuffer

    // The lines that start with the prefix.
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& line : lines)
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }

    bool isRecording() const override { return true; }
    bool begin(bool) override { return true; }
    api::ICommandBuffer* end(bool) override { return nullptr; }
    RecordingBuilder& setFramebuffer(api::IFramebuffer* f) override {
        return log("framebuffer {}", nameOf(f));
    }
    RecordingBuilder& setViewport(api::IFramebuffer* f) override { return log("viewport {}", nameOf(f)); }
    RecordingBuilder& setViewport(int x, int y, int w, int h) override {
        return log("viewport {} {} {} {}", x, y, w, h);
    }
    RecordingBuilder& setBlendState(api::IBlendState*) override { return *this; }
    RecordingBuilder& setDepthStencilState(api::IDepthStencilState*) override { return *this; }
    RecordingBuilder& setStencilReference(int, int) override { return *this; }
    RecordingBuilder& setRasterizerState(api::IRasterizerState*) override { return *this; }
    RecordingBuilder& setSamplerState(unsigned, api::ISamplerState*) override { return *this; }
    RecordingBuilder& clearColor(std::uint32_t color) override { return log("clear {:08X}", color); }
    RecordingBuilder& clearDepthStencil(float, int) override { return *this; }
    RecordingBuilder& reserved1(std::uint32_t) override { return *this; }
    RecordingBuilder& reserved2(std::uint32_t, std::uint32_t) override { return *this; }
    RecordingBuilder& reserved3(std::uint32_t, std::uint32_t) override { return *this; }
    RecordingBuilder& setTexture(unsigned stage, api::IImage* image, const int*) override {
        return log("texture {} {}", stage, nameOf(image));
    }
    RecordingBuilder& generateMipmaps(api::IImage*) override { return *this; }
    RecordingBuilder& setIndexBuffer(api::IBuffer* buffer, int format) override {
        return log("indices {} {}", nameOf(buffer), format);
    }
    RecordingBuilder& setConstantBuffer(unsigned slot, api::IBuffer*) override {
        return log("constants {}", slot);
    }
    RecordingBuilder& updateBuffer(api::IBuffer*, unsigned offset, unsigned size, const void* data) override {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        updates.emplace_back(bytes, bytes + size);
        return log("update {} {}", offset, size);
    }
    RecordingBuilder& setVertexStream(api::IStreamSource*) override { return log("stream"); }
    RecordingBuilder& retainResources(api::IResource*, api::IResource*, bool) override { return *this; }
    RecordingBuilder& setEffectPass(api::IEffectPass* pass) override { return log("pass {}", nameOf(pass)); }
    RecordingBuilder& appendCommandBuffer(api::ICommandBuffer*) override { return *this; }
    RecordingBuilder& setScissor(int l, int b, int r, int t) override {
        return log("scissor {} {} {} {}", l, b, r, t);
    }
    RecordingBuilder& setTopology(api::PrimitiveTopology t) override {
        return log("topology {}", static_cast<int>(t));
    }
    RecordingBuilder& draw(unsigned first, unsigned count) override {
        return log("plain {} {}", first, count);
    }
    RecordingBuilder& drawIndexed(unsigned first, unsigned count) override {
        return log("draw {} {}", first, count);
    }

private:
    template <class... Args> RecordingBuilder& log(fmt::format_string<Args...> format, Args&&... args) {
        lines.push_back(fmt::format(format, std::forward<Args>(args)...));
        return *this;
    }
    std::string nameOf(const void* object) const {
        if (!object)
            return "none";
        auto it = m_names.find(object);
        return it != m_names.end() ? it->second : "?";
    }
    std::map<const void*, std::string> m_names;
};

} // namespace F2::renderer::canvastest
