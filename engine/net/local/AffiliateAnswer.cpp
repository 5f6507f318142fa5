#include "engine/net/local/AffiliateAnswer.h"

#include "engine/base/Logger.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonValue.h"
#include "engine/net/http/IResponse.h"
#include "engine/net/local/MainThread.h"

namespace F2 {
namespace {

constexpr const char* kInstallerDataKey = "installerData";
constexpr std::int32_t kAffiliateEventKind = 11;

} // namespace

void onAffiliateAnswer(core::http::IResponse& response, const InstallerDataSink& sink) {
    if (response.error() != core::http::IResponse::NoError) {
        getLogger().error("Get affiliate file name error. {} ({})", response.errorText(),
                          response.statusCode());
        if (sink.setLocalValue)
            runOnMainThread([setLocalValue = sink.setLocalValue] { setLocalValue(kInstallerDataKey, ""); });
        return;
    }
    const std::vector<std::uint8_t> body = response.readAllBytes();
    const json::JsonValue answer = json::parseString(std::string(body.begin(), body.end()));
    const std::string status = answer.get("status").toString("");
    const std::string urlQuery = answer.get("url_query").toString("");
    if (status != "success")
        return;
    AnalyticEventRecord event;
    event.kind = kAffiliateEventKind;
    event.name = "register_aff_data_saved";
    event.properties = {{"os_version", sink.osVersionName}, {"installer_data", urlQuery}};
    event.flag = true;
    runOnMainThread([sink, urlQuery, event] {
        if (sink.setLocalValue)
            sink.setLocalValue(kInstallerDataKey, urlQuery);
        if (sink.sendEvent)
            sink.sendEvent(event);
    });
}

} // namespace F2
