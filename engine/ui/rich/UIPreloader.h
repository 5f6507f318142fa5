#pragma once

#include "engine/ui/widgets/UIControl.h"

#include <string>
#include <string_view>

namespace F2 {

class AttributeRegistry;
namespace renderer {
class Canvas;
}

// The spinning "loading" indicator (markup "preloader"): a faint full circle and a brighter arc that runs
// along it, lengthening and shortening as it turns, in the element's colour. "inProgress" shows it (fading
// in through an alpha transition of the layout) or hides it. Main thread only.
class UIPreloader : public UIControl {
public:
    static constexpr float kInitialRotation = 20.371832f;

    UIPreloader();
    ~UIPreloader() override;

    // Starts from an empty gap and no rotation.
    void restart();
    void setInProgress(bool inProgress);
    float rotation() const { return m_rotation; }
    float arcGap() const { return m_arcGap; }
    // One step of the animation at progress t of its 2 s cycle; nothing while hidden.
    void step(float t);

    static void registerClass();
    static AttributeRegistry& attributeTable();

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void drawContent(renderer::Canvas& canvas) override;
    UIElement* clone() override;
    // Applies the "preloader" template when the builder knows it, then starts the animation.
    void buildParts() override;
    void rebuildParts() override { buildParts(); }

private:
    void startAnimation();

    float m_rotation = kInitialRotation;
    float m_arcGap = 0.4f;
};

} // namespace F2
