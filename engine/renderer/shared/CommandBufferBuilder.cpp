#include "engine/renderer/shared/CommandBufferBuilder.h"

#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/IImage.h"
#include "engine/renderer/api/IStateObjects.h"
#include "engine/renderer/api/IStreamSource.h"
#include "engine/renderer/shared/CommandBuffer.h"
#include "engine/renderer/shared/DeviceBase.h"
#include "engine/renderer/shared/DeviceResource.h"
#include "engine/renderer/shared/EffectPass.h"
#include "engine/renderer/shared/StreamSource.h"

namespace F2::renderer::shared {

namespace {

template <class Interface> void addRef(Interface* object) {
    if (DeviceResource* resource = asDeviceResource(object))
        resource->addRef();
}

template <class Interface> void release(Interface* object) {
    if (DeviceResource* resource = asDeviceResource(object))
        resource->release();
}

// Stores a referenced object at an index, taking the new reference before dropping the old one.
template <class Interface>
void storeReferenced(std::vector<Interface*>& list, unsigned index, Interface* object) {
    if (list.size() <= index)
        list.resize(index + 1, nullptr);
    addRef(object);
    Interface* previous = list[index];
    list[index] = object;
    release(previous);
}

template <class Interface> void releaseAll(std::vector<Interface*>& list) {
    std::vector<Interface*> taken;
    taken.swap(list);
    for (Interface* object : taken)
        release(object);
}

} // namespace

CommandBufferBuilder::CommandBufferBuilder(DeviceBase* device, Options options)
    : m_device(device)
    , m_options(options) {}

CommandBufferBuilder::~CommandBufferBuilder() {
    // A recording nobody will end goes back to the pool with its references dropped.
    if (api::ICommandBuffer* buffer = end(false))
        buffer->reset();
    resetPending();
}

bool CommandBufferBuilder::begin(bool secondary) {
    if (m_buffer)
        return false;
    CommandBuffer* buffer = m_device->acquireCommandBuffer();
    if (!buffer)
        return false;
    m_buffer = buffer;
    m_buffer->setSecondary(secondary);
    m_secondary = secondary;
    if (m_options.sceneRecords && !secondary)
        m_buffer->write(BeginSceneCommand{});
    return true;
}

api::ICommandBuffer* CommandBufferBuilder::end(bool resetAfterExecution) {
    if (!m_buffer)
        return nullptr;
    flushGroup1();
    if (m_options.sceneRecords && !m_secondary)
        m_buffer->write(EndSceneCommand{});
    m_buffer->setResetAfterExecution(resetAfterExecution);
    CommandBuffer* buffer = m_buffer;
    m_buffer = nullptr;
    resetPending();
    return buffer;
}

void CommandBufferBuilder::resetPending() {
    m_viewport[0] = m_viewport[1] = -1;
    m_viewport[2] = m_viewport[3] = 0;
    m_viewportChanged = false;
    m_framebuffer = nullptr;
    m_clearColor = 0;
    m_clearDepth = 0.0f;
    m_clearStencil = 0;
    m_clearColorFlag = m_clearDepthStencilFlag = false;
    m_scissor[0] = m_scissor[1] = -1;
    m_scissor[2] = m_scissor[3] = 0;
    m_scissorChanged = false;
    m_blendState = nullptr;
    m_depthStencilState = nullptr;
    m_rasterizerState = nullptr;
    m_frontReference = m_backReference = 0;
    m_frontReferenceChanged = m_backReferenceChanged = false;
    std::vector<api::ISamplerState*>().swap(m_samplers);
    m_effectPass = nullptr;
    api::IStreamSource* stream = m_vertexStream;
    m_vertexStream = nullptr;
    release(stream);
    m_topology = api::PrimitiveTopology::triangles;
    releaseAll(m_textures);
    api::IBuffer* index = m_indexBuffer;
    m_indexBuffer = nullptr;
    release(index);
    releaseAll(m_constantBuffers);
}

void CommandBufferBuilder::join(DeviceResource* resource) {
    if (m_buffer)
        m_buffer->retain(resource);
}

CommandBufferBuilder& CommandBufferBuilder::setFramebuffer(api::IFramebuffer* framebuffer) {
    if (!m_buffer)
        return *this;
    m_framebuffer = framebuffer;
    join(asDeviceResource(framebuffer));
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::setViewport(api::IFramebuffer* framebuffer) {
    const api::FramebufferSize* size = framebuffer ? framebuffer->getSize() : nullptr;
    if (!size)
        return *this;
    return setViewport(0, 0, static_cast<int>(size->width), static_cast<int>(size->height));
}

CommandBufferBuilder& CommandBufferBuilder::setViewport(int x, int y, int width, int height) {
    const int rect[4] = {x, y, x + width, y + height};
    for (int i = 0; i < 4; ++i) {
        if (m_viewport[i] != rect[i]) {
            m_viewport[i] = rect[i];
            m_viewportChanged = true;
        }
    }
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::setBlendState(api::IBlendState* state) {
    m_blendState = state;
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::setDepthStencilState(api::IDepthStencilState* state) {
    m_depthStencilState = state;
    m_frontReferenceChanged = m_backReferenceChanged = true;
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::setStencilReference(int reference, int faces) {
    if ((faces == 0 || faces == 2) && m_frontReference != reference) {
        m_frontReference = reference;
        m_frontReferenceChanged = true;
    }
    if ((faces == 1 || faces == 2) && m_backReference != reference) {
        m_backReference = reference;
        m_backReferenceChanged = true;
    }
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::setRasterizerState(api::IRasterizerState* state) {
    m_rasterizerState = state;
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::setSamplerState(unsigned stage, api::ISamplerState* state) {
    while (m_samplers.size() <= stage)
        m_samplers.push_back(m_device->defaultSamplerState());
    m_samplers[stage] = state;
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::clearColor(std::uint32_t color) {
    m_clearColor = color;
    m_clearColorFlag = true;
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::clearDepthStencil(float depth, int stencil) {
    m_clearDepth = depth;
    m_clearStencil = stencil;
    m_clearDepthStencilFlag = true;
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::setTexture(unsigned stage, api::IImage* image, const int*) {
    storeReferenced(m_textures, stage, image);
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::generateMipmaps(api::IImage* image) {
    if (!m_buffer || !image)
        return *this;
    join(asDeviceResource(image));
    m_buffer->write(GenerateMipmapsCommand{image});
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::setIndexBuffer(api::IBuffer* buffer, int indexFormat) {
    addRef(buffer);
    api::IBuffer* previous = m_indexBuffer;
    m_indexBuffer = buffer;
    release(previous);
    m_indexFormat = indexFormat;
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::setConstantBuffer(unsigned slot, api::IBuffer* buffer) {
    storeReferenced(m_constantBuffers, slot, buffer);
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::updateBuffer(api::IBuffer* buffer, unsigned offset, unsigned size,
                                                         const void* data) {
    if (!m_buffer || !buffer)
        return *this;
    const void* stored = m_buffer->storeUpload(data, size);
    if (!stored)
        return *this;
    m_buffer->write(UpdateBufferCommand{buffer, stored, offset, size});
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::setVertexStream(api::IStreamSource* source) {
    addRef(source);
    api::IStreamSource* previous = m_vertexStream;
    m_vertexStream = source;
    release(previous);
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::retainResources(api::IResource* first, api::IResource* second,
                                                            bool flag) {
    if (!m_buffer)
        return *this;
    m_buffer->write(RetainResourcesCommand{first, second, flag});
    join(asDeviceResource(first));
    join(asDeviceResource(second));
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::setEffectPass(api::IEffectPass* pass) {
    m_effectPass = pass;
    if (!pass)
        return *this;
    m_blendState = pass->blendState();
    m_depthStencilState = pass->depthStencilState();
    m_rasterizerState = pass->rasterizerState();
    const std::size_t count = static_cast<EffectPass*>(pass)->samplerCount();
    if (m_samplers.size() < count)
        m_samplers.resize(count, nullptr);
    for (std::size_t i = 0; i < count; ++i)
        m_samplers[i] = pass->samplerState(static_cast<unsigned>(i));
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::appendCommandBuffer(api::ICommandBuffer* other) {
    if (!m_buffer || !other)
        return *this;
    flushGroup1();
    m_buffer->appendFrom(*static_cast<CommandBuffer*>(other));
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::setScissor(int left, int bottom, int right, int top) {
    m_scissor[0] = left;
    m_scissor[1] = bottom;
    m_scissor[2] = right;
    m_scissor[3] = top;
    m_scissorChanged = true;
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::setTopology(api::PrimitiveTopology topology) {
    m_topology = topology;
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::draw(unsigned firstVertex, unsigned vertexCount) {
    if (!m_buffer)
        return *this;
    flushGroup1();
    flushGroup2();
    flushGroup3();
    m_buffer->write(DrawCommand{m_topology, firstVertex, vertexCount});
    return *this;
}

CommandBufferBuilder& CommandBufferBuilder::drawIndexed(unsigned firstIndex, unsigned indexCount) {
    if (!m_buffer)
        return *this;
    flushGroup1();
    flushGroup2();
    flushGroup3();
    m_buffer->write(DrawIndexedCommand{m_topology, m_indexFormat, firstIndex, indexCount});
    return *this;
}

void CommandBufferBuilder::flushGroup1() {
    if (m_framebuffer) {
        m_buffer->write(FramebufferCommand{m_framebuffer});
        m_framebuffer = nullptr;
    }
    if (m_viewportChanged) {
        m_buffer->write(ViewportCommand{m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]});
        m_viewportChanged = false;
    }
    if (m_clearColorFlag || m_clearDepthStencilFlag) {
        m_buffer->write(ClearCommand{m_clearColor, m_clearDepth, m_clearStencil, m_clearColorFlag,
                                     m_clearDepthStencilFlag});
        m_clearColorFlag = m_clearDepthStencilFlag = false;
    }
    if (m_scissorChanged) {
        m_buffer->write(ScissorCommand{m_scissor[0], m_scissor[1], m_scissor[2], m_scissor[3]});
        m_scissorChanged = false;
    }
}

void CommandBufferBuilder::flushGroup2() {
    if (m_blendState) {
        m_buffer->write(BlendStateCommand{m_blendState});
        m_blendState = nullptr;
    }
    if (m_depthStencilState || m_frontReferenceChanged || m_backReferenceChanged) {
        m_buffer->write(DepthStencilStateCommand{m_depthStencilState, m_frontReference, m_backReference,
                                                 m_frontReferenceChanged, m_backReferenceChanged});
        m_depthStencilState = nullptr;
        m_frontReferenceChanged = m_backReferenceChanged = false;
    }
    if (m_rasterizerState) {
        m_buffer->write(RasterizerStateCommand{m_rasterizerState});
        m_rasterizerState = nullptr;
    }
    for (std::size_t stage = 0; stage < m_samplers.size(); ++stage)
        m_buffer->write(SamplerStateCommand{m_samplers[stage], static_cast<std::uint32_t>(stage)});
    m_samplers.clear();
    if (m_options.vertexStreamBeforeEffectPass) {
        flushVertexStream();
        flushEffectPass();
    } else {
        flushEffectPass();
        flushVertexStream();
    }
}

void CommandBufferBuilder::flushEffectPass() {
    if (!m_effectPass)
        return;
    m_lastEffectPass = m_effectPass;
    m_buffer->write(ShadersCommand{m_effectPass});
    m_effectPass = nullptr;
}

void CommandBufferBuilder::flushVertexStream() {
    if (!m_vertexStream)
        return;
    join(asDeviceResource(m_vertexStream));
    if (auto* source = dynamic_cast<StreamSource*>(m_vertexStream)) {
        for (api::IBuffer* buffer : source->buffers())
            join(asDeviceResource(buffer));
    }
    m_buffer->write(VertexStreamCommand{m_vertexStream});
    api::IStreamSource* stream = m_vertexStream;
    m_vertexStream = nullptr;
    release(stream);
}

void CommandBufferBuilder::flushGroup3() {
    for (std::size_t stage = 0; stage < m_textures.size(); ++stage) {
        if (api::IImage* image = m_textures[stage]) {
            join(asDeviceResource(image));
            m_buffer->write(TextureCommand{image, static_cast<std::uint32_t>(stage)});
        }
    }
    releaseAll(m_textures);
    if (m_indexBuffer) {
        join(asDeviceResource(m_indexBuffer));
        m_buffer->write(IndexBufferCommand{m_indexBuffer});
        api::IBuffer* buffer = m_indexBuffer;
        m_indexBuffer = nullptr;
        release(buffer);
    }
    if (m_lastEffectPass) {
        for (std::size_t slot = 0; slot < m_constantBuffers.size(); ++slot) {
            if (api::IBuffer* buffer = m_constantBuffers[slot]) {
                join(asDeviceResource(buffer));
                m_buffer->write(
                    ConstantBufferCommand{m_lastEffectPass, buffer, static_cast<std::uint32_t>(slot)});
            }
        }
    }
}

} // namespace F2::renderer::shared
