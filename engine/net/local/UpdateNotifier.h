#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace F2 {

class UpdateManager;

// One connection attempt's client of the update service.
class UpdateNotifier {
public:
    explicit UpdateNotifier(UpdateManager* manager);
    // Disconnects.
    ~UpdateNotifier();
    UpdateNotifier(const UpdateNotifier&) = delete;
    UpdateNotifier& operator=(const UpdateNotifier&) = delete;

    // Opens the socket and sends "hello"; true at once, without a new socket, while connected.
    bool connect(const std::string& pipeName);
    // Closes the socket (joining its reader) before the client goes.
    void disconnect();
    // A client exists and its connection is open and not broken.
    bool isConnected() const;
    void checkForUpdate();

    class UpdateNotifierPrivate;

private:
    friend class UpdateNotifierPrivate;

    std::unique_ptr<UpdateNotifierPrivate> m_private;
    UpdateManager* m_manager;
    std::atomic<bool> m_readyReceived{false};
};

} // namespace F2
