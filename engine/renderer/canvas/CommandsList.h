#pragma once

#include "engine/renderer/canvas/CanvasCommand.h"

namespace F2::renderer::canvas {

// A doubly linked list of commands through prev and next. It does not own its commands.
class CommandsList final : public CanvasCommand {
public:
    CommandsList() = default;

    // Links command right after `after`; with none it becomes the head.
    void insertAfter(CanvasCommand* after, CanvasCommand* command);
    void append(CanvasCommand* command) { insertAfter(tail, command); }
    bool empty() const { return head == nullptr; }

    void execute(BatchRenderer& renderer) override;
    CanvasCommand* clone(Canvas& canvas, Arena& arena, const RectF& rect) const override;

    CanvasCommand* head = nullptr;
    CanvasCommand* tail = nullptr;
};

// A command of several pieces sharing one state: the head carries the state, clip and bounds of the chain,
// and every piece links to the next through chainFirst.
class ChainableCommand : public CanvasCommand {
public:
    ChainableCommand() = default;
    ChainableCommand(const ChainableCommand&) = default;
    ChainableCommand& operator=(const ChainableCommand&) = default;

    // The head's bounds become the union of both; the command, and the pieces chained behind it, are linked
    // at the end of the chain.
    void append(ChainableCommand* command);
    CanvasCommand* clone(Canvas& canvas, Arena& arena, const RectF& rect) const override;
    // This piece alone, re-targeted like clone.
    virtual ChainableCommand* cloneOne(Canvas& canvas, Arena& arena, const RectF& rect) const = 0;

    ChainableCommand* chainFirst = nullptr;
    ChainableCommand* chainLast = nullptr;
};

// Sets a copied command's clip: the source rectangle's size when it had none, else its clip intersected with
// that size (the size when they do not overlap).
void fitClipToRect(CanvasCommand& command, const RectF& rect, float sourceScale);

} // namespace F2::renderer::canvas
