#pragma once

#include "app/shell/testing/ProgramFixture.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/views/UIViewManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace F2::test {

// The running program with the basic widgets registered, as at start-up.
class WidgetsProgramFixture : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        registerBasicWidgets();
        setUpProgram();
    }
    // What a test adds once the window is there and the widgets are registered.
    virtual void setUpProgram() {}
};

// The running program showing one screen (a view built from its layout), opened on the view manager and
// closed again before the window.
template <class Screen> class ScreenProgramFixture : public WidgetsProgramFixture {
protected:
    void closeScreens() override {
        if (m_screen)
            UIViewManager::instance().closeView(m_screen.get());
        m_screen.reset();
        // The elements the screen's views left to the deleter go with it.
        UIElement::deletePending();
    }

    // Builds the screen with the arguments (the theme first), opens it on the view manager and runs the
    // frames.
    template <class... BuildArgs>
    Screen& openScreen(std::unique_ptr<Screen> screen, int frameCount, const BuildArgs&... buildArgs) {
        m_screen = std::move(screen);
        EXPECT_TRUE(m_screen->build(buildArgs...));
        UIViewManager::instance().addView(m_screen.get());
        UIViewManager::instance().openView(m_screen.get());
        frames(frameCount);
        return *m_screen;
    }

    std::unique_ptr<Screen> m_screen;
};

} // namespace F2::test
