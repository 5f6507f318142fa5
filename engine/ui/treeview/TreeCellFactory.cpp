#include "engine/ui/treeview/TreeCellFactory.h"

#include "engine/base/Logger.h"
#include "engine/text/UString.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/element/UIElement.h"

#include <algorithm>

namespace F2 {

namespace {

std::uint64_t g_created = 0;

} // namespace

TreeCellFactory::~TreeCellFactory() {
    for (UIElement* element : m_pool)
        delete element;
}

std::uint64_t TreeCellFactory::createdCount() {
    return g_created;
}

UIElement* TreeCellFactory::element(const TreeCellContext& context) {
    m_context = context;
    UIElement* made = nullptr;
    if (!m_pool.empty()) {
        made = m_pool.back();
        m_pool.pop_back();
    } else {
        made = createElement();
        if (!made) {
            getLogger().error("Cell factory '{}' made no element", name());
            return nullptr;
        }
        ++g_created;
    }
    made->setOwner(context.parent);
    updateElement(made);
    layoutElement(made);
    return made;
}

void TreeCellFactory::giveBack(UIElement* element) {
    if (!element)
        return;
    if (element->parentElement())
        element->removeFromParent();
    element->setOwner(nullptr);
    element->setStyleStateFlag(StyleRecord::Hovered, false);
    element->setStyleStateFlag(StyleRecord::Selected, false);
    element->setStyleStateFlag(StyleRecord::Expanded, false);
    element->unbindModel();
    if (std::find(m_pool.begin(), m_pool.end(), element) == m_pool.end())
        m_pool.push_back(element);
}

void TreeCellFactory::layoutElement(UIElement* element) {
    element->requestLayout(false, true);
}

void TreeCellFactory::styleElement(UIElement* element) {
    element->restyleTree();
}

UIElement* TreeCellFactoryDefault::createElement() {
    return new UIElement();
}

void TreeCellFactoryDefault::updateElement(UIElement* element) {
    const float height = m_context.height > 0.0f ? m_context.height : kDefaultHeight;
    element->setSize(m_context.width, height);
    element->setText(UString::fromUtf8(m_context.index.data("display").toString()));
}

UIElement* TreeCellFactoryTemplate::createElement() {
    UIBuilder* builder = UIBuilder::instance();
    if (!builder->hasTemplate(m_template))
        return nullptr;
    auto* element = new UIElement();
    builder->applyTemplateRootStyle(m_template, element);
    UILayout layout;
    builder->buildTemplate(element, layout, m_template);
    return element;
}

void TreeCellFactoryTemplate::updateElement(UIElement* element) {
    if (m_context.width > 0.0f)
        element->setWidth(m_context.width);
    if (m_context.height > 0.0f)
        element->setHeight(m_context.height);
    element->applyBindings(m_context.index);
}

} // namespace F2
