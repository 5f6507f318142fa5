#include "engine/net/local/LocalSocket.h"

#include "engine/base/Logger.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/Folders.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace F2::io {
namespace {

// Connects without waiting: a server whose queue is full counts as busy.
int connectUnixSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    // Whoever listens there receives what the program sends, secrets included: it must be this user.
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

// The read side of a connection: one thread waiting on the socket and on a wake pipe that stop() writes to.
class WindowsPipeReader {
public:
    explicit WindowsPipeReader(LocalSocket* socket)
        : m_socket(socket) {
        if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
            m_wake[0] = m_wake[1] = -1;
    }
    ~WindowsPipeReader() {
        stop();
        for (int fd : m_wake) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    WindowsPipeReader(const WindowsPipeReader&) = delete;
    WindowsPipeReader& operator=(const WindowsPipeReader&) = delete;

    void setHandle(int handle) { m_handle = handle; }
    bool hasThread() const { return m_thread.has_value(); }

    bool start() {
        if (m_wake[0] < 0 || m_handle < 0 || ::fcntl(m_handle, F_GETFD) < 0)
            return reportIoError("WindowsPipeReader: Incorrect parameters, check pipe handle");
        char drained[64];
        while (::read(m_wake[0], drained, sizeof(drained)) > 0) {
        }
        m_broken.store(false);
        m_thread.emplace([this] { run(); });
        return true;
    }

    void stop() {
        if (!m_thread)
            return;
        getLogger().info("WindowsPipeReader: try to stop {}", static_cast<const void*>(this));
        m_broken.store(true);
        const char wake = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(m_wake[1], &wake, 1);
        if (m_thread->joinable())
            m_thread->join();
        m_thread.reset();
    }

    std::int64_t take(void* buffer, std::int64_t count) {
        std::lock_guard lock(m_pendingMutex);
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, m_pending.size()));
        std::memcpy(buffer, m_pending.data(), n);
        m_pending.erase(0, n);
        return static_cast<std::int64_t>(n);
    }

    std::int64_t pendingSize() {
        std::lock_guard lock(m_pendingMutex);
        return static_cast<std::int64_t>(m_pending.size());
    }

private:
    void run() {
        getLogger().info("WindowsPipeReader {} started", static_cast<const void*>(this));
        while (!m_broken.load()) {
            pollfd waits[2] = {{m_handle, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                getLogger().error("WindowsPipeReader: overlapped error: {}", errorText(errno));
                disconnected();
                break;
            }
            if (m_broken.load())
                break;
            if (waits[0].revents == 0)
                continue;
            const ssize_t got = ::recv(m_handle, m_buffer, sizeof(m_buffer), 0);
            const int error = errno;
            getLogger().info("WindowsPipeReader: broken: {}, overlapped result: {}, available byte(s): {}",
                             m_broken.load(), got > 0, got > 0 ? got : 0);
            if (got < 0 && (error == EINTR || error == EAGAIN))
                continue;
            if (got <= 0) {
                if (got < 0)
                    getLogger().error("WindowsPipeReader: overlapped error: {}", errorText(error));
                disconnected();
                break;
            }
            {
                std::lock_guard lock(m_pendingMutex);
                if (m_pending.size() > LocalSocket::kPendingLimit)
                    m_pending.clear();
                m_pending.append(m_buffer, static_cast<std::size_t>(got));
            }
            std::lock_guard lock(m_socket->lock());
            if (m_socket->onReadyRead)
                m_socket->onReadyRead();
        }
        getLogger().info("WindowsPipeReader: stopped");
    }

    void disconnected() {
        if (m_broken.exchange(true))
            return;
        std::lock_guard lock(m_socket->lock());
        if (m_socket->onDisconnected)
            m_socket->onDisconnected();
    }

    LocalSocket* m_socket;
    int m_handle = -1;
    int m_wake[2] = {-1, -1};
    char m_buffer[LocalSocket::kReadBlock];
    std::atomic<bool> m_broken{false};
    std::optional<std::thread> m_thread;
    std::mutex m_pendingMutex;
    std::string m_pending;
};

class LocalSocket::Describer {
public:
    explicit Describer(LocalSocket* socket)
        : reader(socket) {}

    int handle = -1;
    WindowsPipeReader reader;
};

LocalSocket::LocalSocket()
    : m_describer(std::make_unique<Describer>(this)) {}

LocalSocket::~LocalSocket() {
    if (m_describer->reader.hasThread())
        closeImpl();
    m_describer.reset();
}

std::string LocalSocket::pathFor(const std::string& name) {
    const std::string folder = platform::Folders::runtimeFolder();
    return name.find(folder) != std::string::npos ? name : folder + name;
}

bool LocalSocket::open(const std::string& name, std::uint32_t, bool) {
    return connectToServer(name);
}

bool LocalSocket::isOpen() const {
    return m_describer->handle >= 0;
}

bool LocalSocket::connectToServer(const std::string& name) {
    const std::string path = pathFor(name);
    const int fd = connectUnixSocket(path);
    if (fd < 0)
        return reportIoError("LocalSocket: can't open");
    if (!setHandle(fd)) {
        reportIoError("LocalSocket: can't set socket handle");
        ::close(fd);
        return false;
    }
    if (onConnected)
        onConnected();
    m_name = path;
    return true;
}

bool LocalSocket::setHandle(int handle) {
    Describer& describer = *m_describer;
    if (describer.handle >= 0) {
        errno = EBUSY;
        return reportIoError("Describer is busy");
    }
    describer.handle = handle;
    describer.reader.setHandle(handle);
    if (!describer.reader.start()) {
        describer.handle = -1;
        describer.reader.setHandle(-1);
        return false;
    }
    return true;
}

void LocalSocket::disconnectFromServer() {
    closeImpl();
}

std::int64_t LocalSocket::bytesAvailable() const {
    return m_describer->reader.pendingSize();
}

std::int64_t LocalSocket::readData(void* buffer, std::int64_t count) {
    if (!isOpen())
        return -1;
    if (buffer == nullptr || count <= 0)
        return 0;
    return m_describer->reader.take(buffer, count);
}

std::int64_t LocalSocket::writeData(const void* buffer, std::int64_t count) {
    if (!isOpen())
        return -1;
    const auto* bytes = static_cast<const char*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t sent =
            ::send(m_describer->handle, bytes + done, static_cast<std::size_t>(count - done), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0) {
            reportIoError("LocalSocket: transmite error");
            return -1;
        }
        done += sent;
    }
    return done;
}

void LocalSocket::closeImpl() {
    Describer& describer = *m_describer;
    if (describer.handle < 0 || !describer.reader.hasThread())
        return;
    // The reader stops before the descriptor goes, so that it never waits on a number the system may
    // already have given to another file.
    describer.reader.stop();
    ::shutdown(describer.handle, SHUT_RDWR);
    ::close(describer.handle);
    describer.handle = -1;
    describer.reader.setHandle(-1);
}

} // namespace F2::io
