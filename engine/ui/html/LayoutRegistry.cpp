#include "engine/ui/html/LayoutRegistry.h"

#include "engine/base/AppContext.h"
#include "engine/base/FrameCallback.h"
#include "engine/ui/html/ContentMediaCache.h"
#include "engine/ui/html/Layout.h"
#include "engine/ui/html/TagMedia.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace F2::html {

namespace {

class RegistryFrameHook;

// The context whose core runs the registry's update, and the callback it runs; both forgotten when that core
// destroys its callbacks, so that a core made later gets a callback of its own.
AppContext* g_hookedContext = nullptr;
RegistryFrameHook* g_hook = nullptr;

class RegistryFrameHook final : public FrameCallback {
public:
    explicit RegistryFrameHook(AppContext* context)
        : m_context(context) {}
    ~RegistryFrameHook() override {
        if (g_hook == this) {
            g_hook = nullptr;
            g_hookedContext = nullptr;
        }
    }
    void run() override {
        if (AppContext::current() == m_context)
            LayoutRegistry::instance().update();
    }

private:
    AppContext* m_context;
};

void hookIntoCurrentContext() {
    AppContext* context = AppContext::current();
    if (!context || context == g_hookedContext)
        return;
    auto hook = std::make_unique<RegistryFrameHook>(context);
    RegistryFrameHook* made = hook.get();
    if (AppContext::addFrameCallback(std::move(hook))) {
        g_hookedContext = context;
        g_hook = made;
    }
}

// Every media tag looks at the changed sources (an image or poster among them is resolved and played).
bool showsChangedSource(const Layout& layout, const std::unordered_set<std::string>& changed) {
    bool shows = false;
    for (const auto& media : layout.media())
        shows = media->showsChangedSource(changed) || shows;
    return shows;
}

} // namespace

LayoutRegistry& LayoutRegistry::instance() {
    static LayoutRegistry registry;
    return registry;
}

void LayoutRegistry::add(const std::shared_ptr<Layout>& layout) {
    hookIntoCurrentContext();
    if (layout && std::find(m_layouts.begin(), m_layouts.end(), layout) == m_layouts.end())
        m_layouts.push_back(layout);
}

void LayoutRegistry::update() {
    const auto now = std::chrono::steady_clock::now();
    const std::int64_t ms =
        m_lastUpdate == std::chrono::steady_clock::time_point{}
            ? 0
            : std::chrono::duration_cast<std::chrono::milliseconds>(now - m_lastUpdate).count();
    m_lastUpdate = now;
    m_elapsedSeconds = static_cast<float>(ms) / 1000.0f;

    ContentMediaCache& cache = ContentMediaCache::instance();
    const std::unordered_set<std::string>& changed = cache.changed();
    std::vector<const Layout*> unreferenced;
    std::vector<std::shared_ptr<Layout>> live;
    for (const auto& layout : m_layouts) {
        if (layout.use_count() == 1)
            unreferenced.push_back(layout.get());
        else
            live.push_back(layout);
    }
    std::vector<std::shared_ptr<Layout>> changedLayouts;
    for (const auto& layout : live) {
        if (!changed.empty() && showsChangedSource(*layout, changed))
            changedLayouts.push_back(layout);
        layout->tickMedia(m_elapsedSeconds);
    }
    for (const auto& layout : changedLayouts)
        layout->relayout();
    std::erase_if(m_layouts, [&unreferenced](const std::shared_ptr<Layout>& layout) {
        return std::find(unreferenced.begin(), unreferenced.end(), layout.get()) != unreferenced.end();
    });
    cache.clearChanged();
    cache.purge();
}

} // namespace F2::html
