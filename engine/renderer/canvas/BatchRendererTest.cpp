#include "engine/renderer/canvas/BatchRenderer.h"

#include "engine/renderer/canvas/CommandsList.h"
#include "engine/renderer/canvas/FramebufferManager.h"
#include "engine/renderer/canvas/QuadStream.h"
#include "engine/renderer/canvas/VertexFormat.h"
#include "engine/renderer/canvas/testing/RecordCanvasFixture.h"
#include "engine/renderer/canvas/testing/RecordingBuilder.h"

#include <gtest/gtest.h>
#include <numeric>

namespace F2::renderer::canvastest {
namespace {

using canvas::CanvasCommand;
using canvas::RectF;

// Indexed geometry of V2C vertices: a list, or a strip when `strip` is set.
class IndexedCommand final : public CanvasCommand {
public:
    IndexedCommand(std::uint32_t vertexCount, std::uint32_t indexCount, bool strip)
        : m_vertices(vertexCount, canvas::V2C{0.0f, 0.0f, 0xFFFFFFFFu})
        , m_indices(indexCount) {
        vertexFormat = static_cast<std::uint8_t>(canvas::VertexFormat::V2C);
        topology = strip ? 2 : 1;
        bounds = {0, 0, 1, 1};
        for (std::uint32_t i = 0; i < indexCount; ++i)
            m_indices[i] = static_cast<std::uint16_t>(i % vertexCount);
    }
    void execute(canvas::BatchRenderer& renderer) override {
        renderer.drawIndexedTriangles(*this, m_vertices.data(),
                                      static_cast<std::uint32_t>(m_vertices.size() * sizeof(canvas::V2C)),
                                      m_indices.data(), static_cast<std::uint32_t>(m_indices.size()));
    }
    CanvasCommand* clone(Canvas&, canvas::Arena&, const RectF&) const override { return nullptr; }

private:
    std::vector<canvas::V2C> m_vertices;
    std::vector<std::uint16_t> m_indices;
};

class BatchRendererTest : public RecordCanvasFixture {
protected:
    // Renders the frame into a 400 x 300 stand-in of the frame's own target.
    void render(Canvas& c) {
        builder.name(&screen, "screen");
        for (std::uint32_t i = 0; i < c.framebufferManager().framebufferCount(); ++i)
            builder.name(c.framebufferManager().framebufferAt(i), "target" + std::to_string(i));
        batches = c.render(&builder, &screen);
    }
    // Keeps test-owned commands alive until the canvas has drawn them.
    IndexedCommand* indexed(std::uint32_t vertices, std::uint32_t indices, bool strip) {
        m_owned.push_back(std::make_unique<IndexedCommand>(vertices, indices, strip));
        return m_owned.back().get();
    }

    FixedFramebuffer screen{400, 300};
    RecordingBuilder builder;
    std::uint32_t batches = 0;
    std::vector<std::unique_ptr<IndexedCommand>> m_owned;
};

TEST_F(BatchRendererTest, EqualStateSharesADrawAndAnyDifferenceSplitsIt) {
    Canvas& c = makeCanvas(400, 300);
    c.fillRect({0, 0, 10, 10});
    c.fillRect({20, 0, 30, 10});
    render(c);
    EXPECT_EQ(batches, 1u);
    EXPECT_EQ(builder.only("draw"), std::vector<std::string>{"draw 0 12"});

    builder.lines.clear();
    c.beginFrame();
    c.fillRect({0, 0, 10, 10});
    c.fillRect({20, 0, 30, 10});
    listed(c)[1]->flags |= canvas::kCommandKeepTarget;
    render(c);
    EXPECT_EQ(batches, 2u);
    EXPECT_EQ(builder.only("draw").size(), 2u);
}

TEST_F(BatchRendererTest, AClipBecomesABottomUpScissorAndIsResetAfterTheDraw) {
    Canvas& c = makeCanvas(400, 300);
    c.fillRect({0, 0, 200, 200});
    listed(c)[0]->clip = canvas::CommandClip::from({10, 20, 110, 220});
    render(c);
    EXPECT_EQ(
        builder.only("scissor"),
        (std::vector<std::string>{"scissor 0 0 400 300", "scissor 10 80 110 280", "scissor 0 0 400 300"}));
    // The frame's own target is bound, sized into the target-size constants, and never cleared here.
    EXPECT_TRUE(builder.only("clear").empty());
    ASSERT_FALSE(builder.updates.empty());
    float size[2];
    std::memcpy(size, builder.updates[0].data(), 8);
    EXPECT_EQ(size[0], 400.0f);
    EXPECT_EQ(size[1], 300.0f);
}

TEST_F(BatchRendererTest, QuadDataLargerThanABatchSplitsAtWholeQuads) {
    Canvas& c = makeCanvas(400, 300);
    canvas::QuadStreamHandle stream = c.acquireQuadStream(10000);
    for (int i = 0; i < 10000; ++i) {
        canvas::TexturedQuad quad;
        quad.rect = {float(i % 100), float(i / 100), float(i % 100) + 1.0f, float(i / 100) + 1.0f};
        quad.set0 = canvas::TexCoords::unit();
        stream->quads.push_back(quad);
    }
    c.drawGlyphRun(makeTexture(8, 8), *stream);
    render(c);
    // 524288 bytes hold 8192 quads of 16-byte vertices; the rest follows in a second batch.
    const auto draws = builder.only("draw");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0], "draw 0 49152");
    EXPECT_EQ(draws[1], "draw 0 10848");
}

TEST_F(BatchRendererTest, IndexedBatchesStitchStripsAndSplitOversizedData) {
    Canvas& c = makeCanvas(400, 300);
    c.addCommand(indexed(4, 4, true));
    c.addCommand(indexed(4, 4, true));
    render(c);
    EXPECT_EQ(builder.only("draw"), std::vector<std::string>{"draw 0 10"}); // 4 + 2 stitching + 4
    EXPECT_EQ(builder.only("topology"), std::vector<std::string>{"topology 4"});

    struct Case {
        std::uint32_t vertices;
        std::uint32_t indices;
        bool strip;
        std::vector<std::string> draws;
    };
    const Case cases[] = {
        {4, 65536, false, {"draw 0 65536"}},
        // 21,845 triangles; the two indices after them make none.
        {4, 65537, false, {"draw 0 65535"}},
        // 720,000 bytes of 12-byte vertices, of which the draw takes the six it uses.
        {60000, 6, false, {"draw 0 6"}},
        // 43,690 vertices fill a batch; the strip goes on two indices back in the next.
        {60000, 70000, true, {"draw 0 43690", "draw 0 26312"}},
    };
    for (const Case& k : cases) {
        builder.lines.clear();
        c.beginFrame();
        c.addCommand(indexed(k.vertices, k.indices, k.strip));
        render(c);
        EXPECT_EQ(builder.only("draw"), k.draws) << k.vertices << " vertices, " << k.indices << " indices";
    }
}

TEST_F(BatchRendererTest, ATargetIsClearedAtItsFirstUseInEachList) {
    Canvas& c = makeCanvas(400, 300);
    c.state().brush.setColor(0xFF0000FF);
    // Depths 1 and 3 may share a target; depth 2 may not.
    const auto layers = nestedLayers(c, 3);
    const canvas::Layer* one = layers[0];
    const canvas::Layer* two = layers[1];
    const canvas::Layer* three = layers[2];
    EXPECT_EQ(one->targetIndex, three->targetIndex);
    EXPECT_NE(one->targetIndex, two->targetIndex);
    render(c);
    std::vector<std::string> targets;
    for (const std::string& line : builder.lines)
        if (line.rfind("framebuffer", 0) == 0 || line.rfind("clear", 0) == 0)
            targets.push_back(line);
    EXPECT_EQ(targets, (std::vector<std::string>{
                           "framebuffer target0", "clear 00000000", "framebuffer target1", "clear 00000000",
                           "framebuffer target0", "clear 00000000", "framebuffer screen"}));
}

TEST_F(BatchRendererTest, ACopyWithoutClipIsClippedToItsSourceRectangle) {
    canvas::CommandsList command;
    canvas::fitClipToRect(command, {0.0f, 0.0f, 99.6f, 50.2f}, 1.0f);
    EXPECT_EQ(command.clip, canvas::CommandClip::from({0, 0, 100, 50}));
    command.clip = canvas::CommandClip::from({40, 10, 300, 30});
    canvas::fitClipToRect(command, {0.0f, 0.0f, 99.6f, 50.2f}, 1.0f);
    EXPECT_EQ(command.clip, canvas::CommandClip::from({40, 10, 100, 30}));
}

} // namespace
} // namespace F2::renderer::canvastest
