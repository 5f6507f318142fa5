#include "engine/ui/forms/ComboBox.h"

#include "engine/json/JsonStringBuilder.h"
#include "engine/renderer/MVScreen.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/widgets/Hints.h"
#include "engine/ui/widgets/InputState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace F2::New {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr const char* kListClass = "scroll_area_thin_inbox";
constexpr const char* kFrameAttributes = "w=fill; h=fill; bg=btn_hollow 9patch:16,16,16,16 scale:2x; "
                                         "shader=vertexcoloradd; alpha=0.5; colorRGB=@defaultBgndColor;";
constexpr const char* kOverlayAttributes =
    "class=bordered_panel2; bg=rect 9patch:10,10,10,10 scale:2x; shader=vertexcoloradd;";

DefaultComboBoxAnimator::ItemsEntrance& itemsEntrance() {
    static DefaultComboBoxAnimator::ItemsEntrance entrance;
    return entrance;
}

bool isWithin(const UIElement* element, const UIElement* ancestor) {
    return element && ancestor && (element == ancestor || ancestor->isAncestorOf(element));
}

} // namespace

void DefaultComboBoxAnimator::setItemsEntrance(ItemsEntrance entrance) {
    itemsEntrance() = std::move(entrance);
}

void DefaultComboBoxAnimator::show(UIElement* overlay) {
    ThemeManager::instance()->applyStyle(overlay);
    overlay->setVisible(true);
    overlay->setAlphaImmediately(1.0f);
    if (itemsEntrance())
        if (UIElement* items = overlay->firstChild())
            itemsEntrance()(items, 0.0, false);
}

void DefaultComboBoxAnimator::hide(UIElement* overlay) {
    overlay->setVisible(false);
}

ComboBox::ComboBox()
    : m_animator(std::make_unique<DefaultComboBoxAnimator>())
    , m_list(new LeanListbox())
    , m_listRef(m_list->ref())
    , m_listWidth(kNaN)
    , m_listHeight(kNaN) {
    registerTrackedDrawing<ComboBox>();
    m_kind = 18;
    auto* overlay = new UIElement();
    m_overlay = overlay->ref();
    m_header = new UIElement();
    m_header->setWidthMode(SizeFill);
    m_header->setHeightMode(SizeFill);
    appendChild(m_header);

    // The list lives as long as the combo box; these connections go with the list's events.
    (void)m_list->itemClicked.connectMember(this, &ComboBox::onListItemClicked);
    (void)m_list->itemViewCreated.connectFunctor(
        [this](unsigned int index, Dfc::View& view) { itemViewCreated.fire(index, view); });
    const ElementRef self = ref();
    m_list->events().focusIn.set([self] {
        if (UIElement* combo = self.get())
            combo->setFocus();
        return true;
    });
    overlay->events().frame.set([self] {
        if (auto* combo = static_cast<ComboBox*>(self.get()))
            combo->onOverlayFrame();
        return true;
    });
}

ComboBox::~ComboBox() {
    if (!dead()) {
        if (m_list && m_listRef.get())
            m_list->setItems(static_cast<Dfc::ModelCollection*>(nullptr));
        ItemsControl::setItems(static_cast<Dfc::ModelCollection*>(nullptr));
        releaseOverlay();
    }
}

void ComboBox::releaseOverlay() {
    UIElement* overlay = m_overlay.get();
    UIElement* list = m_listRef.get();
    if (list && list->parent() != overlay) {
        if (list->parent())
            list->deleteLater();
        else
            delete list;
    }
    if (overlay) {
        if (overlay->parent())
            overlay->deleteLater();
        else
            delete overlay;
    }
    m_overlay = ElementRef();
    m_listRef = ElementRef();
    m_list = nullptr;
}

void ComboBox::onDestroy() {
    if (m_listRef.get())
        m_list->setItems(static_cast<Dfc::ModelCollection*>(nullptr));
    ItemsControl::setItems(static_cast<Dfc::ModelCollection*>(nullptr));
    releaseOverlay();
}

AttributeRegistry& ComboBox::attributeTable() {
    static AttributeRegistry* table = [] {
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "pin",
            [](UIElement* element, std::string_view value) {
                if (auto* combo = dynamic_cast<ComboBox*>(element))
                    combo->setPin(stringToBool(value));
                return true;
            },
            [](UIElement* element) -> std::string {
                auto* combo = dynamic_cast<ComboBox*>(element);
                return combo && combo->pin() ? "true" : "false";
            });
        return created;
    }();
    return *table;
}

void ComboBox::registerClass() {
    static const bool done = (registerControlClass<ComboBox>(kTag, attributeTable(), true), true);
    (void)done;
}

bool ComboBox::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string ComboBox::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<ComboBox*>(this));
}

void ComboBox::writeJson(json::JsonStringBuilder& builder) {
    UIElement::writeJson(builder);
    UIElement* overlay = m_isOpen ? m_overlay.get() : nullptr;
    builder.addUInt("overlay", static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(overlay)));
}

int ComboBox::currentIndex() {
    const auto& selection = validSelection();
    return selection.empty() ? -1 : static_cast<int>(selection.front());
}

void ComboBox::setItems(Dfc::ModelCollection* items) {
    // The owned collection stays alive until the list let go of it too.
    const std::shared_ptr<Dfc::ModelCollection> previous = m_itemsOwner;
    ItemsControl::setItems(items);
    if (m_listRef.get())
        m_list->setItems(items);
}

void ComboBox::setItemFactory(Dfc::ViewFactory* factory) {
    if (m_listRef.get())
        m_list->setItemFactory(factory);
}

void ComboBox::setListSize(float width, float height) {
    m_listWidth = width;
    m_listHeight = height;
    if (!m_listRef.get())
        return;
    if (!std::isnan(width))
        m_list->setWidth(width);
    if (!std::isnan(height))
        m_list->setHeight(height);
    if (UIElement* overlay = m_overlay.get())
        ThemeManager::instance()->applyStyle(overlay);
}

void ComboBox::setCurrentIndex(unsigned int index) {
    if (!m_items || index >= m_items->size())
        return;
    if (m_selection.size() == 1 && m_selection.front() == index)
        return;
    LeanListbox* list = m_listRef.get() ? m_list : nullptr;
    if (!m_selection.empty()) {
        const unsigned int old = m_selection.front();
        if (list)
            list->clearSelection();
        m_selection.clear();
        if (list)
            list->onItemChanged(old);
    }
    m_selection.push_back(index);
    if (list)
        list->select(index);
    refreshHeader();
    if (list)
        list->onItemChanged(index);
    currentIndexChanged.fire(index);
}

void ComboBox::refreshHeader() {
    if (m_selection.empty() || !m_items || m_items->size() == 0) {
        m_header->removeAllChildren();
        return;
    }
    Dfc::ViewFactory* factory = m_headerFactory;
    if (!factory && m_listRef.get())
        factory = m_list->itemFactory();
    if (!factory)
        return;
    unsigned int index = m_selection.front();
    if (index >= m_items->size())
        index = 0;
    Dfc::ModelBase** item = m_items->at(index);
    std::unique_ptr<Dfc::View> view = factory->create(item ? *item : nullptr, this);
    if (!view)
        return;
    view->setVerticalAlignment(AlignCenter);
    m_header->removeAllChildren();
    m_header->appendChild(view.release());
}

void ComboBox::onItemChanged(unsigned int index) {
    if (!m_selection.empty() && m_selection.front() == index)
        refreshHeader();
}

void ComboBox::onListItemClicked(unsigned int index) {
    itemActivated.fire(index);
    setCurrentIndex(index);
    closeWith(true);
}

void ComboBox::buildOverlay() {
    UIElement* overlay = m_overlay.get();
    UIElement* root = hintRoot();
    if (!root)
        root = this->root();
    root->appendChild(overlay);
    overlay->appendChild(m_list);
    m_list->setClass(kListClass);
    auto* frame = new UIElement();
    UIElement::applyStyleText(frame, kFrameAttributes);
    overlay->appendChild(frame);
    UIElement::applyStyleText(overlay, kOverlayAttributes);
    m_list->setMargins(4.0f, 2.0f, 4.0f, 2.0f);
    m_list->setPosition(4.0f, 4.0f);
    overlay->setSolid(true);
    overlay->setVisible(false);
    overlay->setWidthMode(SizeAuto);
    overlay->setHeightMode(SizeAuto);
    ThemeManager::instance()->applyStyle(root);
    m_overlayBuilt = true;
}

void ComboBox::computeGeometry() {
    const float content = m_list->contentHeightOfItems();
    const float natural =
        content > 0.0f && content < kNaturalHeightLimit ? content + 2.0f : kNaturalHeightLimit;
    const float top = getGlobalY();
    const float bottom = top + getScaledHeight();
    const float below = MVScreen::instance()->height() - bottom;
    float popup = natural;
    if (!std::isnan(m_listHeight)) {
        m_list->setHeight(m_listHeight);
        popup = m_listHeight;
    }
    m_opensUpward = false;
    if (below > popup) {
        m_opensUpward = false;
    } else if (top > popup) {
        m_opensUpward = true;
    } else {
        m_opensUpward = top > below;
        popup = 0.95f * std::max(top, below);
    }
    m_popupHeight = popup;
    const float width = std::isnan(m_listWidth) ? getScaledWidth() - 10.0f : m_listWidth;
    m_list->setWidth(width);
    m_list->setHeight(popup);
    placeOverlay();
    m_list->onUpdate();
}

void ComboBox::placeOverlay() {
    UIElement* overlay = m_overlay.get();
    if (!overlay)
        return;
    const renderer::canvas::RectF rect = getGlobalRect(false);
    const float x = rect.left;
    const float y = m_opensUpward ? rect.top - overlay->getScaledHeight() : rect.top + getScaledHeight();
    if (overlay->x() == x && overlay->y() == y)
        return;
    overlay->setPosition(x, y);
}

void ComboBox::updateListGeometry() {
    if (m_overlayBuilt && m_listRef.get())
        computeGeometry();
}

void ComboBox::open() {
    if (m_isOpen || !m_items || m_items->size() == 0 || !m_listRef.get() || !m_overlay.get())
        return;
    if (!m_overlayBuilt)
        buildOverlay();
    computeGeometry();
    m_animator->show(m_overlay.get());
    // A hidden overlay is not laid out: its height, which an upward list hangs from, is known only now.
    placeOverlay();
    m_isOpen = true;
    opened.fire();
}

void ComboBox::close() {
    closeWith(true);
}

void ComboBox::closeWith(bool animated) {
    if (!m_isOpen)
        return;
    if (UIElement* overlay = m_overlay.get()) {
        if (animated)
            m_animator->hide(overlay);
        else
            overlay->setVisible(false);
    }
    m_isOpen = false;
    closed.fire();
}

void ComboBox::onUpdate() {
    UIElement* overlay = m_overlay.get();
    if (overlay && m_overlayBuilt) {
        if (m_pin) {
            placeOverlay();
        } else {
            const renderer::canvas::RectF before = overlay->getGlobalRect(false);
            placeOverlay();
            const renderer::canvas::RectF after = overlay->getGlobalRect(false);
            if (before.left != after.left || before.top != after.top || before.right != after.right ||
                before.bottom != after.bottom)
                closeWith(true);
        }
    }
    if (m_closeRequested) {
        closeWith(true);
        m_closeRequested = false;
    }
}

void ComboBox::onOverlayFrame() {
    for (UIElement* element = this; element; element = element->parent()) {
        if (!element->isVisible()) {
            closeWith(false);
            return;
        }
    }
}

void ComboBox::onClick(float, float) {
    if (m_isOpen)
        closeWith(true);
    else
        open();
}

void ComboBox::onPress(float, float) {
    setFocus();
}

void ComboBox::onFocusedPointerEvent(const Targets& targets, int, int kind) {
    if (kind != PointerPress)
        return;
    UIElement* list = m_listRef.get();
    for (const Target& target : targets) {
        UIElement* element = target.element.get();
        if (isWithin(element, this) || isWithin(element, list))
            return;
    }
    m_closeRequested = true;
}

bool ComboBox::onKeyPress(int key) {
    const int current = currentIndex();
    const int count = static_cast<int>(itemCount());
    switch (key) {
    case InputState::KeyUp:
    case InputState::KeyDown: {
        if (count == 0)
            return true;
        const int next =
            key == InputState::KeyUp ? std::max(0, current - 1) : std::min(count - 1, current + 1);
        setCurrentIndex(static_cast<unsigned int>(next));
        if (m_isOpen && m_listRef.get())
            m_list->scrollIntoView(static_cast<unsigned int>(next));
        return true;
    }
    case InputState::KeyEnter:
    case InputState::KeySpace:
        if (m_isOpen)
            closeWith(true);
        else
            open();
        return true;
    case InputState::KeyEscape:
        if (!m_isOpen)
            return UIElement::onKeyPress(key);
        closeWith(true);
        return true;
    default:
        return UIElement::onKeyPress(key);
    }
}

void ComboBox::onDeactivated() {
    closeWith(false);
}

} // namespace F2::New
