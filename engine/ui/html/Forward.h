#pragma once

// Declarations of the HTML engine's classes, so that its headers include little.

#include <string>
#include <unordered_map>

namespace F2::html {

class BlockBase;
class BlockRect;
class Border;
class Color;
class ContentMedia;
class CssSelector;
class Cursor;
class Dimensions;
class Event;
class Events;
class FontSettings;
class InlineSpace;
class Layout;
class Line;
class LineSettings;
class ListSettings;
class Parser;
class Placeholder;
class SelectionRect;
class StyleBorder;
class StyleClass;
class StyleEdge;
class StyleRect;
class TagBase;
class TagMedia;
class TagText;
class TextAlign;
class TextBlock;
class VerticalAlign;
class Word;
class WordSettings;
struct ContentItem;
struct LayoutParams;
struct LineItem;
struct TagFilter;

// Property name to value text: the declarations of a style attribute, a class of the class table, or the
// built-in defaults of a tag type.
using PropertyMap = std::unordered_map<std::string, std::string>;

} // namespace F2::html
