#pragma once

#include "engine/renderer/api/IVertexLayout.h"

#include <cstdint>
#include <vector>

namespace F2::renderer::shared {

enum class VertexSemantic : std::uint32_t { Position = 0, Color = 1, TexCoord = 2 };

// A vertex layout converted for one effect pass: per input slot, the elements with the pass's input index
// and the back-end's vertex format. Back-ends derive to keep the device object, made on first use.
class VertexLayout : public api::IVertexLayout {
public:
    struct Element {
        std::int32_t inputIndex = -1;
        std::uint32_t format = 0; // back-end vertex format
        VertexSemantic semantic = VertexSemantic::Position;
        std::uint32_t semanticIndex = 0;
        std::uint32_t offset = 0;
        std::uint32_t stride = 0;

        bool operator==(const Element&) const = default;
    };
    using Slots = std::vector<std::vector<Element>>;

    explicit VertexLayout(Slots slots)
        : m_slots(std::move(slots)) {}

    const Slots& slots() const { return m_slots; }
    // Same number of slots and, slot by slot, the same elements in any order.
    bool sameAs(const Slots& other) const;

private:
    Slots m_slots;
};

} // namespace F2::renderer::shared
