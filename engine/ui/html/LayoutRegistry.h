#pragma once

#include <chrono>
#include <memory>
#include <vector>

namespace F2::html {

class Layout;

// The live documents, updated once per frame by the application's main loop: their media placeholders
// animate, the documents whose media changed are laid out again, and the documents and media contents that
// nothing else holds any more are let go. One per process, made on first use; UI thread.
class LayoutRegistry {
public:
    static LayoutRegistry& instance();

    // Keeps a shared reference to the document until it is the only one; a document is added once.
    void add(const std::shared_ptr<Layout>& layout);
    // The per-frame step.
    void update();

    const std::vector<std::shared_ptr<Layout>>& layouts() const { return m_layouts; }
    float elapsedSeconds() const { return m_elapsedSeconds; }

private:
    LayoutRegistry() = default;

    std::chrono::steady_clock::time_point m_lastUpdate{};
    float m_elapsedSeconds = 0.0f;
    std::vector<std::shared_ptr<Layout>> m_layouts;
};

} // namespace F2::html
