#include "engine/renderer/canvas/VertexFormat.h"

namespace F2::renderer::canvas {

namespace {

using api::VertexComponentType;
using api::VertexLayoutElement;

constexpr auto kFloat = VertexComponentType::Float32;
constexpr auto kByte = VertexComponentType::UInt8;
constexpr auto kShort = VertexComponentType::Int16;

const VertexLayoutElement kV2C[] = {
    {"a_position", kFloat, 2, 0, 12, 0, false, true},
    {"a_color", kByte, 4, 8, 12, 0, true, true},
};
const VertexLayoutElement kV2T1C[] = {
    {"a_position", kFloat, 2, 0, 16, 0, false, true},
    {"a_color", kByte, 4, 8, 16, 0, true, true},
    {"a_texCoord", kShort, 2, 12, 16, 0, true, true},
};
const VertexLayoutElement kV2T2C[] = {
    {"a_position", kFloat, 2, 0, 20, 0, false, true},
    {"a_color", kByte, 4, 8, 20, 0, true, true},
    {"a_texCoord0", kShort, 2, 12, 20, 0, true, true},
    {"a_texCoord1", kShort, 2, 16, 20, 0, true, true},
};
const VertexLayoutElement kV4C[] = {
    {"a_position", kFloat, 4, 0, 20, 0, false, true},
    {"a_color", kByte, 4, 16, 20, 0, true, true},
};
const VertexLayoutElement kV4T1C[] = {
    {"a_position", kFloat, 4, 0, 24, 0, false, true},
    {"a_color", kByte, 4, 16, 24, 0, true, true},
    {"a_texCoord", kShort, 2, 20, 24, 0, true, true},
};
const VertexLayoutElement kV4T1L[] = {
    {"a_position", kFloat, 4, 0, 28, 0, false, true},
    {"a_limits", kShort, 4, 16, 28, 0, true, true},
    {"a_texCoord", kShort, 2, 24, 28, 0, true, true},
};
const VertexLayoutElement kV4T2C[] = {
    {"a_position", kFloat, 4, 0, 28, 0, false, true},
    {"a_color", kByte, 4, 16, 28, 0, true, true},
    {"a_texCoord0", kShort, 2, 20, 28, 0, true, true},
    {"a_texCoord1", kShort, 2, 24, 28, 0, true, true},
};

} // namespace

VertexLayoutDescription vertexLayoutDescription(VertexFormat format) {
    switch (format) {
    case VertexFormat::V2T1C:
        return {kV2T1C, 3};
    case VertexFormat::V2T2C:
        return {kV2T2C, 4};
    case VertexFormat::V4T1C:
        return {kV4T1C, 3};
    case VertexFormat::V4T2C:
        return {kV4T2C, 4};
    case VertexFormat::V2C:
        return {kV2C, 2};
    case VertexFormat::V4C:
        return {kV4C, 2};
    case VertexFormat::V4T1L:
        return {kV4T1L, 3};
    }
    return {kV2T1C, 3};
}

} // namespace F2::renderer::canvas
