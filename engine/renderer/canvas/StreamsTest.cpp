#include "engine/renderer/api/IVertexLayout.h"
#include "engine/renderer/canvas/IndexStream.h"
#include "engine/renderer/canvas/QuadStream.h"
#include "engine/renderer/canvas/VertexFormat.h"
#include "engine/renderer/canvas/VertexStream.h"
#include "engine/renderer/d3d11/testing/RecordFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace F2::renderer::canvastest {
namespace {

using canvas::IndexStream;
using canvas::VertexStream;

class StreamsTest : public d3d11test::RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        device = initDevice();
        ASSERT_NE(device, nullptr);
        const auto desc = canvas::vertexLayoutDescription(canvas::VertexFormat::V2T2C);
        layout = device->createVertexLayout(desc.elements, desc.count, nullptr);
    }

    D3D11::D3D11Device* device = nullptr;
    api::IVertexLayout* layout = nullptr;
};

TEST_F(StreamsTest, BatchesStartAlignedAndMoveWholeToAFreshBuffer) {
    VertexStream stream(device, 2);
    std::vector<std::uint8_t> bytes(VertexStream::kBlockSize, 0);
    // Stride 20 with an alignment of 16 starts at a multiple of 20.
    ASSERT_TRUE(stream.begin(layout, 20, 16));
    EXPECT_FALSE(stream.begin(layout, 20, 16)) << "one batch at a time";
    ASSERT_TRUE(stream.append(bytes.data(), 3));
    VertexStream::Batch first = stream.end();
    EXPECT_NE(first.stream, nullptr);
    EXPECT_EQ(first.firstVertex, 0u);
    ASSERT_TRUE(stream.begin(layout, 16, 64));
    ASSERT_TRUE(stream.append(bytes.data(), 1));
    EXPECT_EQ(stream.end().firstVertex, 4u) << "60 bytes used, rounded up to 64";

    // A batch that outgrows what is left of its buffer moves to a new one and starts at 0 there.
    ASSERT_TRUE(stream.begin(layout, 16, 16));
    ASSERT_TRUE(stream.append(bytes.data(), 20000));
    ASSERT_TRUE(stream.append(bytes.data(), 12768)); // the whole buffer, 64 bytes more than is left
    EXPECT_EQ(stream.blockCount(stream.currentSlot()), 2u);
    EXPECT_EQ(stream.end().firstVertex, 0u);

    // No batch passes one buffer.
    ASSERT_TRUE(stream.begin(layout, 1, 1));
    ASSERT_TRUE(stream.append(bytes.data(), VertexStream::kBlockSize));
    EXPECT_FALSE(stream.append(bytes.data(), 1));
    EXPECT_EQ(stream.batchBytes(), VertexStream::kBlockSize);
    stream.end();

    // Three slots rotate; a slot's buffers are reused from their start.
    const std::uint32_t slot = stream.currentSlot();
    for (int i = 0; i < 3; ++i)
        stream.nextFrame();
    EXPECT_EQ(stream.currentSlot(), slot);
    ASSERT_TRUE(stream.begin(layout, 16, 16));
    ASSERT_TRUE(stream.append(bytes.data(), 1));
    EXPECT_EQ(stream.end().firstVertex, 0u);
    EXPECT_EQ(stream.blockCount(slot), 3u);
}

TEST_F(StreamsTest, IndicesAreRebasedIntoPerFrameBuffers) {
    IndexStream stream(device, 2);
    const std::uint16_t indices[] = {0, 1, 2, 0xFFFF};
    ASSERT_TRUE(stream.stage(indices, 4, 1));
    EXPECT_EQ(stream.staged(), 4u);
    IndexStream::Range first = stream.flush(10);
    EXPECT_NE(first.buffer, nullptr);
    EXPECT_EQ(first.firstIndex, 0u);
    EXPECT_EQ(stream.staged(), 0u);
    ASSERT_TRUE(stream.stage(indices, 3, 0));
    EXPECT_EQ(stream.flush(0).firstIndex, 4u);

    std::vector<std::uint16_t> full(IndexStream::kBlockIndices, 7);
    ASSERT_TRUE(stream.stage(full.data(), IndexStream::kBlockIndices, 0));
    EXPECT_FALSE(stream.push(1));
    IndexStream::Range second = stream.flush(0);
    EXPECT_NE(second.buffer, first.buffer) << "the first buffer has no room for 65536 more";
    EXPECT_EQ(second.firstIndex, 0u);

    stream.nextFrame();
    stream.nextFrame();
    ASSERT_TRUE(stream.stage(indices, 3, 0));
    const IndexStream::Range reused = stream.flush(0);
    EXPECT_EQ(reused.buffer, first.buffer);
    EXPECT_EQ(reused.firstIndex, 0u);
}

TEST(QuadStreamPoolTest, StreamsComeBackEmptyAndAreReusedByBestFit) {
    auto pool = std::make_shared<canvas::QuadStreamPool>();
    canvas::QuadStream* first = nullptr;
    {
        canvas::QuadStreamHandle a = pool->acquire(65);
        EXPECT_GE(a->quads.capacity(), 128u);
        a->quads.resize(10);
        first = a.get();
        canvas::QuadStreamHandle b = pool->acquire(500);
        EXPECT_NE(b.get(), first);
    }
    EXPECT_EQ(pool->freeCount(), 2u);
    canvas::QuadStreamHandle again = pool->acquire(100);
    EXPECT_EQ(again.get(), first);
    EXPECT_TRUE(again->quads.empty());
    // None big enough: the last free one grows.
    canvas::QuadStreamHandle big = pool->acquire(5000);
    EXPECT_GE(big->quads.capacity(), 5056u);
    EXPECT_EQ(pool->streamCount(), 2u);
}

} // namespace
} // namespace F2::renderer::canvastest
