#include "engine/renderer/canvas/CommandsList.h"

#include "engine/renderer/canvas/Arena.h"

#include <algorithm>

namespace F2::renderer::canvas {

void CommandsList::insertAfter(CanvasCommand* after, CanvasCommand* command) {
    if (!command)
        return;
    if (!head) {
        command->prev = command->next = nullptr;
        head = tail = command;
        return;
    }
    if (!after) {
        command->prev = nullptr;
        command->next = head;
        head->prev = command;
        head = command;
        return;
    }
    command->prev = after;
    command->next = after->next;
    if (after->next)
        after->next->prev = command;
    after->next = command;
    if (tail == after)
        tail = command;
}

void CommandsList::execute(BatchRenderer& renderer) {
    for (CanvasCommand* c = head; c; c = c->next)
        c->execute(renderer);
}

CanvasCommand* CommandsList::clone(Canvas& canvas, Arena& arena, const RectF& rect) const {
    auto* copy = arena.make<CommandsList>();
    if (!copy)
        return nullptr;
    for (const CanvasCommand* c = head; c; c = c->next) {
        if (CanvasCommand* cloned = c->clone(canvas, arena, rect))
            copy->append(cloned);
    }
    return copy;
}

void ChainableCommand::append(ChainableCommand* command) {
    if (!command)
        return;
    if (bounds.isEmpty())
        bounds = command->bounds;
    else if (!command->bounds.isEmpty())
        bounds = {std::min(bounds.left, command->bounds.left), std::min(bounds.top, command->bounds.top),
                  std::max(bounds.right, command->bounds.right),
                  std::max(bounds.bottom, command->bounds.bottom)};
    // A command of several pieces brings them along: its own chain goes on behind it.
    ChainableCommand* last = command->chainLast ? command->chainLast : command;
    if (!command->chainLast)
        command->chainFirst = nullptr;
    command->chainLast = nullptr;
    if (chainLast)
        chainLast->chainFirst = command;
    else
        chainFirst = command;
    chainLast = last;
}

CanvasCommand* ChainableCommand::clone(Canvas& canvas, Arena& arena, const RectF& rect) const {
    ChainableCommand* head = cloneOne(canvas, arena, rect);
    if (!head)
        return nullptr;
    for (const ChainableCommand* piece = chainFirst; piece; piece = piece->chainFirst) {
        ChainableCommand* copy = piece->cloneOne(canvas, arena, rect);
        if (!copy)
            continue;
        copy->chainFirst = copy->chainLast = nullptr;
        if (head->chainLast)
            head->chainLast->chainFirst = copy;
        else
            head->chainFirst = copy;
        head->chainLast = copy;
    }
    return head;
}

void fitClipToRect(CanvasCommand& command, const RectF& rect, float sourceScale) {
    const float k = 0.5f * sourceScale / command.scale;
    const auto w = static_cast<std::uint32_t>(std::max(0.0f, rect.width() + k));
    const auto h = static_cast<std::uint32_t>(std::max(0.0f, rect.height() + k));
    const PixelRect whole{0, 0, w, h};
    if (!command.clip.isSet()) {
        command.clip = CommandClip::from(whole);
        return;
    }
    const PixelRect current{command.clip.left(), command.clip.top(), command.clip.right(),
                            command.clip.bottom()};
    const PixelRect overlap = intersect(current, whole);
    command.clip = CommandClip::from(overlap.isEmpty() ? whole : overlap);
}

} // namespace F2::renderer::canvas
