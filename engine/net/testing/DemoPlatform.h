#pragma once

#include "engine/io/FileSystem.h"
#include "engine/io/testing/TempDir.h"
#include "engine/platform/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <curl/curl.h>
#include <fstream>
#include <optional>
#include <rapidjson/document.h>
#include <string>
#include <thread>
#include <vector>

namespace F2::testing {

// The demo platform (tools/demo-platform) on free loopback ports, with a test authority of its own made
// in a temporary folder. Control requests go to its plain HTTP control port.
class DemoPlatform {
public:
    struct LoggedRequest {
        std::string method;
        std::string path;
        std::string query;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        int peerPort = 0;

        std::string header(const std::string& name) const {
            for (const auto& [key, value] : headers) {
                if (strcasecmp(key.c_str(), name.c_str()) == 0)
                    return value;
            }
            return {};
        }
        bool hasHeader(const std::string& name) const {
            for (const auto& [key, value] : headers) {
                if (strcasecmp(key.c_str(), name.c_str()) == 0)
                    return true;
            }
            return false;
        }
    };

    struct LoggedFrame {
        std::string direction;
        std::string type;
        std::string data;
    };

    DemoPlatform() {
        const std::string portFile = m_dir.file("port");
        m_process = platform::ChildProcess::start(
            {ZR_PYTHON, std::string(ZR_SOURCE_DIR) + "/tools/demo-platform/demo_platform.py", "--tls-dir",
             m_dir.file("tls"), "--port-file", portFile},
            platform::SpawnOptions{.workingDirectory = {}, .searchPath = false});
        // Waits for the process to listen (it writes the file then), not for time to pass.
        for (int i = 0; i < 400 && m_process && !fileExists(portFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream ports(portFile);
        ports >> m_port >> m_controlPort;
    }

    ~DemoPlatform() {
        if (m_process) {
            ::kill(m_process->pid(), SIGTERM);
            m_process->wait();
        }
    }

    bool isRunning() const { return m_port != 0; }
    int port() const { return m_port; }
    std::string url(const std::string& path = "/") const {
        return "https://127.0.0.1:" + std::to_string(m_port) + path;
    }
    std::string caFile() const { return m_dir.file("tls/ca.pem"); }

    // A certificate authority that signed nothing of this platform.
    std::string otherAuthority() {
        const std::string folder = m_dir.file("other-ca");
        platform::ChildProcess::run(
            {ZR_PYTHON, std::string(ZR_SOURCE_DIR) + "/tools/demo-platform/demo_platform.py", "--make-ca",
             folder},
            platform::SpawnOptions{.workingDirectory = {}, .searchPath = false, .captureOutput = true});
        return folder + "/ca.pem";
    }

    // A request to the control port; its answer's text.
    std::string control(const std::string& method, const std::string& path, const std::string& json = {}) {
        std::string answer;
        CURL* handle = curl_easy_init();
        const std::string address = "http://127.0.0.1:" + std::to_string(m_controlPort) + path;
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method.c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        if (!json.empty())
            curl_easy_setopt(handle, CURLOPT_POSTFIELDS, json.c_str());
        curl_easy_setopt(
            handle, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
                static_cast<std::string*>(out)->append(data, size * count);
                return size * count;
            });
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &answer);
        curl_easy_perform(handle);
        curl_slist_free_all(headers);
        curl_easy_cleanup(handle);
        return answer;
    }

    void setFaults(const std::string& json) { control("POST", "/_demo/faults", json); }
    void clearLog() { control("DELETE", "/_demo/log"); }

    // The requests received since the log was last cleared, in order.
    std::vector<LoggedRequest> requests(const std::string& pathPrefix = {}) {
        std::vector<LoggedRequest> result;
        rapidjson::Document document;
        document.Parse(control("GET", "/_demo/log").c_str());
        if (!document.IsObject() || !document.HasMember("entries"))
            return result;
        for (const auto& entry : document["entries"].GetArray()) {
            if (std::string(entry["kind"].GetString()) != "request")
                continue;
            LoggedRequest request;
            request.method = entry["method"].GetString();
            request.path = entry["path"].GetString();
            request.query = entry["query"].GetString();
            request.body = entry["body"].GetString();
            request.peerPort = entry["peer_port"].GetInt();
            for (const auto& pair : entry["headers"].GetArray())
                request.headers.emplace_back(pair[0].GetString(), pair[1].GetString());
            if (request.path.rfind(pathPrefix, 0) == 0)
                result.push_back(std::move(request));
        }
        return result;
    }

    // The websocket frames logged since the log was last cleared, in order.
    std::vector<LoggedFrame> frames() {
        std::vector<LoggedFrame> result;
        rapidjson::Document document;
        document.Parse(control("GET", "/_demo/log").c_str());
        if (!document.IsObject() || !document.HasMember("entries"))
            return result;
        for (const auto& entry : document["entries"].GetArray()) {
            if (std::string(entry["kind"].GetString()) == "frame")
                result.push_back(
                    {entry["direction"].GetString(), entry["type"].GetString(), entry["data"].GetString()});
        }
        return result;
    }

    // The raw echo endpoint, and the platform's websocket API.
    std::string wsUrl() const { return "wss://127.0.0.1:" + std::to_string(m_port) + "/echo/raw"; }
    std::string wsApiUrl() const { return "wss://127.0.0.1:" + std::to_string(m_port) + "/echo/websocket"; }

private:
    test::TempDir m_dir;
    std::optional<platform::ChildProcess> m_process;
    int m_port = 0;
    int m_controlPort = 0;
};

} // namespace F2::testing
