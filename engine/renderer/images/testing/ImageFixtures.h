#pragma once

#include "engine/base/AppContext.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/io/PackWriter.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/ResourcePack.h"
#include "engine/net/http/IRequestManager.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <jpeglib.h>
#include <lodepng.h>
#include <memory>
#include <string>
#include <vector>
#include <webp/encode.h>

// Small encoded pictures made in the tests (nothing is downloaded), and a stand-in for the application core
// with an embedded pack and a bus whose tasks the test thread runs as the main thread.
namespace F2::renderer::testing {

// A w x h RGBA gradient with an alpha ramp, so that every pixel differs.
inline std::vector<std::uint8_t> gradient(int w, int h, bool opaque = false) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1));
            p[2] = static_cast<std::uint8_t>((x + y) * 7);
            p[3] = opaque ? 255 : static_cast<std::uint8_t>(128 + (x * 127) / std::max(1, w - 1));
        }
    }
    return pixels;
}

inline std::vector<std::uint8_t> encodePng(const std::vector<std::uint8_t>& rgba, int w, int h) {
    unsigned char* out = nullptr;
    std::size_t size = 0;
    lodepng_encode_memory(&out, &size, rgba.data(), static_cast<unsigned>(w), static_cast<unsigned>(h),
                          LCT_RGBA, 8);
    std::vector<std::uint8_t> bytes(out, out + size);
    free(out);
    return bytes;
}

inline std::vector<std::uint8_t> encodeJpeg(const std::vector<std::uint8_t>& rgba, int w, int h,
                                            int quality = 95) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<std::uint8_t*>(rgba.data()) + static_cast<std::size_t>(info.next_scanline) * w * 4;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(out, out + size);
    free(out);
    return bytes;
}

inline std::vector<std::uint8_t> encodeWebPLossless(const std::vector<std::uint8_t>& rgba, int w, int h) {
    std::uint8_t* out = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &out);
    std::vector<std::uint8_t> bytes(out, out + size);
    WebPFree(out);
    return bytes;
}

// An icon with one 32-bit bitmap image and its mask (which a 32-bit image with alpha ignores).
inline std::vector<std::uint8_t> encodeIco(const std::vector<std::uint8_t>& rgba, int w, int h) {
    const auto put16 = [](std::vector<std::uint8_t>& v, unsigned x) {
        v.push_back(static_cast<std::uint8_t>(x));
        v.push_back(static_cast<std::uint8_t>(x >> 8));
    };
    const auto put32 = [&](std::vector<std::uint8_t>& v, unsigned x) {
        put16(v, x & 0xFFFF);
        put16(v, x >> 16);
    };
    std::vector<std::uint8_t> image;
    put32(image, 40);
    put32(image, static_cast<unsigned>(w));
    put32(image, static_cast<unsigned>(h * 2));
    put16(image, 1);
    put16(image, 32);
    for (int i = 0; i < 6; ++i)
        put32(image, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            image.insert(image.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    const std::size_t maskStride = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
    image.insert(image.end(), maskStride * h, 0);

    std::vector<std::uint8_t> file;
    put16(file, 0);
    put16(file, 1);
    put16(file, 1);
    file.push_back(static_cast<std::uint8_t>(w));
    file.push_back(static_cast<std::uint8_t>(h));
    file.push_back(0);
    file.push_back(0);
    put16(file, 1);
    put16(file, 32);
    put32(file, static_cast<unsigned>(image.size()));
    put32(file, 22);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

inline void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Stands in for the application core: an embedded pack made by the test and a bus. The test thread is the
// main thread: it runs the bus's tasks with runTasksUntil.
class MainThreadContext : public AppContext {
public:
    MainThreadContext()
        : m_bus(std::make_shared<MVMessageQueueImpl>("test")) {
        AppContext::setCurrent(this);
    }
    ~MainThreadContext() override { AppContext::clearCurrent(this); }
    MainThreadContext(const MainThreadContext&) = delete;
    MainThreadContext& operator=(const MainThreadContext&) = delete;

    // Replaces the embedded pack with one holding these entries.
    void setPack(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries) {
        pack::PackWriter writer;
        for (const auto& [name, bytes] : entries)
            writer.addBytes(name, bytes);
        m_pack = std::make_unique<io::ResourcePack>(
            std::make_shared<const std::vector<std::uint8_t>>(writer.build()), "test pack");
        m_resources = std::make_unique<ResourceManager>(m_pack.get());
    }

    MVMessageQueueImpl& bus() { return *m_bus; }
    // The HTTP client lower layers reach through the context.
    void setRequestManager(std::unique_ptr<core::http::IRequestManager> manager) {
        m_requestManager = std::move(manager);
    }
    std::string packMd5(const std::string& name) const {
        return m_pack ? m_pack->entryMd5(name) : std::string();
    }

    // Runs the bus's tasks on this thread as they arrive until `done` holds; false after `limit` without it.
    bool runTasksUntil(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline)
                return false;
            if (auto task = m_bus->incoming().waitPopFor(deadline - now))
                (*task)();
        }
        return true;
    }

protected:
    ResourceManager* contextResources() override { return m_resources.get(); }
    MVMessageQueueImpl* contextMessageQueue() override { return m_bus.get(); }
    core::http::IRequestManager* contextRequestManager() override { return m_requestManager.get(); }

private:
    std::shared_ptr<MVMessageQueueImpl> m_bus;
    std::unique_ptr<io::ResourcePack> m_pack;
    std::unique_ptr<ResourceManager> m_resources = std::make_unique<ResourceManager>(nullptr);
    std::unique_ptr<core::http::IRequestManager> m_requestManager;
};

} // namespace F2::renderer::testing
