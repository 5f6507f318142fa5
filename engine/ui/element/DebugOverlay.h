#pragma once

#include "engine/renderer/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace F2 {

namespace renderer {
class Canvas;
}

// The developer overlay drawn over the finished frame: short labels of elements and element areas with a
// description, placed so that they do not overlap. Entries live for one frame. Main thread only.
class DebugOverlay {
public:
    struct Label {
        int level = 0;
        std::string text;
        int x = 0;
        int y = 0;
    };
    struct Area {
        int level = 0;
        std::string name;
        Color colour;
        std::string text;
        int height = 0;
        int width = 0;
        int x = 0;
        int y = 0;
    };
    struct Box {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool intersects(const Box& other) const {
            return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
                   other.y < y + height;
        }
    };

    static DebugOverlay& instance();

    void addLabel(int level, std::string text, float x, float y);
    void addArea(int level, std::string name, Color colour, std::string text, float height, float width,
                 float x, float y);
    void clear();
    bool isEmpty() const { return m_labels.empty() && m_areas.empty(); }
    bool isEnabled() const { return m_enabled; }
    // Switching the mode on or off also clears the sub-mode and the level.
    void setEnabled(bool on);
    bool mouseEventsDisabled() const { return m_mouseEventsDisabled; }
    void setMouseEventsDisabled(bool on) { m_mouseEventsDisabled = on; }
    int selectedLevel() const { return m_selectedLevel; }
    void setSelectedLevel(int level) { m_selectedLevel = level; }

    // Draws this frame's entries (the areas when there are any, else the labels) and empties the overlay.
    void draw(renderer::Canvas& canvas);

    const std::vector<Label>& labels() const { return m_labels; }
    const std::vector<Area>& areas() const { return m_areas; }
    const std::string& text() const { return m_text; }
    // Where a box of that size starting at (x, y) goes among the boxes already placed in this draw.
    static Box place(std::vector<Box>& placed, Box box, int screenWidth, int screenHeight, int below,
                     int above, int extraHeight);

private:
    std::vector<Label> m_labels;
    std::vector<Area> m_areas;
    bool m_enabled = false;
    bool m_mouseEventsDisabled = false;
    int m_selectedLevel = 0;
    int m_lastLevel = 0;
    std::string m_text;
};

} // namespace F2
