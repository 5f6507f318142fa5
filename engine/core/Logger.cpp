#include "engine/core/Logger.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace F2 {

spdlog::logger& getLogger()
{
    static std::shared_ptr<spdlog::logger> instance = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto created = std::make_shared<spdlog::logger>("Trading App", sink);
        created->set_level(spdlog::level::info);
        return created;
    }();
    return *instance;
}

} // namespace F2
