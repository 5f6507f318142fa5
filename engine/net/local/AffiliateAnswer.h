#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace F2 {

namespace core::http {
class IResponse;
}

// An analytics event as the installer-data handler reports it, for the analytics of the application.
struct AnalyticEventRecord {
    std::int32_t kind = 0;
    std::string name;
    std::vector<std::pair<std::string, std::string>> properties;
    bool flag = false;
};

// Where the affiliate data of the installer goes: the local store and the analytics. Called on the main
// thread (through the bus when one is registered).
struct InstallerDataSink {
    std::function<void(const std::string& key, const std::string& value)> setLocalValue;
    std::function<void(const AnalyticEventRecord& event)> sendEvent;
    // The system's version name for the event's "os_version".
    std::string osVersionName;
};

// Takes the finished answer of the affiliate request: a failed request stores "installerData" empty so that
// it is not asked again; a "success" answer stores its "url_query" and reports "register_aff_data_saved";
// any other answer stores nothing, so the next start asks again.
void onAffiliateAnswer(core::http::IResponse& response, const InstallerDataSink& sink);

} // namespace F2
