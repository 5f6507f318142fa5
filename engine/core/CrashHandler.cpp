#include "engine/core/CrashHandler.h"

#include "engine/base/Logger.h"
#include "engine/core/CrashReport.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <string_view>
#include <unistd.h>

namespace F2 {

namespace {

constexpr std::array kSignals{SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t kLineCapacity = 1024;
constexpr std::size_t kPathCapacity = 4096;
constexpr std::size_t kHeaderCapacity = 2048;
constexpr std::size_t kAltStackSize = 128 * 1024;
constexpr std::size_t kMinAltStackSize = 16 * 1024;
constexpr int kMaxFrames = 64;

// Everything the handler reads lives in static storage, filled before the handlers go in.
struct LogSlot {
    std::atomic<std::size_t> length{0};
    char text[kLineCapacity];
};

LogSlot g_logSlots[CrashHandler::kLogLines];
std::atomic<std::uint64_t> g_logCount{0};

char g_folder[kPathCapacity];
std::size_t g_folderLength = 0;
char g_header[kHeaderCapacity];
std::atomic<std::size_t> g_headerLength{0};
std::atomic<std::int64_t> g_userId{0};
std::atomic<bool> g_installed{false};
std::atomic<int> g_entered{0};
std::atomic<bool> g_reportDone{false};
alignas(16) char g_altStack[kAltStackSize];
std::mutex g_installMutex;

// --- async-signal-safe helpers -----------------------------------------------------------------

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void writeText(int fd, const char* text) {
    writeAll(fd, text, std::strlen(text));
}

// Decimal or hexadecimal digits of `value` into `out` (at least 24 bytes); returns the length.
std::size_t formatUnsigned(char* out, std::uint64_t value, unsigned base) {
    char digits[24];
    std::size_t count = 0;
    do {
        const unsigned digit = static_cast<unsigned>(value % base);
        digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= base;
    } while (value != 0);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = digits[count - 1 - i];
    return count;
}

std::size_t formatSigned(char* out, std::int64_t value) {
    if (value < 0) {
        out[0] = '-';
        return 1 + formatUnsigned(out + 1, 0 - static_cast<std::uint64_t>(value), 10);
    }
    return formatUnsigned(out, static_cast<std::uint64_t>(value), 10);
}

void writeSigned(int fd, std::int64_t value) {
    char text[24];
    writeAll(fd, text, formatSigned(text, value));
}

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "UNKNOWN";
    }
}

// Appends `text` to a fixed buffer; false when it does not fit.
bool appendTo(char* buffer, std::size_t capacity, std::size_t& length, std::string_view text) {
    if (length + text.size() >= capacity)
        return false;
    std::memcpy(buffer + length, text.data(), text.size());
    length += text.size();
    buffer[length] = '\0';
    return true;
}

void writeReport(int signal, const siginfo_t* info) {
    const std::int64_t now = static_cast<std::int64_t>(::time(nullptr));
    const std::int64_t pid = static_cast<std::int64_t>(::getpid());

    // "<folder>report-<time>-<pid>.crash.partial", renamed to ".crash" once complete.
    char partialPath[kPathCapacity + 64];
    std::size_t length = g_folderLength;
    std::memcpy(partialPath, g_folder, length);
    std::memcpy(partialPath + length, "report-", 7);
    length += 7;
    length += formatSigned(partialPath + length, now);
    partialPath[length++] = '-';
    length += formatSigned(partialPath + length, pid);
    const std::size_t finalLength = length + CrashReport::kFileSuffix.size();
    std::memcpy(partialPath + length, CrashReport::kPartialSuffix.data(), CrashReport::kPartialSuffix.size());
    length += CrashReport::kPartialSuffix.size();
    partialPath[length] = '\0';
    char finalPath[kPathCapacity + 64];
    std::memcpy(finalPath, partialPath, finalLength);
    finalPath[finalLength] = '\0';

    const int fd = ::open(partialPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;

    writeAll(fd, CrashReport::kMagic.data(), CrashReport::kMagic.size());
    writeText(fd, "\nsignal: ");
    writeSigned(fd, signal);
    writeText(fd, " ");
    writeText(fd, signalName(signal));
    writeText(fd, "\n");
    if (info && signal != SIGABRT) {
        char address[24];
        writeText(fd, "address: 0x");
        writeAll(fd, address, formatUnsigned(address, reinterpret_cast<std::uintptr_t>(info->si_addr), 16));
        writeText(fd, "\n");
    }
    writeText(fd, "time: ");
    writeSigned(fd, now);
    writeText(fd, "\npid: ");
    writeSigned(fd, pid);
    writeText(fd, "\n");
    writeAll(fd, g_header, g_headerLength.load());
    writeText(fd, "user: ");
    writeSigned(fd, g_userId.load());
    writeText(fd, "\nbacktrace:\n");
    void* frames[kMaxFrames];
    const int frameCount = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, frameCount, fd);
    writeText(fd, "log:\n");
    const std::uint64_t count = g_logCount.load();
    const std::uint64_t first = count > CrashHandler::kLogLines ? count - CrashHandler::kLogLines : 0;
    for (std::uint64_t i = first; i < count; ++i) {
        const LogSlot& slot = g_logSlots[i % CrashHandler::kLogLines];
        writeAll(fd, slot.text, std::min(slot.length.load(), kLineCapacity));
    }
    writeText(fd, "end\n");
    ::fsync(fd);
    ::close(fd);
    ::rename(partialPath, finalPath);
}

void onFatalSignal(int signal, siginfo_t* info, void*) {
    const int saved = errno;
    if (g_entered.fetch_add(1) == 0) {
        writeReport(signal, info);
        g_reportDone.store(true);
    } else {
        // Another thread is writing the report: give it time before this signal ends the process.
        timespec pause{0, 10'000'000};
        for (int i = 0; i < 300 && !g_reportDone.load(); ++i)
            ::nanosleep(&pause, nullptr);
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // Pending until the handler returns; a fault from an instruction repeats and now ends the process.
    ::raise(signal);
    errno = saved;
}

// Keeps the last lines the logger writes in the static ring the handler reads.
class CrashLogSink final : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        spdlog::memory_buf_t formatted;
        formatter_->format(message, formatted);
        std::string_view text(formatted.data(), formatted.size());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.remove_suffix(1);

        // Every physical line carries the prefix, so a message holding line breaks stays inside the log
        // section of the report.
        LogSlot& slot = g_logSlots[g_logCount.load() % CrashHandler::kLogLines];
        slot.length.store(0);
        std::size_t length = 0;
        const std::size_t limit = kLineCapacity - 1; // room for the final line break
        auto put = [&](std::string_view piece) {
            const std::size_t take = std::min(piece.size(), limit - length);
            std::memcpy(slot.text + length, piece.data(), take);
            length += take;
        };
        put(CrashReport::kLogLinePrefix);
        for (char c : text) {
            if (length >= limit)
                break;
            if (c == '\n') {
                put("\n");
                put(CrashReport::kLogLinePrefix);
            } else if (c != '\r') {
                slot.text[length++] = c;
            }
        }
        slot.text[length++] = '\n';
        slot.length.store(length);
        g_logCount.fetch_add(1);
    }
    void flush_() override {}
};

std::string headerLine(std::string_view key, std::string_view value) {
    std::string line(key);
    line += ": ";
    for (char c : value)
        line.push_back(c == '\n' || c == '\r' ? ' ' : c);
    line.push_back('\n');
    return line;
}

} // namespace

bool CrashHandler::install(const Options& options) {
    std::lock_guard lock(g_installMutex);

    std::string folder = options.folder.string();
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    std::string header =
        headerLine("release", options.release) + headerLine("environment", options.environment);
    if (folder.size() >= kPathCapacity || header.size() >= kHeaderCapacity)
        return false;

    g_headerLength.store(0);
    std::size_t length = 0;
    appendTo(g_header, kHeaderCapacity, length, header);
    g_headerLength.store(length);
    g_folderLength = 0;
    appendTo(g_folder, kPathCapacity, g_folderLength, folder);

    // backtrace() loads the unwinder on its first call, which must not happen inside the handler.
    void* frames[4];
    ::backtrace(frames, 4);

    // The alternate stack belongs to the calling thread (the main thread), where a stack overflow is
    // most likely; other threads run the handler on their own stack. A stack someone else set up stays.
    stack_t current{};
    if (!g_installed.load() && ::sigaltstack(nullptr, &current) == 0 &&
        ((current.ss_flags & SS_DISABLE) != 0 || current.ss_size < kMinAltStackSize)) {
        stack_t altStack{};
        altStack.ss_sp = g_altStack;
        altStack.ss_size = sizeof(g_altStack);
        altStack.ss_flags = 0;
        ::sigaltstack(&altStack, nullptr);
    }

    bool ok = true;
    for (int signal : kSignals) {
        struct sigaction action {};
        action.sa_sigaction = onFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (int other : kSignals)
            sigaddset(&action.sa_mask, other);
        if (::sigaction(signal, &action, nullptr) != 0)
            ok = false;
    }
    g_installed.store(ok);
    return ok;
}

bool CrashHandler::isInstalled() {
    return g_installed.load();
}

void CrashHandler::setUserId(std::int64_t id) {
    g_userId.store(id);
}

void CrashHandler::attachLogSink() {
    static std::once_flag attached;
    std::call_once(attached, [] { addLogSink(std::make_shared<CrashLogSink>()); });
}

std::string CrashHandler::recentLogLines() {
    std::string lines;
    const std::uint64_t count = g_logCount.load();
    const std::uint64_t first = count > kLogLines ? count - kLogLines : 0;
    for (std::uint64_t i = first; i < count; ++i) {
        const LogSlot& slot = g_logSlots[i % kLogLines];
        lines.append(slot.text, std::min(slot.length.load(), kLineCapacity));
    }
    return lines;
}

} // namespace F2
