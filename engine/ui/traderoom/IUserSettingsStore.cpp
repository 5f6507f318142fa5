#include "engine/ui/traderoom/IUserSettingsStore.h"

#include "engine/ui/traderoom/InMemoryUserSettingsStore.h"

namespace F2 {

namespace {

IUserSettingsStore* g_installed = nullptr;

} // namespace

IUserSettingsStore& IUserSettingsStore::current() {
    if (g_installed)
        return *g_installed;
    static auto* fallback = new InMemoryUserSettingsStore();
    return *fallback;
}

void IUserSettingsStore::install(IUserSettingsStore* store) {
    g_installed = store;
}

} // namespace F2
