#pragma once

#include "engine/ui/element/UIElement.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace F2 {

class AttributeRegistry;
namespace renderer {
class Canvas;
struct Sprite;
} // namespace renderer

// A flip-book of atlas images (markup "animatedsprite"): one image per frame at a fixed frame rate, once or
// in a loop, forwards or backwards, stretched over the element. Described by attributes or by a JSON
// description in the resource pack ("json"). It advances only when drawn. Main thread only.
class UIAnimatedSprite : public UIElement {
public:
    enum class Status : std::int32_t { Stopped = 0, Playing = 1, Restarted = 2 };
    using Listener = std::function<void(double progress, Status status)>;

    UIAnimatedSprite();
    ~UIAnimatedSprite() override;

    // Resumes where it stopped (the elapsed time is kept).
    void play();
    void stop();
    void rewind();
    bool isPlaying() const { return m_state == Status::Playing; }
    void setListener(Listener listener) { m_listener = std::move(listener); }
    void setTextures(const std::vector<std::string>& names);
    const std::vector<std::string>& textures() const { return m_textures; }
    // elapsed / (frames / fps), within [0, 1]; 0 without frames or frame rate.
    double progress() const;
    int currentFrame() const { return m_currentFrame; }
    bool loops() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    bool reversed() const { return m_reverse; }
    void setReverse(bool reverse) { setDrawnValue(m_reverse, reverse); }
    double fps() const { return m_fps; }
    // Negative rates become 0.
    void setFps(double fps);
    const std::string& jsonPath() const { return m_jsonPath; }
    // Loads the description entry of the resource pack; false, logged, when it is missing, empty or does
    // not parse.
    bool loadJson(const std::string& path);
    // Applies a description text; false, logged, when it does not parse.
    bool applyDescription(std::string_view text);

    static void registerClass();
    static AttributeRegistry& attributeTable();

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void drawContent(renderer::Canvas& canvas) override;
    void onUpdate() override;

private:
    double duration() const;
    double now() const;
    void resolveSprites();
    void advance();
    void report(Status status);

    std::vector<std::string> m_textures;
    bool m_loop = false;
    bool m_reverse = false;
    Status m_state = Status::Stopped;
    int m_currentFrame = 0;
    double m_fps = 0.0;
    double m_elapsed = 0.0;
    double m_lastTime = 0.0;
    std::vector<const renderer::Sprite*> m_sprites;
    Listener m_listener;
    std::string m_jsonPath;
};

} // namespace F2
