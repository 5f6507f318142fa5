#pragma once

#include "engine/ui/layout/StackPanel.h"
#include "engine/ui/layout/testing/PointerFixture.h"

#include <string>
#include <vector>

namespace F2::test {

// A vertical root stack panel of 400 x 400 at the window's origin in the fixture's root, which serves as its
// event source; panels are made without animation unless a test turns it on. `events` records the signals
// that reach the root panel as "signal name".
class StackPanelFixture : public PointerFixture {
protected:
    void SetUp() override {
        PointerFixture::SetUp();
        top = new StackPanel();
        top->setName("top");
        top->setAnimationSettings(false, 300, 150);
        top->setSize(400.0f, 400.0f);
        root->appendChild(top);
        top->setEventSource(root);
        listen(top);
    }

    StackPanel* panel(StackPanel* parent, const char* name, float factor = 1.0f) {
        auto* p = new StackPanel();
        p->setName(name);
        p->setAnimationSettings(parent->animated(), 300, 150);
        p->setStretchFactor(factor);
        parent->addPanel(p);
        return p;
    }
    // A panel holding one ordinary element, as the panels a view arranges do.
    StackPanel* contentPanel(StackPanel* parent, const char* name, float factor = 1.0f) {
        StackPanel* p = panel(parent, name, factor);
        auto* content = new UIElement();
        content->setName((std::string(name) + ".content").c_str());
        p->setContent(content);
        return p;
    }
    void listen(StackPanel* p) {
        const auto record = [this](const char* what) {
            return [this, what](StackPanel* concerned) {
                events.push_back(std::string(what) + " " + concerned->name().str());
            };
        };
        keep.push_back(p->expandedChanged.connect(record("expanded")));
        keep.push_back(p->autoHiddenChanged.connect(record("autoHidden")));
        keep.push_back(p->resizing.connect(record("resizing")));
        keep.push_back(p->resized.connect(record("resized")));
        keep.push_back(p->dragStarted.connect(record("dragStarted")));
        keep.push_back(p->dragReturned.connect(record("dragReturned")));
        keep.push_back(p->dropped.connect(record("dropped")));
        keep.push_back(p->stretchAnimationFinished.connect(record("stretchFinished")));
        keep.push_back(p->movedToPanel.connect([this](StackPanel* moved, StackPanel* target) {
            events.push_back("moved " + moved->name().str() + " to " + target->name().str());
        }));
    }
    void layOut() {
        top->requestLayout(true, true);
        drawFrame();
    }
    static float extent(UIElement* e) { return e->height(); }

    StackPanel* top = nullptr;
    std::vector<std::string> events;
    std::vector<connection> keep;
};

} // namespace F2::test
