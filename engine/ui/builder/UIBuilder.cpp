#include "engine/ui/builder/UIBuilder.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/io/MVDataSource.h"
#include "engine/io/ResourceManager.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/markup/AttributeBundles.h"
#include "engine/ui/markup/TemplateStore.h"
#include "engine/ui/widgets/Hints.h"
#include "engine/ui/widgets/UIControl.h"

namespace F2 {

UIBuilder* UIBuilder::instance() {
    static UIBuilder* builder = [] {
        auto* created = new UIBuilder();
        created->m_parser.registerElement("panel", [] { return new UIElement(); });
        UIElement::StyleHooks& hooks = UIElement::styleHooks();
        hooks.applyAttributeList = [created](UIElement* element, std::string_view text) {
            return created->applyAttributeText(element, text);
        };
        hooks.applyBundle = [created](std::string_view name, UIElement* element, std::string_view value) {
            return created->m_parser.applyBundle(element, name, value);
        };
        return created;
    }();
    return builder;
}

UIBuilder::UIBuilder() {
    setHintMarkupBuilder([](UIElement* parent, const std::string& source, bool isTemplate,
                            const char* partName, UIElement*& part) {
        UIBuilder* builder = instance();
        UILayout layout;
        layout.bind(partName, part);
        if (isTemplate) {
            if (!builder->hasTemplate(source))
                return false;
            builder->applyTemplateRootStyle(source, parent);
            builder->buildTemplate(parent, layout, source);
            return true;
        }
        if (!builder->m_parser.buildFromFile(parent, source))
            return false;
        layout.bindElements(parent);
        return true;
    });
    UIControl::setTemplatePartBuilder([](UIControl& control, const char* partName, UIElement*& part) {
        UILayout layout;
        layout.bind(partName, part);
        return instance()->buildControlTemplate(control, layout);
    });
}

bool UIBuilder::buildControlTemplate(UIControl& control, UILayout& layout) {
    const std::string name = control.templateName();
    if (name.empty() || !hasTemplate(name))
        return false;
    applyTemplateRootStyle(name, &control);
    buildTemplate(&control, layout, name);
    return true;
}
UIBuilder::~UIBuilder() = default;

void UIBuilder::build(UIElement* parent, UILayout& layout) {
    switch (layout.kind()) {
    case UILayout::InlineText:
        m_parser.buildFromText(parent, layout.source());
        break;
    case UILayout::TemplateName:
        m_parser.buildFromTemplate(parent, layout.source(), false);
        break;
    case UILayout::FilePath:
        m_parser.buildFromFile(parent, layout.source());
        break;
    default:
        return;
    }
    layout.bindElements(parent);
}

void UIBuilder::buildTemplate(UIElement* parent, UILayout& layout, const std::string& name) {
    layout.setTemplate(name);
    build(parent, layout);
}

bool UIBuilder::hasTemplate(const std::string& name) {
    return m_parser.templateStore().findTemplate(name) != nullptr;
}

bool UIBuilder::applyTemplateRootStyle(const std::string& name, UIElement* root) {
    if (!root) {
        getLogger().error("applyTemplateRootStyle root == nullptr");
        return false;
    }
    return m_parser.applyTemplateRootStyle(root, name);
}

bool UIBuilder::applyAttributeText(UIElement* element, std::string_view text) {
    return m_parser.applyAttributeText(element, text);
}

void UIBuilder::registerElement(const std::string& tag, std::function<UIElement*()> creator) {
    instance()->m_parser.registerElement(tag, std::move(creator));
}

void UIBuilder::registerElementFactory(const std::string& tag, VUIParser::ControlFactory factory) {
    instance()->m_parser.registerElementFactory(tag, std::move(factory));
}

void UIBuilder::registerElementFactory(const std::string& tag, UIControl* (*factory)()) {
    VUIParser::ControlFactory wrapped;
    if (factory)
        wrapped.create = [factory]() -> UIElement* { return factory(); };
    wrapped.buildParts = [](UIElement* element) {
        if (auto* control = dynamic_cast<UIControl*>(element))
            control->buildParts();
    };
    instance()->m_parser.registerElementFactory(tag, std::move(wrapped));
}

void UIBuilder::loadAttributeBundles(const std::string& text) {
    for (const AttributeBundleBlock& block : readAttributeBundleBlocks(text))
        m_parser.registerAttributeBundle(block.name, block.body);
}

bool UIBuilder::loadAttributeBundlesFile() {
    ResourceManager* resources = AppContext::resources();
    std::shared_ptr<MVDataSource> source = resources ? resources->open(bundlesPath) : nullptr;
    if (!source)
        return false;
    loadAttributeBundles(source->readAll());
    return true;
}

} // namespace F2
