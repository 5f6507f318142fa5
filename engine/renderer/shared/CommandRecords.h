#pragma once

#include "engine/renderer/api/PipelineDescriptions.h"

#include <cstddef>
#include <cstdint>

namespace F2::renderer::api {
class IBlendState;
class IBuffer;
class IDepthStencilState;
class IEffectPass;
class IFramebuffer;
class IImage;
class IRasterizerState;
class IResource;
class ISamplerState;
class IStreamSource;
} // namespace F2::renderer::api

namespace F2::renderer::shared {

class CommandExecutor;

// Record payloads: plain values and non-owning pointers, so records can be copied byte for byte.

struct BeginSceneCommand {};
struct EndSceneCommand {};
struct FramebufferCommand {
    api::IFramebuffer* framebuffer;
};
struct ViewportCommand {
    std::int32_t left, top, right, bottom;
};
struct ClearCommand {
    std::uint32_t color; // red in the low byte
    float depth;
    std::int32_t stencil;
    bool clearColor;
    bool clearDepthStencil;
};
struct ScissorCommand {
    std::int32_t left, bottom, right, top;
};
struct BlendStateCommand {
    api::IBlendState* state;
};
struct DepthStencilStateCommand {
    api::IDepthStencilState* state;
    std::int32_t frontReference;
    std::int32_t backReference;
    bool frontChanged;
    bool backChanged;
};
struct RasterizerStateCommand {
    api::IRasterizerState* state;
};
struct SamplerStateCommand {
    api::ISamplerState* state;
    std::uint32_t stage;
};
struct ShadersCommand {
    api::IEffectPass* pass;
};
struct VertexStreamCommand {
    api::IStreamSource* source;
};
struct TextureCommand {
    api::IImage* image;
    std::uint32_t stage;
};
struct IndexBufferCommand {
    api::IBuffer* buffer;
};
struct ConstantBufferCommand {
    api::IEffectPass* pass;
    api::IBuffer* buffer;
    std::uint32_t slot;
};
struct UpdateBufferCommand {
    api::IBuffer* buffer;
    const void* data; // in the recording buffer's upload arena
    std::uint32_t offset;
    std::uint32_t size;
};
struct GenerateMipmapsCommand {
    api::IImage* image;
};
struct RetainResourcesCommand {
    api::IResource* first;
    api::IResource* second;
    bool flag;
};
struct DrawCommand {
    api::PrimitiveTopology topology;
    std::uint32_t firstVertex;
    std::uint32_t vertexCount;
};
struct DrawIndexedCommand {
    api::PrimitiveTopology topology;
    std::int32_t indexFormat;
    std::uint32_t firstIndex;
    std::uint32_t indexCount;
};

// What a back-end does with each record when a command buffer runs. Failures are logged by the back-end
// and execution goes on with the next record.
class CommandExecutor {
public:
    virtual ~CommandExecutor() = default;
    virtual void execute(const BeginSceneCommand&) {}
    virtual void execute(const EndSceneCommand&) {}
    virtual void execute(const FramebufferCommand&) = 0;
    virtual void execute(const ViewportCommand&) = 0;
    virtual void execute(const ClearCommand&) = 0;
    virtual void execute(const ScissorCommand&) = 0;
    virtual void execute(const BlendStateCommand&) = 0;
    virtual void execute(const DepthStencilStateCommand&) = 0;
    virtual void execute(const RasterizerStateCommand&) = 0;
    virtual void execute(const SamplerStateCommand&) = 0;
    virtual void execute(const ShadersCommand&) = 0;
    virtual void execute(const VertexStreamCommand&) = 0;
    virtual void execute(const TextureCommand&) = 0;
    virtual void execute(const IndexBufferCommand&) = 0;
    virtual void execute(const ConstantBufferCommand&) = 0;
    virtual void execute(const UpdateBufferCommand&) = 0;
    virtual void execute(const GenerateMipmapsCommand&) = 0;
    virtual void execute(const RetainResourcesCommand&) {}
    virtual void execute(const DrawCommand&) = 0;
    virtual void execute(const DrawIndexedCommand&) = 0;
};

// Operation codes of a record handler.
enum CommandOperation : std::uint32_t { CommandExecute = 0, CommandDispose = 1, CommandSize = 2 };

// Called with an operation code, the record's address and the executor; returns the record's total size.
using CommandHandler = std::uint32_t (*)(std::uint32_t operation, void* record, CommandExecutor* executor);

// A handler followed by its payload.
template <class Payload> struct CommandRecord {
    CommandHandler handler;
    Payload payload;

    static std::uint32_t handle(std::uint32_t operation, void* record, CommandExecutor* executor) {
        if (operation == CommandExecute && executor)
            executor->execute(static_cast<const CommandRecord*>(record)->payload);
        return size();
    }
    static constexpr std::uint32_t size() {
        // Records lie back to back; keep every one pointer-aligned.
        constexpr std::size_t align = alignof(void*);
        static_assert(alignof(CommandRecord) <= align);
        return static_cast<std::uint32_t>((sizeof(CommandRecord) + align - 1) & ~(align - 1));
    }
};

} // namespace F2::renderer::shared
