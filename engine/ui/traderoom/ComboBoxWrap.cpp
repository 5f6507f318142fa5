#include "engine/ui/traderoom/ComboBoxWrap.h"

#include "engine/text/StringUtils.h"
#include "engine/ui/traderoom/ComboBoxClass.h"

#include <algorithm>
#include <fmt/format.h>

namespace F2 {

namespace {

// A size attribute: an empty text changes nothing.
template <void (ComboBoxWrap::*Set)(float), float (ComboBoxWrap::*Get)() const>
void registerSize(AttributeRegistry& table, const char* name) {
    table.registerAttribute(
        name,
        [](UIElement* element, std::string_view value) {
            if (auto* wrap = dynamic_cast<ComboBoxWrap*>(element); wrap && !value.empty())
                (wrap->*Set)(stringToFloat(std::string(value).c_str()));
            return true;
        },
        [](UIElement* element) -> std::string {
            auto* wrap = dynamic_cast<ComboBoxWrap*>(element);
            return wrap ? fmt::format("{}", (wrap->*Get)()) : std::string();
        });
}

} // namespace

ComboBoxWrap::ComboBoxWrap() {
    registerTrackedDrawing<ComboBoxWrap>();
}

ComboBoxWrap::~ComboBoxWrap() {
    // The combo box and its list let go of the items source before it goes.
    New::ComboBox::setItems(static_cast<Dfc::ModelCollection*>(nullptr));
}

AttributeRegistry& ComboBoxWrap::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        created->fallbackSetter = [](std::string_view name, UIElement* element, std::string_view value) {
            return New::ComboBox::attributeTable().set(name, element, value);
        };
        created->fallbackGetter = [](std::string_view name, UIElement* element) {
            return New::ComboBox::attributeTable().get(name, element);
        };
        registerSize<&ComboBoxWrap::setContentMaxHeight, &ComboBoxWrap::contentMaxHeight>(*created,
                                                                                          "content_max_h");
        registerSize<&ComboBoxWrap::setContentWidth, &ComboBoxWrap::contentWidth>(*created, "content_w");
        registerSize<&ComboBoxWrap::setContentItemHeight, &ComboBoxWrap::contentItemHeight>(*created,
                                                                                            "content_item_h");
        created->registerAttribute(
            "items",
            [](UIElement* element, std::string_view value) {
                if (auto* wrap = dynamic_cast<ComboBoxWrap*>(element))
                    wrap->setItems(splitString(value, "|"));
                return true;
            },
            [](UIElement*) { return std::string(); });
        created->registerAttribute(
            "value",
            [](UIElement* element, std::string_view value) {
                if (auto* wrap = dynamic_cast<ComboBoxWrap*>(element))
                    wrap->setValue(std::string(value));
                return true;
            },
            [](UIElement*) { return std::string(); });
        return created;
    }();
    return *table;
}

void ComboBoxWrap::registerClass() {
    static const bool done = (registerComboBoxClass<ComboBoxWrap>(kTag, attributeTable()), true);
    (void)done;
}

bool ComboBoxWrap::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string ComboBoxWrap::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<ComboBoxWrap*>(this));
}

std::shared_ptr<Dfc::ModelBase> ComboBoxWrap::makeItem(const std::string&) {
    return nullptr;
}

void ComboBoxWrap::setItems(const std::vector<std::string>& texts) {
    std::vector<std::shared_ptr<Dfc::ModelBase>> made;
    for (const std::string& text : texts)
        if (auto item = makeItem(text))
            made.push_back(std::move(item));
    // The old models live until the source no longer points at them.
    std::vector<std::shared_ptr<Dfc::ModelBase>> previous = std::exchange(m_itemModels, std::move(made));
    std::vector<Dfc::ModelBase*> pointers;
    pointers.reserve(m_itemModels.size());
    for (const auto& item : m_itemModels)
        pointers.push_back(item.get());
    applyListSize();
    m_itemsSource.assign(std::move(pointers));
    setHeaderFactory(&m_headerFactory);
    setItemFactory(&m_itemFactory);
    New::ComboBox::setItems(&m_itemsSource);
    if (!m_itemModels.empty())
        setCurrentIndex(0);
}

void ComboBoxWrap::setValue(const std::string& text) {
    const std::shared_ptr<Dfc::ModelBase> wanted = makeItem(text);
    if (!wanted)
        return;
    const auto found = std::find_if(m_itemModels.begin(), m_itemModels.end(),
                                    [&](const auto& item) { return wanted->equals(*item); });
    if (found != m_itemModels.end()) {
        setCurrentIndex(static_cast<unsigned int>(found - m_itemModels.begin()));
        return;
    }
    // Kept with the items but not shown: the combo box refuses an index past its source.
    m_itemModels.push_back(wanted);
    setCurrentIndex(static_cast<unsigned int>(m_itemModels.size() - 1));
}

void ComboBoxWrap::setContentWidth(float width) {
    m_contentWidth = width;
    applyListSize();
}

void ComboBoxWrap::setContentMaxHeight(float height) {
    m_contentMaxHeight = height;
    applyListSize();
}

void ComboBoxWrap::setContentItemHeight(float height) {
    m_contentItemHeight = height;
    applyListSize();
}

void ComboBoxWrap::applyListSize() {
    const float items = static_cast<float>(m_itemModels.size()) * m_contentItemHeight;
    setListSize(m_contentWidth, std::min(m_contentMaxHeight, items));
}

} // namespace F2
