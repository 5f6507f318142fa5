#pragma once

#include "engine/ui/markup/VUIParser.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace F2 {

class UIControl;
class UIElement;
class UILayout;

// The door through which markup becomes elements: builds layouts into parents, keeps the tag registry,
// applies attribute texts, bundles and template header styles. One process-wide instance, created on first
// use (usually by the first tag registration) and never destroyed. Main thread only.
class UIBuilder {
public:
    static constexpr const char* bundlesPath = "layout_styles.vui";

    static UIBuilder* instance();
    virtual ~UIBuilder();

    // Fills the parent from the layout (by its kind) and then binds the layout's names in the parent.
    void build(UIElement* parent, UILayout& layout);
    void buildTemplate(UIElement* parent, UILayout& layout, const std::string& name);
    bool hasTemplate(const std::string& name);
    // When the control's template name is known: applies the template's root style to the control, builds
    // the template into it and binds the layout's names. False, with nothing built, otherwise.
    bool buildControlTemplate(UIControl& control, UILayout& layout);
    // "applyTemplateRootStyle root == nullptr" for a null root.
    bool applyTemplateRootStyle(const std::string& name, UIElement* root);
    bool applyAttributeText(UIElement* element, std::string_view text);
    // The first registration of a tag wins.
    static void registerElement(const std::string& tag, std::function<UIElement*()> creator);
    static void registerElementFactory(const std::string& tag, VUIParser::ControlFactory factory);
    // A control made by the factory gets its parts built by the layout reader before its markup children.
    // A null factory registers a tag that makes nothing.
    static void registerElementFactory(const std::string& tag, UIControl* (*factory)());
    // Registers every block of the attribute-bundle file's text.
    void loadAttributeBundles(const std::string& text);
    // Reads "layout_styles.vui" from the resource pack when it has one; false when it has none.
    bool loadAttributeBundlesFile();

    VUIParser& parser() { return m_parser; }

private:
    UIBuilder();
    VUIParser m_parser;
};

} // namespace F2
