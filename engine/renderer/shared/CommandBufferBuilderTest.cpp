#include "engine/renderer/shared/CommandBufferBuilder.h"

#include "engine/renderer/api/IDeviceQueue.h"
#include "engine/renderer/shared/CommandBuffer.h"
#include "engine/renderer/shared/testing/FakeDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace F2::renderer::shared {
namespace {

using ::testing::ElementsAre;
using testing::EventLog;
using testing::FakeDevice;
using ::testing::IsEmpty;

class CommandBufferBuilderTest : public ::testing::Test {
protected:
    CommandBufferBuilderTest() {
        api::BufferDescription desc;
        desc.size = 64;
        device.setNextName("vb");
        vertices = device.createBuffer(desc);
        device.setNextName("ib");
        desc.type = api::BufferType::Index;
        indices = device.createBuffer(desc);
        device.setNextName("cb");
        desc.type = api::BufferType::Constant;
        constants = device.createBuffer(desc);
        api::TextureDescription tex;
        tex.width = tex.height = 4;
        device.setNextName("t0");
        texture0 = device.createTexture2D(tex);
        device.setNextName("t1");
        texture1 = device.createTexture2D(tex);
        api::FramebufferDescription fb;
        fb.width = 800;
        fb.height = 600;
        device.setNextName("fb");
        framebuffer = device.createFramebuffer(fb);
        api::IBuffer* streamBuffers[] = {vertices};
        stream = device.createStreamSource(nullptr, streamBuffers, 1);
        queue = device.createDeviceQueue();
    }
    ~CommandBufferBuilderTest() override {
        builder.reset();
        device.releaseStreamSource(stream);
        asDeviceResource(stream)->release();
        device.releaseFramebuffer(framebuffer);
        device.releaseTexture(texture0);
        device.releaseTexture(texture1);
        device.releaseBuffer(vertices);
        device.releaseBuffer(indices);
        device.releaseBuffer(constants);
    }

    // Runs the buffer through the queue and returns what the device saw.
    std::vector<std::string> run(api::ICommandBuffer* buffer) {
        device.executed.clear();
        EXPECT_TRUE(queue->execute(&buffer, &buffer + 1));
        return device.executed;
    }

    static std::uint32_t refsOf(api::IFramebuffer* object) { return asDeviceResource(object)->refCount(); }
    static std::uint32_t refsOf(api::IStreamSource* object) { return asDeviceResource(object)->refCount(); }
    static std::uint32_t refsOf(api::IBuffer* object) { return asDeviceResource(object)->refCount(); }
    static std::uint32_t refsOf(api::ITexture2D* object) { return asDeviceResource(object)->refCount(); }

    FakeDevice device;
    api::IDeviceQueue* queue = nullptr;
    api::IBuffer* vertices = nullptr;
    api::IBuffer* indices = nullptr;
    api::IBuffer* constants = nullptr;
    api::ITexture2D* texture0 = nullptr;
    api::ITexture2D* texture1 = nullptr;
    api::IFramebuffer* framebuffer = nullptr;
    api::IStreamSource* stream = nullptr;
    std::unique_ptr<api::ICommandBufferBuilder> builder{device.createCommandBufferBuilder()};
};

TEST_F(CommandBufferBuilderTest, BeginTwiceAndEndWhileIdleAreRefused) {
    EXPECT_EQ(builder->end(true), nullptr);
    ASSERT_TRUE(builder->begin(false));
    EXPECT_TRUE(builder->isRecording());
    EXPECT_FALSE(builder->begin(false));
    api::ICommandBuffer* buffer = builder->end(true);
    ASSERT_NE(buffer, nullptr);
    EXPECT_FALSE(builder->isRecording());
    // Nothing recorded: the queue refuses it.
    EXPECT_FALSE(buffer->hasCommands());
    EXPECT_FALSE(queue->execute(&buffer, &buffer + 1));
    buffer->reset();
}

TEST_F(CommandBufferBuilderTest, UnchangedStateIsRecordedOnceAndPendingStateIsClearedAfterTheDraw) {
    api::IBlendState* blend = device.createBlendState({});
    api::IRasterizerState* rasterizer = device.createRasterizerState({});
    ASSERT_TRUE(builder->begin(false));
    builder->setFramebuffer(framebuffer)
        .setViewport(framebuffer)
        .setViewport(0, 0, 800, 600) // same rectangle: no second record
        .clearColor(0xFF000000)
        .setScissor(0, 0, 800, 600)
        .setBlendState(blend)
        .setRasterizerState(rasterizer)
        .setVertexStream(stream)
        .setTexture(0, texture0, nullptr)
        .setIndexBuffer(indices, 3)
        .drawIndexed(0, 6)
        .drawIndexed(6, 6)
        .setViewport(0, 0, 800, 600)
        .draw(0, 3);
    EXPECT_THAT(run(builder->end(true)),
                ElementsAre("framebuffer fb", "viewport 0 0 800 600", "clear ff000000 0 0 1 0",
                            "scissor 0 0 800 600", "blend", "rasterizer", "stream", "texture 0 t0",
                            "index ib", "drawIndexed 3 0 6", "drawIndexed 3 6 6", "draw 0 3"));
}

TEST_F(CommandBufferBuilderTest, FlushGroupsRunInTheirOrderWhateverTheOrderOfTheCalls) {
    testing::FakePass pass(&device, "p");
    api::SamplerDescription linear;
    linear.min_filter = api::TextureFilter::linear;
    ASSERT_TRUE(builder->begin(false));
    builder->setConstantBuffer(0, constants)
        .setIndexBuffer(indices, 3)
        .setTexture(1, texture1, nullptr)
        .setTexture(0, texture0, nullptr)
        .setVertexStream(stream)
        .setEffectPass(&pass)
        .setSamplerState(2, device.createSamplerState(linear))
        .setStencilReference(1, 2)
        .setScissor(1, 2, 3, 4)
        .clearDepthStencil(1.0f, 0)
        .setFramebuffer(framebuffer)
        .draw(0, 3);
    EXPECT_THAT(run(builder->end(true)),
                ElementsAre("framebuffer fb", "clear 00000000 1 0 0 1", "scissor 1 2 3 4", "blend",
                            "depth-stencil 1 1 1 1 1", "rasterizer", "sampler 0 default", "sampler 1 default",
                            "sampler 2 set", "stream", "shaders", "texture 0 t0", "texture 1 t1", "index ib",
                            "constant 0 cb", "draw 0 3"));
}

TEST_F(CommandBufferBuilderTest, ConstantBuffersRepeatAtEveryDrawTexturesOnlyAfterBeingSet) {
    testing::FakePass pass(&device, "p");
    ASSERT_TRUE(builder->begin(false));
    builder->setEffectPass(&pass).setConstantBuffer(0, constants).setTexture(0, texture0, nullptr).draw(0, 3);
    builder->draw(3, 3);
    std::vector<std::string> seen = run(builder->end(true));
    std::erase_if(seen, [](const std::string& s) {
        return s.starts_with("blend") || s.starts_with("depth") || s.starts_with("rasterizer") ||
               s.starts_with("sampler");
    });
    EXPECT_THAT(seen, ElementsAre("shaders", "texture 0 t0", "constant 0 cb", "draw 0 3", "constant 0 cb",
                                  "draw 3 3"));
}

TEST_F(CommandBufferBuilderTest, StateSetAfterTheLastDrawIsDroppedButClearsAreKept) {
    ASSERT_TRUE(builder->begin(false));
    builder->draw(0, 3)
        .setBlendState(device.createBlendState({}))
        .setTexture(0, texture0, nullptr)
        .clearColor(0x11223344);
    EXPECT_THAT(run(builder->end(true)), ElementsAre("draw 0 3", "clear 11223344 0 0 1 0"));
    // The dropped texture's reference went with the recording.
    EXPECT_EQ(refsOf(texture0), 1u);
}

TEST_F(CommandBufferBuilderTest, TheFirstViewportAfterEndAlwaysRecords) {
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(builder->begin(false));
        builder->setViewport(0, 0, 800, 600).draw(0, 3);
        EXPECT_THAT(run(builder->end(true)), ElementsAre("viewport 0 0 800 600", "draw 0 3")) << round;
    }
}

TEST_F(CommandBufferBuilderTest, StencilReferencesOnlyChangeForTheNamedFaces) {
    ASSERT_TRUE(builder->begin(false));
    builder->setStencilReference(5, 1).draw(0, 3);
    builder->setStencilReference(5, 2).draw(0, 3); // back unchanged, front changes
    builder->setStencilReference(5, 2).draw(0, 3); // nothing changes
    builder->setStencilReference(9, 7).draw(0, 3); // unknown face code
    EXPECT_THAT(run(builder->end(true)),
                ElementsAre("depth-stencil 0 0 5 0 1", "draw 0 3", "depth-stencil 0 5 5 1 0", "draw 0 3",
                            "draw 0 3", "draw 0 3"));
}

TEST_F(CommandBufferBuilderTest, BufferHoldsOneReferencePerUsedResourceUntilReset) {
    const std::uint32_t before = refsOf(vertices);
    ASSERT_TRUE(builder->begin(false));
    builder->setFramebuffer(framebuffer).setVertexStream(stream).setTexture(0, texture0, nullptr);
    builder->setIndexBuffer(indices, 3);
    // The builder holds its own references while they are pending.
    EXPECT_EQ(refsOf(texture0), 2u);
    EXPECT_EQ(refsOf(indices), 2u);
    builder->drawIndexed(0, 3).setTexture(0, texture0, nullptr).drawIndexed(0, 3);
    api::ICommandBuffer* buffer = builder->end(false);
    // After end only the buffer's references remain, one each, even for resources used twice.
    EXPECT_EQ(refsOf(framebuffer), 2u);
    EXPECT_EQ(refsOf(stream), 2u);
    EXPECT_EQ(refsOf(vertices), before + 1); // the stream's buffers join as well
    EXPECT_EQ(refsOf(texture0), 2u);
    EXPECT_EQ(refsOf(indices), 2u);

    // Without reset after execution the buffer runs again and keeps its references.
    run(buffer);
    EXPECT_EQ(run(buffer).size(), 7u);
    EXPECT_EQ(refsOf(texture0), 2u);

    buffer->reset();
    EXPECT_EQ(refsOf(framebuffer), 1u);
    EXPECT_EQ(refsOf(stream), 1u);
    EXPECT_EQ(refsOf(vertices), before);
    EXPECT_EQ(refsOf(texture0), 1u);
    EXPECT_EQ(refsOf(indices), 1u);
    EXPECT_FALSE(buffer->hasCommands());
}

TEST_F(CommandBufferBuilderTest, AResourceReleasedByItsOwnerLivesUntilTheBufferIsReset) {
    EventLog log;
    FakeDevice logged(&log);
    api::TextureDescription desc;
    desc.width = desc.height = 2;
    logged.setNextName("temp");
    api::ITexture2D* temp = logged.createTexture2D(desc);
    std::unique_ptr<api::ICommandBufferBuilder> b(logged.createCommandBufferBuilder());
    ASSERT_TRUE(b->begin(false));
    b->setTexture(0, temp, nullptr).draw(0, 3);
    api::ICommandBuffer* buffer = b->end(false);
    logged.releaseTexture(temp);
    EXPECT_THAT(log, IsEmpty());
    buffer->reset();
    EXPECT_THAT(log, ElementsAre("delete temp"));
}

TEST_F(CommandBufferBuilderTest, ABuilderDestroyedWhileRecordingGivesBackItsBufferAndReferences) {
    ASSERT_TRUE(builder->begin(false));
    builder->setTexture(0, texture0, nullptr).draw(0, 3).setTexture(0, texture1, nullptr);
    builder.reset();
    EXPECT_EQ(refsOf(texture0), 1u);
    EXPECT_EQ(refsOf(texture1), 1u);
    std::unique_ptr<api::ICommandBufferBuilder> next(device.createCommandBufferBuilder());
    ASSERT_TRUE(next->begin(false));
    next->end(true)->reset();
    EXPECT_EQ(device.commandBufferPoolSize(), 1u);
}

TEST_F(CommandBufferBuilderTest, ResetAfterExecutionReturnsTheBufferToThePool) {
    ASSERT_TRUE(builder->begin(false));
    api::ICommandBuffer* first = builder->end(true);
    ASSERT_TRUE(builder->begin(false));
    builder->draw(0, 3);
    api::ICommandBuffer* second = builder->end(true);
    EXPECT_NE(first, second); // the first is still in use: nobody reset it
    first->reset();
    run(second);
    ASSERT_TRUE(builder->begin(false));
    api::ICommandBuffer* third = builder->end(true);
    EXPECT_TRUE(third == first || third == second);
    EXPECT_EQ(device.commandBufferPoolSize(), 2u);
    third->reset();
}

TEST_F(CommandBufferBuilderTest, UpdateBufferCopiesTheDataWhenRecorded) {
    char data[] = "old";
    ASSERT_TRUE(builder->begin(false));
    builder->updateBuffer(constants, 8, 3, data);
    std::memcpy(data, "new", 3);
    builder->draw(0, 3);
    EXPECT_THAT(run(builder->end(true)), ElementsAre("update cb 8 old", "draw 0 3"));
}

TEST_F(CommandBufferBuilderTest, ReferencedBuffersWithPendingChangesAreSyncedBeforeTheRecordsRun) {
    EventLog log;
    FakeDevice logged(&log);
    api::BufferDescription desc;
    desc.size = 16;
    logged.setNextName("changed");
    api::IBuffer* changed = logged.createBuffer(desc);
    logged.setNextName("clean");
    api::IBuffer* clean = logged.createBuffer(desc);
    api::IBuffer* both[] = {changed, clean};
    api::IStreamSource* source = logged.createStreamSource(nullptr, both, 2);
    api::IDeviceQueue* q = logged.createDeviceQueue();
    std::uint8_t bytes[4] = {1, 2, 3, 4};
    ASSERT_TRUE(changed->update(0, 4, bytes));

    std::unique_ptr<api::ICommandBufferBuilder> b(logged.createCommandBufferBuilder());
    ASSERT_TRUE(b->begin(false));
    b->setVertexStream(source).draw(0, 3);
    api::ICommandBuffer* buffer = b->end(true);
    ASSERT_TRUE(q->execute(&buffer, &buffer + 1));
    EXPECT_THAT(log, ElementsAre("sync changed"));
    EXPECT_THAT(logged.executed, ElementsAre("stream", "draw 0 3"));
    asDeviceResource(source)->release();
    logged.releaseBuffer(changed);
    logged.releaseBuffer(clean);
}

TEST_F(CommandBufferBuilderTest, AppendedBufferContributesItsRecordsAndEachReferenceOnce) {
    ASSERT_TRUE(builder->begin(true));
    builder->setTexture(0, texture0, nullptr).draw(0, 3);
    api::ICommandBuffer* secondary = builder->end(false);
    EXPECT_TRUE(secondary->isSecondary());
    EXPECT_FALSE(queue->execute(&secondary, &secondary + 1));

    ASSERT_TRUE(builder->begin(false));
    builder->setTexture(0, texture0, nullptr).clearColor(1).draw(9, 3).appendCommandBuffer(secondary);
    EXPECT_EQ(refsOf(texture0), 3u); // one for each buffer
    api::ICommandBuffer* primary = builder->end(true);
    EXPECT_THAT(run(primary), ElementsAre("clear 00000001 0 0 1 0", "texture 0 t0", "draw 9 3",
                                          "texture 0 t0", "draw 0 3"));
    EXPECT_EQ(refsOf(texture0), 2u);
    secondary->reset();
    EXPECT_EQ(refsOf(texture0), 1u);
}

TEST_F(CommandBufferBuilderTest, RecordsThatDoNotFitStartTheNextChunk) {
    ASSERT_TRUE(builder->begin(false));
    constexpr int kDraws = 1000;
    for (int i = 0; i < kDraws; ++i)
        builder->draw(static_cast<unsigned>(i), 3);
    auto* buffer = static_cast<CommandBuffer*>(builder->end(true));
    const std::uint32_t recordSize = CommandRecord<DrawCommand>::size();
    const std::uint32_t perChunk = CommandChunk::kCapacity / recordSize;
    EXPECT_EQ(buffer->chunkCount(), (kDraws + perChunk - 1) / perChunk);
    EXPECT_EQ(buffer->firstChunk().used, perChunk * recordSize);
    const std::vector<std::string> seen = run(buffer);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kDraws));
    EXPECT_EQ(seen.back(), "draw 999 3");
    EXPECT_EQ(buffer->chunkCount(), 1u); // reset keeps only the first chunk
}

TEST(UploadArena, AlignsEveryPieceAndMovesOnWhenABlockIsFull) {
    UploadArena arena;
    auto* first = static_cast<std::uint8_t*>(arena.allocate(3));
    auto* second = static_cast<std::uint8_t*>(arena.allocate(5));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 16, 0u);
    EXPECT_EQ(second - first, 16);
    EXPECT_NE(arena.allocate(UploadArena::kBlockSize - 16), nullptr);
    EXPECT_EQ(arena.blockCount(), 2u);
    EXPECT_EQ(arena.allocate(UploadArena::kBlockSize - 15), nullptr); // cannot fit with its alignment
    arena.rewind();
    EXPECT_EQ(arena.allocate(3), first);
    EXPECT_EQ(arena.blockCount(), 2u);
}

TEST_F(CommandBufferBuilderTest, PresentHandsOverTheFrameCountersOnce) {
    ASSERT_TRUE(builder->begin(false));
    builder->setTopology(api::PrimitiveTopology::triangle_strip).draw(0, 6);
    builder->setTopology(api::PrimitiveTopology::triangles).draw(0, 6);
    run(builder->end(true));
    const api::FrameStatistics* frame = queue->present(nullptr);
    EXPECT_EQ(frame->draw.drawCalls, 2u);
    EXPECT_EQ(frame->draw.verticesDrawn, 12u);
    EXPECT_EQ(frame->draw.trianglesDrawn, 4u + 2u);
    EXPECT_GT(frame->executeTime, 0);
    frame = queue->present(nullptr);
    EXPECT_EQ(frame->draw.drawCalls, 0u);
    EXPECT_EQ(frame->executeTime, 0);
}

} // namespace
} // namespace F2::renderer::shared
