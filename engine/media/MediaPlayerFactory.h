#pragma once

#include "engine/media/IMediaPlayer.h"

#include <functional>
#include <memory>
#include <string>

namespace F2 {
class ThreadPool;
}

namespace F2::media {

// Makes the player of a source; none when the source cannot be opened. Called on the media workers.
using PlayerFactory = std::function<std::unique_ptr<IMediaPlayer>(const std::string& source)>;

// Installs the factory the program's players come from (none: no source can be played). Any thread.
void setPlayerFactory(PlayerFactory factory);

// The player the installed factory makes for the source; without a factory, or when it makes none, logs
// "Failed to create stream from '{}'" at `logLevel` (a spdlog level) and gives none. Any thread.
std::unique_ptr<IMediaPlayer> createPlayer(const std::string& source, int logLevel);

// The process-wide pool players are made on, started on first use.
ThreadPool& mediaThreadPool();

} // namespace F2::media
