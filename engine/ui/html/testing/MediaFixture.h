#pragma once

#include "engine/media/testing/FakeMediaPlayer.h"
#include "engine/renderer/canvas/testing/RecordCanvasFixture.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/renderer/images/testing/ImageFixtures.h"
#include "engine/text/Timer.h"
#include "engine/ui/html/ContentMedia.h"
#include "engine/ui/html/ContentMediaCache.h"
#include "engine/ui/html/CssSelector.h"
#include "engine/ui/html/Events.h"
#include "engine/ui/html/Layout.h"
#include "engine/ui/html/Parser.h"
#include "engine/ui/html/TagMedia.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace F2::html::testing {

// Media as the program loads it: a test atlas with a 200 x 50 item "wide", a 32 x 16 "spinner" and a
// 64 x 64 "icon" behind the real atlas manager (on the record engine's device, whose canvas the tests draw
// on), a bus whose tasks the test runs as the main thread, fake video players for the sources a test opens,
// and documents built from HTML through the real parser and builder.
class MediaFixture : public renderer::canvastest::RecordCanvasFixture {
protected:
    void SetUp() override {
        RecordCanvasFixture::SetUp();
        ASSERT_NE(device, nullptr);
        s_ticks = 1'000'000'000;
        Timer::setClock([] { return s_ticks.load(); });
        const std::string atlases = R"({"atlas_test": [{"name": "LOOKUP", "x": 0, "y": 0, "w": 3, "h": 11},
                                        {"name": "wide", "x": 0, "y": 64, "w": 200, "h": 50},
                                        {"name": "spinner", "x": 16, "y": 8, "w": 32, "h": 16},
                                        {"name": "icon", "x": 64, "y": 0, "w": 64, "h": 64}]})";
        m_context.setPack({{"atlasses.json", {atlases.begin(), atlases.end()}},
                           {"atlas_test.png", renderer::testing::encodePng(
                                                  renderer::testing::gradient(256, 128, true), 256, 128)}});
        m_atlases = std::make_unique<renderer::AtlasManager>(device);
        renderer::AtlasManager::setCurrent(m_atlases.get());
    }
    void TearDown() override {
        ContentMediaCache::instance().clearChanged();
        m_documents.clear();
        ContentMediaCache::instance().purge();
        renderer::AtlasManager::clearCurrent(m_atlases.get());
        m_atlases.reset();
        Timer::setClock(nullptr);
        RecordCanvasFixture::TearDown();
    }

    std::shared_ptr<Layout> build(const std::string& html) {
        Parser parser(html, true);
        LayoutParams params = m_params;
        params.parser = &parser;
        params.cssSelector = &m_classes;
        params.eventsPtr = std::make_shared<Events>();
        std::shared_ptr<Layout> document = Layout::create(params);
        m_documents.push_back(document);
        return document;
    }
    static TagMedia& firstMedia(const Layout& document) { return *document.media().front(); }

    // Runs the main thread's tasks, and moves the timers' clock on by 10 ms whenever none is waiting, until
    // `done` holds (false after ten seconds).
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            if (auto task = m_context.bus().incoming().waitPopFor(std::chrono::milliseconds(2))) {
                (*task)();
                continue;
            }
            s_ticks += 10 * 10000;
            Timer::tick(0);
        }
        return true;
    }
    // `frames` rounds of the main thread's waiting tasks and 10 ms of the timers' clock.
    void runFrames(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            while (auto task = m_context.bus().incoming().waitPopFor(std::chrono::milliseconds(2)))
                (*task)();
            s_ticks += 10 * 10000;
            Timer::tick(0);
        }
    }
    bool errorLogged(const std::string& part) {
        for (const auto& line : m_sink->lines()) {
            if (line.level == spdlog::level::err && line.text.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    static inline std::atomic<std::int64_t> s_ticks{0};
    renderer::testing::MainThreadContext m_context;
    std::unique_ptr<renderer::AtlasManager> m_atlases;
    media::testing::FakePlayerFactory m_players{320, 180};
    CssSelector m_classes;
    LayoutParams m_params;
    std::vector<std::shared_ptr<Layout>> m_documents;
};

} // namespace F2::html::testing
