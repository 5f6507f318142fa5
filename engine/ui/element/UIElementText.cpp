// An element's text (plain or localised with arguments), its text layout settings, and model binding.
#include "engine/base/Logger.h"
#include "engine/renderer/Color.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/TextLayout.h"
#include "engine/text/MVLocalization.h"
#include "engine/text/UString.h"
#include "engine/ui/element/AppModelBinding.h"
#include "engine/ui/element/IMarkupValue.h"
#include "engine/ui/element/LocalizedText.h"
#include "engine/ui/element/UIElement.h"

#include <deque>

namespace F2 {

namespace {

bool startsWithDesktop(const std::string& key) {
    return key.rfind("desktop.", 0) == 0;
}

// The walk queue of binding applications, shared by every call.
std::deque<UIElement*>& bindingQueue() {
    static std::deque<UIElement*> queue;
    return queue;
}

bool subtreeHasBinding(UIElement* element) {
    if (element->appModelBinding())
        return true;
    for (UIElement* child : element->childList()) {
        if (subtreeHasBinding(child))
            return true;
    }
    return false;
}

} // namespace

// --- Text layout
// -----------------------------------------------------------------------------------------------

TextLayout& UIElement::ensureTextLayout() {
    if (!m_textLayout) {
        m_textLayout = std::make_unique<TextLayout>();
        m_textLayout->setFontSize(m_fontScale);
    }
    return *m_textLayout;
}

TextLayout& UIElement::textLayout() {
    invalidateDrawing();
    return ensureTextLayout();
}

std::shared_ptr<MVFont> UIElement::font() {
    return ensureTextLayout().font();
}

void UIElement::setFont(const std::shared_ptr<MVFont>& font) {
    TextLayout& layout = ensureTextLayout();
    if (layout.font() == font)
        return;
    invalidateDrawing();
    layout.setFont(font);
    invalidateLayout();
}

void UIElement::setTextAlign(std::string_view name) {
    int alignment = -1;
    if (name == "left")
        alignment = 0;
    else if (name == "right")
        alignment = 1;
    else if (name == "center")
        alignment = 2;
    else if (name == "justify")
        alignment = 3;
    if (alignment >= 0)
        textLayout().setHorizontalAlignment(alignment);
    m_textAlignSet = true;
}

void UIElement::setElisionMode(std::string_view name) {
    int mode = -1;
    if (name == "none")
        mode = 0;
    else if (name == "end")
        mode = 1;
    else if (name == "middle")
        mode = 2;
    if (mode >= 0)
        textLayout().setElisionMode(mode);
}

void UIElement::connectElision() {
    if (m_elisionConnection || !m_textLayout)
        return;
    m_textLayout->setNotifyElision(true);
    UIElement* self = this;
    m_elisionConnection = m_textLayout->elisionChanged.connect([self](bool elided) {
        if (!self->m_elisionTooltip)
            return;
        if (elided) {
            Tooltip& record = self->tooltip();
            record.automatic = true;
            record.automaticActive = true;
        } else if (self->m_tooltip && self->m_tooltip->automatic) {
            self->m_tooltip->automaticActive = false;
        }
    });
}

// --- Plain and localised text
// ----------------------------------------------------------------------------------

void UIElement::setText(const UString& text) {
    if (!m_textLayout && text.isEmpty())
        return;
    if (m_localizedText && !m_localizedText->key().empty())
        m_localizedText->setKey(std::string());
    TextLayout& layout = ensureTextLayout();
    if (!(layout.text() == text)) {
        invalidateDrawing();
        layout.setTextCopy(text);
        if (m_widthMode == SizeText || m_heightMode == SizeText ||
            (m_heightMode == SizeAuto && m_children.empty() && !layout.text().isEmpty()))
            requestLayout(true, false);
    }
    connectElision();
}

void UIElement::setTextLoc(const std::string& key) {
    MVLocalization& localization = MVLocalization::instance();
    if (localization.hasKey(key))
        setTextLocKey(key);
    else if (localization.isLoaded())
        setText(UString::fromUtf8(key));
    else if (startsWithDesktop(key))
        setTextLocKey(key);
    else
        setText(UString::fromUtf8(key));
}

void UIElement::setTextLocKey(const std::string& key) {
    if (m_textLayout || !key.empty())
        localizedText().setKey(key);
}

void UIElement::setTextMessage(const l10n::FormatString& message) {
    localizedText().setMessage(message);
}

void UIElement::setTextArgument(std::size_t index, const std::string& value) {
    localizedText().setArgument(index, value);
}

void UIElement::setTextNamedArgument(const std::string& name, const std::string& value) {
    localizedText().setNamedArgument(name, value);
}

void UIElement::setTextParameter(const std::string& text) {
    localizedText().setParameter(text);
}

std::string UIElement::text() {
    static const std::string empty;
    return m_textLayout ? m_textLayout->text().toUtf8() : empty;
}

std::string UIElement::textLocKey() {
    return m_localizedText ? m_localizedText->key() : std::string();
}

UIElement::LocalizedText& UIElement::localizedText() {
    if (!m_localizedText)
        m_localizedText = std::make_unique<LocalizedText>(this);
    return *m_localizedText;
}

UString UIElement::selectedText() {
    return UString();
}

Color UIElement::textSelectionColor() {
    return Color{0, 0, 0, 0};
}

void UIElement::LocalizedText::subscribe() {
    LocalizedText* self = this;
    m_subscription = MVLocalization::instance().changed.connect([self] {
        self->m_message = MVLocalization::instance().findMessage(self->m_key);
        self->applyText();
    });
}

void UIElement::LocalizedText::setKey(const std::string& key) {
    if (key == m_key)
        return;
    if (!key.empty()) {
        if (m_key.empty())
            subscribe();
        m_message = MVLocalization::instance().findMessage(key);
    } else {
        m_subscription.reset();
        m_message = l10n::FormatString();
    }
    m_key = key;
    m_context.clearArguments();
    m_direct = false;
    applyText();
}

void UIElement::LocalizedText::setMessage(const l10n::FormatString& message) {
    m_key.clear();
    m_subscription.reset();
    m_context.clearArguments();
    m_message = message;
    m_direct = true;
    applyText();
}

void UIElement::LocalizedText::setArgument(std::size_t index, const std::string& value) {
    m_context.setArgument(index, ModelValue(value));
    if (shouldApply())
        applyText();
}

void UIElement::LocalizedText::setNamedArgument(const std::string& name, const std::string& value) {
    m_context.setArgument(name, ModelValue(value));
    if (shouldApply())
        applyText();
}

// The format context's second text parameter is its currency code.
void UIElement::LocalizedText::setParameter(const std::string& text) {
    m_context.setCurrency(text);
    if (shouldApply())
        applyText();
}

void UIElement::LocalizedText::applyText() {
    UIElement& owner = *m_owner;
    if (owner.m_textLayout)
        owner.connectElision();
    TextLayout& layout = owner.textLayout();
    const std::string formatted = m_message ? m_message.format(m_context) : std::string();
    layout.setText(UString::fromUtf8(formatted));
    if (owner.m_heightMode == SizeText || owner.m_widthMode == SizeText ||
        (owner.m_heightMode == SizeAuto && owner.m_children.empty()))
        owner.requestLayout(true, false);
}

std::unique_ptr<UIElement::LocalizedText> UIElement::LocalizedText::cloneFor(UIElement* owner) const {
    auto copy = std::make_unique<LocalizedText>(owner);
    copy->m_key = m_key;
    copy->m_message = m_message;
    copy->m_context = m_context;
    copy->m_direct = m_direct;
    if (!m_key.empty())
        copy->subscribe();
    return copy;
}

// --- Model binding
// ---------------------------------------------------------------------------------------------

UIElement::AppModelBinding::AppModelBinding(UIElement* owner)
    : m_owner(owner)
    , m_model(*this) {}

UIElement::AppModelBinding::~AppModelBinding() = default;

ModelIndex UIElement::AppModelBinding::DefaultRolesModel::make(const ModelIndex& source) {
    m_binding.m_scratch.push_back(source);
    return createIndex(0, 0, m_binding.m_scratch.size() - 1);
}

ModelIndex UIElement::AppModelBinding::DefaultRolesModel::index(int row, int column,
                                                                const ModelIndex&) const {
    if (row != 0 || column != 0)
        return ModelIndex();
    return createIndex(0, 0, 0);
}

ModelIndex UIElement::AppModelBinding::DefaultRolesModel::sibling(int row, int column,
                                                                  const ModelIndex& index) const {
    if (index.internalId() >= m_binding.m_scratch.size())
        return ModelIndex();
    const ModelIndex source = m_binding.m_scratch[index.internalId()].sibling(row, column);
    return const_cast<DefaultRolesModel*>(this)->make(source);
}

ModelValue UIElement::AppModelBinding::DefaultRolesModel::data(const ModelIndex& index,
                                                               std::string_view role) const {
    if (!index.isValid())
        return ModelValue();
    if (index.internalId() < m_binding.m_scratch.size()) {
        const ModelIndex& source = m_binding.m_scratch[index.internalId()];
        if (source.isValid()) {
            ModelValue value = source.data(role);
            if (!value.isEmpty())
                return value;
        }
    }
    const auto it = m_binding.m_values.find(std::string(role));
    return it == m_binding.m_values.end() ? ModelValue() : it->second;
}

void UIElement::AppModelBinding::setBinding(const std::string& attribute,
                                            std::shared_ptr<const IMarkupValue> value) {
    if (m_bound.isValid() && value)
        m_owner->setAttribute(attribute, value->evaluate(m_bound));
    m_bindings[attribute] = std::move(value);
}

void UIElement::AppModelBinding::removeBinding(std::string_view attribute) {
    m_bindings.erase(std::string(attribute));
}

bool UIElement::AppModelBinding::hasBinding(std::string_view attribute) const {
    return m_bindings.count(std::string(attribute)) != 0;
}

void UIElement::AppModelBinding::setValue(const std::string& role, ModelValue value) {
    m_values[role] = std::move(value);
    apply(m_bound);
}

void UIElement::AppModelBinding::unsubscribe() {
    m_connection.reset();
}

void UIElement::AppModelBinding::bind(const ModelIndex& index, bool subscribe) {
    if (m_bound.isValid() && !(m_bound == index))
        unsubscribe();
    if (!index.isValid())
        return;
    if (subscribe) {
        m_bound = index;
        AppModelBinding* self = this;
        if (auto* model = const_cast<ModelBase*>(index.model()))
            m_connection =
                model->dataChanged.connect([self](const ModelIndex& topLeft, const ModelIndex& bottomRight) {
                    self->dataChanged(topLeft, bottomRight);
                });
    }
    apply(index);
}

void UIElement::AppModelBinding::dataChanged(const ModelIndex& topLeft, const ModelIndex& bottomRight) {
    if (!m_bound.isValid()) {
        unsubscribe();
        return;
    }
    if (m_bound.row() >= topLeft.row() && m_bound.row() <= bottomRight.row() &&
        m_bound.column() >= topLeft.column() && m_bound.column() <= bottomRight.column())
        apply(m_bound);
}

void UIElement::AppModelBinding::apply(const ModelIndex& index) {
    const ModelIndex own = m_model.make(index);
    auto& queue = bindingQueue();
    const std::size_t base = queue.size();
    queue.push_front(m_owner);
    while (queue.size() > base) {
        UIElement* element = queue.front();
        queue.pop_front();
        for (UIElement* child : element->m_children)
            queue.push_front(child);
        if (AppModelBinding* binding = element->m_binding.get()) {
            const auto bindings = binding->m_bindings;
            for (const auto& [attribute, value] : bindings) {
                if (value)
                    element->setAttribute(attribute, value->evaluate(own));
            }
        }
    }
    m_scratch.clear();
}

void UIElement::setBoundValue(const std::string& name, std::shared_ptr<const IMarkupValue> value) {
    if (!m_binding)
        m_binding = std::make_unique<AppModelBinding>(this);
    m_binding->setBinding(name, std::move(value));
}

void UIElement::bindModel(const ModelIndex& index, bool subscribe) {
    if (!m_binding && !subscribe && !subtreeHasBinding(this))
        return;
    if (!m_binding)
        m_binding = std::make_unique<AppModelBinding>(this);
    m_binding->bind(index, subscribe);
}

void UIElement::unbindModel() {
    if (m_binding)
        m_binding->unsubscribe();
}

void UIElement::setBindingValue(const std::string& name, const std::string& value) {
    if (!m_binding && !subtreeHasBinding(this))
        return;
    if (!m_binding)
        m_binding = std::make_unique<AppModelBinding>(this);
    m_binding->setValue(name, ModelValue(value));
}

void UIElement::applyBindings(const ModelIndex& index) {
    if (!m_binding)
        m_binding = std::make_unique<AppModelBinding>(this);
    m_binding->apply(index);
}

} // namespace F2
