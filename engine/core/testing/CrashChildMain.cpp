// Child process of the crash-reporting tests.
//   CrashChild <report folder> segv|thread|overflow|abort|raise   start crash reporting, log, then die by the
//   signal CrashChild <report folder> start <dsn>  start crash reporting (which sends pending reports) and
//   wait
#include "engine/base/Logger.h"
#include "engine/core/SentryDesktop.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <sys/mman.h>
#include <thread>

namespace {

void touchForbiddenPage() {
    // A real access fault, on a page that may not be touched (a null store would be caught by the
    // undefined-behaviour checker before it faults).
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page != MAP_FAILED)
        *static_cast<volatile int*>(page) = 1;
}

// Every frame keeps a buffer alive, so the stack runs out long before the depth limit.
int recurse(int depth) {
    if (depth > 100'000'000)
        return 0;
    volatile char frame[1024];
    frame[depth % sizeof(frame)] = static_cast<char>(depth);
    return recurse(depth + 1) + frame[0];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const std::string_view mode = argv[2];
    auto& crash = F2::SentryDesktop::instance();
    crash.setDsn(mode == "start" && argc > 3 ? argv[3] : "");
    crash.setRelease("7.1.0-test");
    crash.setEnvironment("integration");
    crash.setDatabasePath(argv[1]);
    if (!crash.init())
        return 3;
    crash.setUser(77);

    if (mode == "start")
        return crash.flush(std::chrono::seconds(30)) ? 0 : 4;

    for (int i = 0; i < 40; ++i)
        F2::getLogger().info("child line {}", i);
    F2::getLogger().error("last words\nsecond line");
    if (mode == "segv") {
        touchForbiddenPage();
    } else if (mode == "thread") {
        std::thread worker(touchForbiddenPage);
        worker.join();
    } else if (mode == "overflow") {
        return recurse(argc);
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "raise") {
        crash.produceTestCrash();
    }
    return 5;
}
