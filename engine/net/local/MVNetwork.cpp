#include "engine/net/local/MVNetwork.h"

#include "engine/base/AppContext.h"
#include "engine/base/ProcessValues.h"
#include "engine/io/FileDevice.h"
#include "engine/io/FileSystem.h"
#include "engine/net/curl/CurlRequestManager.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/local/MainThread.h"

#include <fmt/format.h>
#include <memory>

namespace F2 {
namespace {

using core::http::Cookie;
using core::http::IResponse;
using core::http::MultiPartData;
using core::http::Request;
using core::http::Uri;

Uri apiUri() {
    return Uri(apiScheme() + "//" + apiHost() + "/");
}

bool beginsWith(const std::string& text, const std::string& prefix) {
    return text.find(prefix) == 0;
}

std::string readBody(IResponse& response) {
    const std::vector<std::uint8_t> bytes = response.readAllBytes();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

MVNetwork& MVNetwork::instance() {
    static MVNetwork* network = new MVNetwork(); // never replaced, lives until the process ends
    return *network;
}

core::http::IRequestManager& MVNetwork::requestManager() {
    if (core::http::IRequestManager* manager = AppContext::requestManager())
        return *manager;
    static auto* own = new core::http::curl::CurlRequestManager(); // for programs without a core
    return *own;
}

void MVNetwork::setCookie(const std::string& name, const std::string& value) {
    Cookie cookie(name, value);
    std::string host = apiUri().host();
    if (beginsWith(host, "eu."))
        host = host.substr(3);
    else if (beginsWith(host, "km.") && name == "lang")
        host = host.substr(3);
    cookie.setDomain("." + host);
    requestManager().cookieJar().setCookie(cookie);
}

std::string MVNetwork::getCookie(const std::string& name) {
    for (const Cookie& cookie : requestManager().cookieJar().cookiesFor(apiUri())) {
        if (cookie.name == name)
            return cookie.value;
    }
    return {};
}

void MVNetwork::fetchText(const std::string& url, std::function<void(std::string)> onBody,
                          const std::map<std::string, std::string>& headers, bool noCookies, bool noCache) {
    Request request{Uri(url)};
    request.setNoCookies(noCookies);
    request.setNoCache(noCache);
    for (const auto& [name, value] : headers)
        request.setHeader(name, value);
    std::shared_ptr<IResponse> response = requestManager().get(request);
    if (!response)
        return;
    response->onFinished([keep = response, onBody = std::move(onBody)](IResponse& finished) {
        std::string body = readBody(finished);
        if (onBody)
            runOnMainThread([onBody, body = std::move(body)]() mutable { onBody(std::move(body)); });
    });
}

void MVNetwork::uploadFile(const std::string& url, const std::string& path,
                           std::function<void(std::int32_t, std::string)> onDone,
                           std::function<void(std::uint64_t, std::uint64_t)> onProgress) {
    auto file = std::make_shared<io::FileDevice>();
    if (!file->open(path, io::IODevice::ReadOnly)) {
        if (onDone)
            onDone(0, std::string());
        return;
    }
    MultiPartData::Part part;
    part.setContentType("application/octet-stream");
    part.setContentDisposition(fmt::format("form-data; name=\"file\"; filename=\"{}\"", pathFileName(path)));
    part.device = file.get();
    auto parts = std::make_shared<MultiPartData>();
    parts->addPart(std::move(part));
    std::shared_ptr<IResponse> response = requestManager().post(Request{Uri(url)}, parts.get());
    if (!response)
        return;
    response->onFinished([keep = response, parts, file, onDone](IResponse& finished) {
        const std::int32_t status = finished.statusCode();
        std::string body = readBody(finished);
        if (onDone)
            runOnMainThread(
                [onDone, status, body = std::move(body)]() mutable { onDone(status, std::move(body)); });
    });
    if (onProgress) {
        response->onUploadProgress([onProgress](IResponse&, std::int64_t sent, std::int64_t total) {
            if (total != 0)
                runOnMainThread([onProgress, sent, total] {
                    onProgress(static_cast<std::uint64_t>(sent), static_cast<std::uint64_t>(total));
                });
        });
    }
}

} // namespace F2
