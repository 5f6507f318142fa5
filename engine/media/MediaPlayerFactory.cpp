#include "engine/media/MediaPlayerFactory.h"

#include "engine/base/Logger.h"
#include "engine/base/ThreadPool.h"

#include <mutex>

namespace F2::media {

namespace {

std::mutex g_factoryMutex;
PlayerFactory g_factory;

} // namespace

void setPlayerFactory(PlayerFactory factory) {
    std::lock_guard lock(g_factoryMutex);
    g_factory = std::move(factory);
}

std::unique_ptr<IMediaPlayer> createPlayer(const std::string& source, int logLevel) {
    PlayerFactory factory;
    {
        std::lock_guard lock(g_factoryMutex);
        factory = g_factory;
    }
    std::unique_ptr<IMediaPlayer> player = factory ? factory(source) : nullptr;
    if (!player)
        getLogger().log(static_cast<spdlog::level::level_enum>(logLevel), "Failed to create stream from '{}'",
                        logExcerpt(source));
    return player;
}

ThreadPool& mediaThreadPool() {
    // Opening streams waits on the network and on decoders: two workers keep the shared pool free.
    static ThreadPool pool(2);
    return pool;
}

} // namespace F2::media
