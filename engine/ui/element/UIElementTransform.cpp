// The drawing transform of an element (position, scale, rotations and perspective), pixel snapping, and the
// mappings between an element's coordinates and the window.
#include "engine/base/Logger.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/widgets/UIBoxShadow.h"

#include <algorithm>
#include <cmath>

namespace F2 {

namespace {

using Matrix4 = renderer::Matrix4;
using PointF = renderer::canvas::PointF;
using RectF = renderer::canvas::RectF;

constexpr float kDegrees = 0.017453292f;

void scaleMatrix(Matrix4& m, float sx, float sy) {
    for (int row = 0; row < 4; ++row) {
        m.m[row] *= sx;
        m.m[4 + row] *= sy;
    }
}

void scaleTransform(renderer::canvas::Transform& t, float sx, float sy) {
    if (t.full) {
        t.m[0] *= sx;
        t.m[3] *= sx;
        t.m[1] *= sy;
        t.m[4] *= sy;
    } else {
        t.m[2] *= sx;
        t.m[3] *= sy;
    }
}

// The 2-D transform as a 4 x 4 matrix followed by the scale s.
Matrix4 fromTransform(const renderer::canvas::Transform& t, float s) {
    Matrix4 m;
    if (t.full) {
        m.m[0] = t.m[0] * s;
        m.m[1] = t.m[3] * s;
        m.m[4] = t.m[1] * s;
        m.m[5] = t.m[4] * s;
        m.m[12] = t.m[2] * s;
        m.m[13] = t.m[5] * s;
    } else {
        m.m[0] = t.m[2] * s;
        m.m[5] = t.m[3] * s;
        m.m[12] = t.m[0] * s;
        m.m[13] = t.m[1] * s;
    }
    return m;
}

// Pixels of a w x h target to clip space, seen through the renderer's 3-D camera: points in the plane z = 0
// land where an orthographic projection puts them; others get perspective.
Matrix4 perspectiveFor(float w, float h) {
    MVRenderer* renderer = MVRenderer::instance();
    Matrix4 toWorld;
    toWorld.m[0] = 2.0f / w;
    toWorld.m[5] = -2.0f / h;
    toWorld.m[10] = 2.0f / h;
    toWorld.m[12] = -1.0f;
    toWorld.m[13] = 1.0f;
    return Matrix4::multiply(renderer->projection3d(), Matrix4::multiply(renderer->view(), toWorld));
}

bool fullScreen(const UIElement* element, bool horizontal) {
    for (const UIElement* e = element; e; e = e->parent()) {
        const SizeMode mode = horizontal ? e->widthMode() : e->heightMode();
        if (mode == SizeFullscreen)
            return true;
        if (mode != SizeFill)
            return false;
    }
    return false;
}

float screenScale() {
    return MVScreen::instance()->m_scale;
}

} // namespace

void UIElement::applyDrawingTransform(renderer::Canvas& canvas, float x, float y) {
    MVRenderer* renderer = MVRenderer::instance();
    const UIElement* parent = m_parent;
    if (parent) {
        m_viewportWidth = parent->m_viewportWidth;
        m_viewportHeight = parent->m_viewportHeight;
    } else {
        const auto [tw, th] = canvas.targetSize();
        const float scale = canvas.currentScale();
        m_viewportWidth = tw;
        m_viewportHeight = th;
        (void)scale;
    }
    const bool unscaled = std::fabs(m_scaleX - 1.0f) <= kEpsilon && std::fabs(m_scaleY - 1.0f) <= kEpsilon;
    // Hit testing reads the stored matrices only in and under rotated elements (elsewhere it maps through the
    // positions), so only those keep them up to date.
    m_in3D = parent && (parent->m_rotated || parent->m_in3D);

    if (!m_rotated) {
        canvas.currentTransform().translate(x, y);
        renderer->translate(x, y, 0.0f);
        if (!unscaled) {
            scaleTransform(canvas.currentTransform(), m_scaleX, m_scaleY);
            scaleMatrix(renderer->modelView(), m_scaleX, m_scaleY);
        }
        if (m_in3D) {
            m_viewMatrix = parent->m_viewMatrix;
            m_viewMatrix.translate(parent->m_scrollOffsetX, parent->m_scrollOffsetY, 0.0f);
            m_viewMatrix.translate(x, y, 0.0f);
            if (!unscaled)
                scaleMatrix(m_viewMatrix, m_scaleX, m_scaleY);
            m_projectionMatrix = parent->m_projectionMatrix;
        }
        m_transformComputed = true;
        return;
    }

    // The view of a rotated element starts from where its parent's content lies on the screen.
    Matrix4 view;
    if (m_in3D) {
        view = parent->m_viewMatrix;
        view.translate(parent->m_scrollOffsetX, parent->m_scrollOffsetY, 0.0f);
    } else {
        static std::vector<UIElement*> chain;
        chain.clear();
        for (UIElement* a = m_parent; a; a = a->m_parent)
            chain.push_back(a);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            view.translate((*it)->m_x, (*it)->m_y, 0.0f);
            scaleMatrix(view, (*it)->m_scaleX, (*it)->m_scaleY);
            view.translate((*it)->m_scrollOffsetX, (*it)->m_scrollOffsetY, 0.0f);
        }
        chain.clear();
    }
    float cx, cy;
    if (m_pivotSaved) {
        cx = m_savedPivotX;
        cy = m_savedPivotY;
    } else {
        const auto size = m_snapToPixels ? snappedSize() : getSize();
        cx = size.first * 0.5f;
        cy = size.second * 0.5f;
    }
    scaleCentre(cx, cy);
    Matrix4 rotation;
    scaleMatrix(rotation, m_scaleX, m_scaleY);
    rotation.translate(cx, cy, 0.0f);
    rotation.rotate(m_angleY * kDegrees, 0.0f, 1.0f, 0.0f);
    rotation.rotate(m_angleX * kDegrees, 1.0f, 0.0f, 0.0f);
    rotation.rotate(m_angle * kDegrees, 0.0f, 0.0f, 1.0f);
    rotation.translate(-cx, -cy, 0.0f);

    canvas.currentTransform().translate(x, y);
    renderer->translate(x, y, 0.0f);
    renderer->modelView() = Matrix4::multiply(renderer->modelView(), rotation);
    const float s = canvas.currentScale();
    const auto [tw, th] = canvas.targetSize();
    const Matrix4 first = Matrix4::multiply(fromTransform(canvas.currentTransform(), s), rotation);
    const Matrix4 second = perspectiveFor(tw, th);
    RectF plane;
    if (m_clipChildren) {
        const auto size = m_snapToPixels ? snappedSize() : getSize();
        plane = {0.0f, 0.0f, size.first, size.second};
    } else {
        plane = subtreeBounds({-m_x.value(), -m_y.value()}, {1.0f, 1.0f});
    }
    canvas.begin3DPlane(plane);
    canvas.set3DMatrices(first.m, second.m);

    view.translate(x, y, 0.0f);
    m_viewMatrix = Matrix4::multiply(view, rotation);
    if (!m_in3D) {
        // Perspective about the viewport, whose pixels are logical units / screen scale.
        Matrix4 toPixels;
        toPixels.m[0] = 1.0f / screenScale();
        toPixels.m[5] = 1.0f / screenScale();
        m_projectionMatrix = Matrix4::multiply(perspectiveFor(m_viewportWidth, m_viewportHeight), toPixels);
    } else {
        m_projectionMatrix = parent->m_projectionMatrix;
    }
    m_transformComputed = true;
}

std::pair<float, float> UIElement::snappedSize() {
    const float s = screenScale();
    const auto [width, height] = getSize();
    auto snap = [s](float size, bool full) {
        const float d = size / s;
        if (d > 0.0f && d < 1.0f)
            return s;
        return s * (full ? std::ceil(d) : std::round(d));
    };
    return {snap(width, fullScreen(this, true)), snap(height, fullScreen(this, false))};
}

void UIElement::scaleCentre(float& centreX, float& centreY) {
    if (m_angle.value() != 0.0f)
        return;
    if (!isAnimationPositioned() && (m_verticalAlignment == AlignTop || m_verticalAlignment == AlignBottom))
        centreY = 0.0f;
    if (!m_parent)
        return;
    if (m_scaleCenterOverrideX != 0)
        getLogger().error("ScaleCenterOverrideX case not implemented {}", m_scaleCenterOverrideX);
    else if (m_parent->m_contentAlign == ContentFloatLeft ||
             m_parent->m_contentAlign == ContentStackHorizontal)
        centreX = 0.0f;
    if (m_scaleCenterOverrideY == 0) {
        if (m_parent->m_contentAlign == ContentStackVertical)
            centreY = 0.0f;
    } else if (m_scaleCenterOverrideY == 1) {
        centreY = 0.0f;
    } else {
        getLogger().error("scaleCenterOverrideY case not implemented {}", m_scaleCenterOverrideY);
    }
}

// Global points are in logical units, the drawing units of the canvas; the screen scale converts them to
// window pixels and back at the edges (pointer input, the canvas).
PointF UIElement::mapToGlobal(PointF local) {
    PointF q{getX() + m_scaleX * local.x, getY() + m_scaleY * local.y};
    for (UIElement* a = container(); a; a = a->container()) {
        q.x = (q.x + a->m_scrollOffsetX) * a->m_scaleX + a->getX();
        q.y = (q.y + a->m_scrollOffsetY) * a->m_scaleY + a->getY();
    }
    return q;
}

PointF UIElement::mapFromGlobal(PointF global) {
    static std::vector<UIElement*> chain;
    chain.clear();
    for (UIElement* e = this; e; e = e->container())
        chain.push_back(e);
    PointF p = global;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        UIElement* e = *it;
        p.x = (p.x - e->getX()) / e->m_scaleX;
        p.y = (p.y - e->getY()) / e->m_scaleY;
        if (e != this) {
            p.x -= e->m_scrollOffsetX;
            p.y -= e->m_scrollOffsetY;
        }
    }
    chain.clear();
    return p;
}

RectF UIElement::getGlobalRect(bool clip) {
    const auto [x, y] = getPosition();
    const auto [w, h] = getSize();
    return mapRectToAncestor(nullptr, {x, y, x + w * m_scaleX, y + h * m_scaleY}, clip);
}

RectF UIElement::mapRectToAncestor(UIElement* ancestor, RectF rect, bool clip) {
    for (UIElement* a = container(); a && a != ancestor; a = a->container()) {
        if (clip && a->m_clipChildren) {
            const RectF visible{-a->m_scrollOffsetX, -a->m_scrollOffsetY, a->getWidth() - a->m_scrollOffsetX,
                                a->getHeight() - a->m_scrollOffsetY};
            rect = rect.intersected(visible);
        }
        if (rect.isEmpty())
            return rect;
        const auto [ax, ay] = a->getPosition();
        rect = {(rect.left + a->m_scrollOffsetX) * a->m_scaleX + ax,
                (rect.top + a->m_scrollOffsetY) * a->m_scaleY + ay,
                (rect.right + a->m_scrollOffsetX) * a->m_scaleX + ax,
                (rect.bottom + a->m_scrollOffsetY) * a->m_scaleY + ay};
    }
    return rect;
}

RectF UIElement::subtreeBounds(PointF origin, PointF scale) {
    const auto [w, h] = getSize();
    RectF own{origin.x + scale.x * m_x, origin.y + scale.y * m_y, origin.x + scale.x * (m_x + w),
              origin.y + scale.y * (m_y + h)};
    if (m_boxShadow && m_boxShadow->valid() && !m_boxShadow->inset()) {
        const float radius = std::max(0.0f, std::ceil(m_boxShadow->blur() - 0.5f));
        const float margin = radius * 3.0f + 1.0f;
        const float left = m_boxShadow->hOffset() - m_boxShadow->spread() - margin;
        const float top = m_boxShadow->vOffset() - m_boxShadow->spread() - margin;
        const float right = w + m_boxShadow->hOffset() + m_boxShadow->spread() + margin;
        const float bottom = h + m_boxShadow->vOffset() + m_boxShadow->spread() + margin;
        own = {origin.x + scale.x * (m_x + left), origin.y + scale.y * (m_y + top),
               origin.x + scale.x * (m_x + right), origin.y + scale.y * (m_y + bottom)};
    }
    if (m_clipChildren || (m_widthMode == SizeFullscreen && m_heightMode == SizeFullscreen))
        return own;
    const PointF childOrigin{origin.x + scale.x * m_x, origin.y + scale.y * m_y};
    const PointF childScale{scale.x * m_scaleX, scale.y * m_scaleY};
    for (UIElement* child : m_children)
        own = own.united(child->subtreeBounds(childOrigin, childScale));
    return own;
}

RectF UIElement::layerBounds() {
    RectF bounds;
    struct Walk {
        static void visit(UIElement* e, float ox, float oy, RectF& out) {
            for (UIElement* child : e->m_children) {
                if (!child->m_visible || child->m_alpha <= 0.0f)
                    continue;
                const auto [x, y] = child->getPosition();
                const auto [w, h] = child->getSize();
                out = out.united({ox + x, oy + y, ox + x + w, oy + y + h});
                visit(child, ox + x, oy + y, out);
            }
        }
    };
    Walk::visit(this, 0.0f, 0.0f, bounds);
    return bounds;
}

std::pair<float, float> UIElement::accumulatedScale() const {
    float sx = 1.0f, sy = 1.0f;
    for (const UIElement* e = this; e; e = e->m_parent) {
        sx *= e->m_scaleX;
        sy *= e->m_scaleY;
    }
    return {sx, sy};
}

std::pair<float, float> UIElement::scaledExtent() {
    if (m_layoutDirty)
        updateLayout();
    const auto [sx, sy] = accumulatedScale();
    float width = sx * m_width, height = sy * m_height;
    if (m_clipChildren)
        return {width, height};
    for (UIElement* child : m_children) {
        const auto [cw, ch] = child->scaledExtent();
        const auto [x, y] = child->getPosition();
        width = std::max(width, (x + child->m_marginLeft + child->m_marginRight) * sx * child->m_scaleX + cw);
        height =
            std::max(height, (y + child->m_marginTop + child->m_marginBottom) * sy * child->m_scaleY + ch);
    }
    return {width, height};
}

void UIElement::fitToScreen(RectF& rect) {
    const float sw = MVScreen::instance()->width();
    const float sh = MVScreen::instance()->height();
    const float excessX = rect.width() - sw;
    if (excessX > 0.0f) {
        if (rect.left < 0.0f)
            rect.left += excessX;
        else
            rect.right -= excessX;
    }
    const float excessY = rect.height() - sh;
    if (excessY > 0.0f) {
        if (rect.top < 0.0f)
            rect.top += excessY;
        else
            rect.bottom -= excessY;
    }
}

} // namespace F2
