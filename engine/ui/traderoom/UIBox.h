#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/widgets/LayoutKeywords.h"
#include "engine/ui/widgets/UIControl.h"

#include <map>
#include <string>
#include <string_view>

namespace F2 {

class AttributeRegistry;

// The common base of the block layout's boxes (markup "box_block", "box_group", "box_root"): per compactness
// level (0 the most compact to 7) a size along the layout's axis and the margins. Axes: 1 horizontal (sizes
// are widths), 2 vertical (heights), 0 none. A level lookup answers the entry of the greatest level not above
// it. Never created by itself. Main thread only.
class UIBox : public UIControl {
public:
    static constexpr int kLevelCount = 8;
    // No level applied yet: the next application is forced.
    static constexpr int kNoLevel = 9;
    static constexpr int kAxisNone = 0;
    static constexpr int kAxisHorizontal = 1;
    static constexpr int kAxisVertical = 2;

    using LevelSizes = std::map<int, int>;
    using LevelMargins = std::map<int, MarginList>;

    UIBox();
    ~UIBox() override;

    // Emitted with (level, axis, forced) before a level is applied to the box.
    signal<void(int, int, bool)> levelChanged;

    // Computes a group's totals per level; a block has none.
    virtual void measure() {}
    // The box's size for the level along the axis plus its margins on that axis.
    virtual int sizeWithMargins(int level, int axis) = 0;
    // Hides or shows the box for the layout; the next application of a level is forced.
    virtual void setBlockHidden(bool hidden) = 0;
    // The axis the box is sized along.
    virtual int axis() const = 0;
    virtual bool isAlong(int axis) const = 0;
    // The axis along which the box's own size changes (and may animate).
    virtual int layoutAxis() const = 0;
    virtual void setParentAxis(int axis) = 0;
    virtual void applyLevel(int level, int axis, bool forced) = 0;

    // Replaces the sizes with a copy; hasSizes stays as it is.
    void setSizes(const LevelSizes& sizes) { m_sizes = sizes; }
    // "0:26|1:44": items of level and size; an item of another shape, or with a negative size, is skipped.
    void parseSizes(std::string_view text);
    // "0:0,6,0,0|5:4": items of level and a margin list.
    void parseMargins(std::string_view text);
    // Builds the named template into the box with the arguments (%0, %1, ...) and takes its own axis as the
    // parent's, as roots are built; nothing when the builder does not know the template.
    void fillFromTemplate(const std::string& parameters, const std::string& templateName);

    const LevelSizes& sizes() const { return m_sizes; }
    const LevelMargins& levelMargins() const { return m_levelMargins; }
    int lastLevel() const { return m_lastLevel; }
    bool hidden() const { return m_hidden; }
    bool hasSizes() const { return m_hasSizes; }
    bool skipSizes() const { return m_skipSizes; }
    void setSkipSizes(bool skip) { m_skipSizes = skip; }
    bool animatedFlag() const { return m_isAnimated; }
    void setAnimated(bool animated) { m_isAnimated = animated; }
    // The flag as markup reads it: set, and the size along the layout axis is fixed.
    bool animates() const;

    // The size mode of the element along an axis (the width's for 1, the height's for 2).
    SizeMode sizeModeAlong(int axis) const;
    // The size along an axis; "fill" and "stretch" take it as their minimum instead.
    void setSizeAlong(int axis, float size);
    float currentSizeAlong(int axis);

    static AttributeRegistry& attributeTable();
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;

protected:
    static int sizeLookup(const LevelSizes& map, int level);
    // The margins of the greatest level not above `level`; the element's current margins when none.
    MarginList marginsLookup(int level) const;
    // Sets the looked-up margins when any side differs by more than the layout tolerance.
    void applyLevelMargins(int level);
    void clearMargins();
    static int acrossOf(int axis) { return axis == kAxisVertical ? kAxisHorizontal : kAxisVertical; }
    // The two margins of the list on an axis.
    static float marginsOn(const MarginList& margins, int axis);

    int m_lastLevel = kNoLevel;
    bool m_skipSizes = false;
    bool m_hidden = false;
    bool m_isAnimated = false;
    bool m_hasSizes = false;
    LevelSizes m_sizes;
    LevelMargins m_levelMargins;
};

} // namespace F2
