#pragma once

#include "engine/base/Signal.h"
#include "engine/renderer/canvas/RectF.h"
#include "engine/text/ModelValue.h"
#include "engine/ui/itemviews/ViewBase.h"
#include "engine/ui/models/ModelIndexPersistent.h"
#include "engine/ui/widgets/UIControl.h"
#include "engine/ui/widgets/Vec2.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace F2 {

class AttributeRegistry;
class ModelBase;
class ModelItemsList;
class ModelSortFilterProxy;
class ViewFactoryBase;
class ViewFrame;
class ViewItemsList;

namespace combobox {
class List;
}

// A combo box over an item model (markup "ViewComboBox"). The header shows the model's current item
// through a view factory, and follows that item while rows are inserted, removed or moved before it.
// Pressing it opens a drop-down list of the same model (or of a sort-filter proxy of it that the owner
// gives and filters, for example from the list's search box). The list does not live under the combo box:
// it goes into a shared lists holder near the top of the tree, opens beside the combo box in one of eight
// directions, falls back to the others when it does not fit on the screen, and at most one such list in
// a holder stays open. Models are held by shared pointer, so that one dropped by its owner stays usable
// until the combo box lets it go. Main thread only.
class ViewComboBox : public UIControl {
public:
    // The first word is the side of the combo box the list opens on, the second the way it extends from
    // that side's edge.
    enum DropDirection : int {
        UpRight = 0,
        RightUp = 1,
        RightDown = 2,
        DownRight = 3,
        DownLeft = 4,
        LeftDown = 5,
        LeftUp = 6,
        UpLeft = 7,
    };
    enum ListWidthType : int { WidthAuto = 0, WidthLayout = 1, WidthFixed = 2, WidthFill = 3 };

    // Where and how large a list of a given size opens against an owner rectangle on a screen of a given
    // size (all in window coordinates).
    struct Placement {
        vec2f position;
        vec2f size;
        DropDirection direction = DownRight;
    };
    static Placement placeList(const renderer::canvas::RectF& owner, vec2f listSize, vec2f screen,
                               DropDirection direction, const std::vector<DropDirection>& order);
    static const char* directionName(DropDirection direction);

    ViewComboBox();
    ~ViewComboBox() override;
    static void registerClass();
    static AttributeRegistry& attributeTable();

    signal<void(const ModelIndex&)> currentIndexChanged;
    signal<void(DropDirection)> dropDirectionChanged;
    signal<void(bool)> listShown;
    signal<void(const renderer::canvas::RectF&)> geometryChanged;
    signal<void(ModelBase*)> modelChanged;
    signal<void()> itemsChanged;
    // An item the user picked from the list, as an index of the bound model.
    signal<void(const ModelIndex&)> itemActivated;

    void setModel(std::shared_ptr<ModelBase> model);
    // A proxy over the bound model shown by the list, or null for the model itself.
    void setFilterModel(std::shared_ptr<ModelSortFilterProxy> proxy);
    // The bound model; with bindOwn the combo box's own list model is bound first when none is.
    ModelBase* listModel(bool bindOwn);
    const std::shared_ptr<ModelBase>& model() const { return m_model; }
    const std::shared_ptr<ModelSortFilterProxy>& filterModel() const { return m_proxy; }
    void setItems(const std::vector<ModelValue>& items, std::string_view role);

    ModelIndex currentIndex() const;
    int currentRow() const;
    ModelValue currentData(std::string_view role) const;
    std::vector<ModelValue> valuesForRole(std::string_view role) const;
    void setCurrentIndex(const ModelIndex& index, bool closeList);
    void setCurrentRow(int row, bool closeList);

    void openList(DropDirection direction);
    void closeList();
    bool isOpen() const { return m_open; }

    void setDropDirection(DropDirection direction) { m_drop = direction; }
    DropDirection dropDirection() const { return m_drop; }
    DropDirection lastDirection() const { return m_lastDirection; }
    void setDirectionOrder(std::vector<DropDirection> order) { m_directionOrder = std::move(order); }
    void setListWidthType(int type, float width);
    void setMaxItems(int count) { m_maxItems = count < 1 ? 1 : count; }
    void setMaxListSize(float size) { m_maxListSize = size < 8.0f ? 8.0f : size; }
    void setListMeasuring(int mode);
    void setListAnimation(bool on) { m_listAnimation = on; }
    void setScrollToSelect(bool on) { m_scrollToSelect = on; }
    void setScrollOffset(ScrollOffset offset) { m_scrollOffset = offset; }
    void setAppearance(float delay, float step) {
        m_appearanceDelay = delay;
        m_appearanceStep = step;
    }

    void setHeaderFactory(std::shared_ptr<ViewFactoryBase> factory);
    void setListFactory(std::shared_ptr<ViewFactoryBase> factory);
    void setPlaceholderFactory(std::shared_ptr<ViewFactoryBase> factory);
    void setListRowFactory(int row, std::shared_ptr<ViewFactoryBase> factory);

    void setPlaceholder(const std::string& text);
    std::string placeholder() const;
    void setSearchBoxTemplate(const std::string& name);
    UIElement* searchBox() const;
    void scrollListToStart();
    void addHeaderStyleClass(const std::string& name, bool clearFirst);
    void addExpandStyleClass(const std::string& name, bool clearFirst);

    combobox::List* list() const { return m_list; }
    ViewItemsList* listView() const;
    ViewFrame* header() const { return m_header; }
    ViewFrame* placeholderFrame() const { return m_placeholderFrame; }
    UIElement* expandElement() const { return m_expand; }
    // The holder the list was last put into.
    UIElement* holder() const { return m_holder.get(); }

    // Hides every list in the holder but the one whose owner or list contains the point (window
    // coordinates); the exception's list is left alone.
    static void closeListsAt(UIElement* holder, vec2f point, const ViewComboBox* exception);
    // The living combo box a list belongs to.
    static ViewComboBox* ownerOf(const combobox::List* list);

    // UIElement
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void styleApplied() override;
    void writeJson(json::JsonStringBuilder& builder) override;
    void drawContent(renderer::Canvas& canvas) override;
    void onUpdate() override;
    void onPress(float x, float y) override;
    // The press did the work; a click must not take the focus back from the search box.
    void onClick(float, float) override {}
    bool onKeyPress(int key) override;
    void onDeactivated() override;
    void onFontScaleChanged(float value) override;
    UIElement* clone() override;

private:
    void makeList();
    void connectModel();
    void connectProxy();
    void followCurrent();
    ModelBase* listSourceModel() const;
    ModelIndex mapToList(const ModelIndex& index) const;
    void selectCurrent();
    void sizeList();
    void placeList();
    UIElement* findListsHolder();
    void installListHooks(UIElement* holder);
    void turnExpand(float degrees);
    // Turns a list hidden from outside into the closed state.
    void syncClosed();
    void markClosed();
    void stepCurrent(int delta);

    bool m_open = false;
    bool m_listAnimation = true;
    bool m_scrollToSelect = true;
    bool m_animatePending = false;
    bool m_scrollPending = false;
    bool m_animateAfterScroll = false;
    // Whether an item was current, so that its removal or a reset picks another.
    bool m_hasCurrent = false;
    int m_maxItems = 5;
    float m_maxListSize = 100.0f;
    float m_appearanceDelay = 0.0f;
    float m_appearanceStep = 20.0f;
    ScrollOffset m_scrollOffset = ScrollOffset::Middle;
    int m_listWidthType = WidthAuto;
    float m_fixedListWidth = 0.0f;
    DropDirection m_openDirection = DownRight;
    DropDirection m_lastDirection = DownRight;
    DropDirection m_drop = DownRight;
    std::vector<DropDirection> m_directionOrder;
    renderer::canvas::RectF m_cachedRect;
    combobox::List* m_list = nullptr;
    ElementRef m_listRef;
    ViewFrame* m_header = nullptr;
    ViewFrame* m_placeholderFrame = nullptr;
    ElementRef m_holder;
    UIElement* m_separatorHolder = nullptr;
    UIElement* m_expand = nullptr;
    std::shared_ptr<ModelItemsList> m_ownModel;
    std::shared_ptr<ModelItemsList> m_placeholderModel;
    std::shared_ptr<ModelBase> m_model;
    std::shared_ptr<ModelSortFilterProxy> m_proxy;
    ModelIndexPersistent m_current;
    // What a list made again after its holder went takes over from the lost one.
    std::shared_ptr<ViewFactoryBase> m_listFactory;
    std::map<int, std::shared_ptr<ViewFactoryBase>> m_listRowFactories;
    int m_listMeasuring = 0;
    std::string m_searchBoxTemplate;
    std::string m_listClass;
    std::string m_listBgClass;
    std::vector<connection> m_modelConnections;
    std::vector<connection> m_proxyConnections;
    connection m_itemClicked;
};

} // namespace F2
