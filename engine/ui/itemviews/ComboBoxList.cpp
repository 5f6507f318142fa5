#include "engine/ui/itemviews/ComboBoxList.h"

#include "engine/base/Logger.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/itemviews/ComboBoxFactories.h"
#include "engine/ui/itemviews/ViewItemsList.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/widgets/TabRecord.h"

#include <memory>

namespace F2::combobox {

namespace {

constexpr float kMargin = 4.0f;

// The first element of a search box that takes keys: a tab stop or a text box.
UIElement* keyTakerIn(UIElement* element) {
    if (TabRecord::canTakeFocus(element, false, false) || dynamic_cast<UITextBox*>(element))
        return element;
    for (UIElement* child : element->children())
        if (UIElement* found = keyTakerIn(child))
            return found;
    return nullptr;
}

bool holdsFocus(const UIElement* element) {
    const UIElement* focused = UIElement::focusedElement();
    return focused && (focused == element || element->isAncestorOf(focused));
}

} // namespace

List::List()
    : m_view(new ViewItemsList())
    , m_frame(new UIElement()) {
    m_view->setPosition(kMargin, kMargin);
    m_view->setDefaultFactory(std::make_shared<ListDefaultFactory>());
    m_view->setSolid(true);
    m_view->addStyleClass("comboboxDefaultList");
    m_view->setTrackGeometry(true);
    m_view->setClaimDrag(true);
    m_frame->addStyleClass("comboboxDefaultFrame");
    appendChild(m_view);
    appendChild(m_frame);
    addStyleClass("comboboxDefaultListBg");
    ThemeManager::instance()->applyStyle(this);
}

List::~List() {
    if (UIElement* box = searchBox(); box && holdsFocus(box))
        focusSearchBox(false);
}

void List::setSearchBoxTemplate(const std::string& name) {
    if (name == m_searchBoxTemplate)
        return;
    m_searchBoxTemplate = name;
    if (UIElement* old = searchBox()) {
        if (holdsFocus(old))
            focusSearchBox(false);
        old->deleteLater();
        m_searchBox = ElementRef();
    }
    m_view->setPosition(kMargin, kMargin);
    if (name.empty())
        return;
    UIElement* box = UIBuilder::instance()->parser().instantiate(name, false);
    if (!box) {
        logger().error("Failed to find template '{}' for the search box.", name);
        return;
    }
    m_searchBox = box->ref();
    box->setPosition(kMargin, kMargin);
    m_view->setPosition(kMargin, box->getHeight() + kMargin);
    appendChild(box);
    ThemeManager::instance()->applyStyle(this);
}

void List::focusSearchBox(bool take) {
    UIElement* box = searchBox();
    if (!box)
        return;
    if (take) {
        UIElement* target = keyTakerIn(box);
        if (!target)
            target = box;
        UIElement* focused = UIElement::focusedElement();
        if (focused && focused != target) {
            m_focusedBefore = focused->ref();
            focused->removeFocus();
        }
        target->setFocus();
        return;
    }
    // The focus goes back only from the search box: when something else took it meanwhile (another combo
    // box opening), it stays there.
    if (holdsFocus(box)) {
        UIElement::focusedElement()->removeFocus();
        if (UIElement* before = m_focusedBefore.get())
            before->setFocus();
    }
    m_focusedBefore = ElementRef();
}

} // namespace F2::combobox
