#pragma once

#include "engine/renderer/canvas/PointF.h"
#include "engine/renderer/canvas/RectF.h"
#include "engine/ui/widgets/Vec2.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace F2 {

class UIElement;
class UString;

// Hints: small frames with a pointer arrow shown beside a point or an element (side right 0, above 2, left
// 4, below 7), on the side where they fit, kept inside their bounds; they fade in, stay for their lifetime
// and fade out, recorded under an id until their element is destroyed. They live in one layer, the element
// with the style class "pHints" under the hint root (the main view's element tree). A hint's frame comes
// from a frame template ("hint_frame", "hint_frame_240", "hint_frame_300", "hint_frame_error") holding the
// part "content", into which the caller's content goes, and an element of class "__meta" with the arrows
// of classes "top", "bottom", "left" and "right". Main thread only.
using HintId = std::uint32_t;

// The element whose tree the hint layer is added to; hints are not shown without one.
void setHintRoot(UIElement* root);
UIElement* hintRoot();

// Builds markup for hints: a frame template (isTemplate) or a layout file under the parent, handing the
// element named partName to part; false when the source is not known. The builder layer installs it;
// without one, hints get a plain frame made in code with a "content" part and no arrows.
using HintMarkupBuilder = bool (*)(UIElement* parent, const std::string& source, bool isTemplate,
                                   const char* partName, UIElement*& part);
void setHintMarkupBuilder(HintMarkupBuilder builder);

// The content element (handed over to the hint) beside the point, in the frame named by the style's first
// comma-separated part. Coordinates are window coordinates; bounds whose right and bottom are both
// infinite become the hint root's size. The lifetime is in nanoseconds; a negative fade means 200 ms.
HintId showHint(UIElement* content, renderer::canvas::PointF point, int side, std::int64_t lifetimeNs,
                renderer::canvas::RectF bounds, renderer::canvas::RectF anchor, const std::string& style,
                double fadeMs);
// The anchor is the element's window position and scaled size; the point its centre.
HintId showHintForElement(UIElement* content, UIElement* element, int side, std::int64_t lifetimeNs,
                          renderer::canvas::RectF bounds, const std::string& style, double fadeMs);
// The content is the text in the layout named by the style's second part ("layout_simple_hint" when
// none), whose part "text" gets it.
HintId showTextHint(const UString& text, renderer::canvas::PointF point, int side, std::int64_t lifetimeNs,
                    renderer::canvas::RectF bounds, renderer::canvas::RectF anchor, const std::string& style,
                    double fadeMs);
// Within the whole screen, beside the element's window rectangle. 0 when no hint could be shown.
HintId showTextHintForElement(const UString& text, UIElement* element, int side, std::int64_t lifetimeNs,
                              const std::string& style, double fadeMs);
// A text hint in the red frame "hint_frame_error" whose labels turn white (class "contentText").
HintId showErrorHint(const UString& text, UIElement* element, int side, std::int64_t lifetimeNs,
                     double fadeMs);
// Fades the hint out (deleted when the fade ends), or with destroy deletes it at once; a hint not shown yet
// is deleted at once. An unknown id does nothing.
void hideHint(HintId id, bool destroy = true);
void hideHintElement(UIElement* hint, bool destroy);
// The current tooltip, then every shown hint.
void hideAllHints(bool destroy);
// Called once when the hint's element goes; an unknown id does nothing.
void setHintClosedCallback(HintId id, std::function<void()> callback);
// The hint element of an id, or null.
UIElement* shownHint(HintId id);

namespace UIHint {

// What a placement predicate says of the size just tried against the best so far.
enum PredicateResult : std::int32_t { Better = 0, Worse = 1, Stop = 2 };
using Predicate = std::function<PredicateResult(vec2f best, vec2f tried)>;
// Marker class of the content to the predicate that chooses among the sides that fit; consulted in name
// order. Holds "__aspecthorizontal": the side on which the content is widest for its height.
std::map<std::string, Predicate>& predicates();

// Where calculate put the hint: the side (0 right, 2 above, 4 left, 7 below), the hint's position and its
// arrow's position in the hint.
struct Placement {
    int side = 0;
    renderer::canvas::PointF position;
    renderer::canvas::PointF arrow;
};

// Chooses the side for the hint (its "content" part limited to what each side offers), places the hint
// and the side's arrow, and keeps the hint inside the bounds, the arrow still pointing at the point.
Placement calculate(UIElement* hint, UIElement* content, int side, renderer::canvas::RectF bounds,
                    renderer::canvas::RectF anchor, renderer::canvas::PointF point);

} // namespace UIHint

} // namespace F2
