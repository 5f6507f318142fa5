#pragma once

#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/views/UIView.h"
#include "engine/ui/views/UIViewManager.h"
#include "engine/ui/views/ViewHost.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace F2::test {

// A view that records its life cycle into a shared log as "<name> <event>".
class RecordingView : public UIView {
public:
    RecordingView(std::string viewName, std::vector<std::string>* log)
        : m_name(std::move(viewName))
        , m_log(log) {
        element().setSize(800.0f, 600.0f);
    }
    const char* name() const override { return m_name.c_str(); }
    void onActivate() override {
        record("activate");
        UIView::onActivate();
    }
    void onDeactivate() override { record("deactivate"); }
    void update() override {
        record("update");
        UIView::update();
    }
    bool onBack() override {
        record("back");
        return allowBack;
    }
    void onOverlaid() override { record("overlaid"); }
    void onLayout() override { record("layout"); }

    bool allowBack = true;

private:
    void record(const char* event) {
        if (m_log)
            m_log->push_back(m_name + " " + event);
    }
    std::string m_name;
    std::vector<std::string>* m_log;
};

// The element fixture with the view host's next-frame list driven by the test, and a view manager of the
// test's own.
class ViewFixture : public ElementFixture {
protected:
    void SetUp() override {
        ElementFixture::SetUp();
        ViewHost::current().runOnNextFrame = [this](std::function<void()> callback) {
            m_nextFrame.push_back(std::move(callback));
        };
    }
    void TearDown() override {
        ViewHost::current() = ViewHost();
        m_nextFrame.clear();
        ElementFixture::TearDown();
    }
    // Emits the next-frame signal: the callbacks connected before run; those they connect wait.
    void nextFrame() {
        std::vector<std::function<void()>> due;
        due.swap(m_nextFrame);
        for (auto& callback : due)
            callback();
    }
    std::size_t pendingNextFrame() const { return m_nextFrame.size(); }

private:
    std::vector<std::function<void()>> m_nextFrame;
};

} // namespace F2::test
