#include "engine/net/curl/ContentDecoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using F2::core::http::curl::ContentDecoder;

// windowBits 31: gzip, 15: zlib, -15: raw deflate.
std::string compress(const std::string& text, int windowBits) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, text.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string sampleText() {
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST(ContentDecoder, DecodesInPiecesAndKnowsWhenTheStreamIsWhole) {
    const std::string text = sampleText();
    const struct {
        const char* coding;
        int windowBits;
    } cases[] = {{"gzip", 31}, {"x-gzip", 31}, {"deflate", 15}, {"Deflate", -15}};
    for (const auto& c : cases) {
        const std::string packed = compress(text, c.windowBits);
        ContentDecoder decoder(c.coding);
        std::string out;
        for (std::size_t at = 0; at < packed.size(); at += 7)
            ASSERT_TRUE(decoder.feed(packed.data() + at, std::min<std::size_t>(7, packed.size() - at), out));
        EXPECT_EQ(out, text) << c.coding;
        EXPECT_TRUE(decoder.isComplete()) << c.coding;

        ContentDecoder cut(c.coding);
        std::string partial;
        ASSERT_TRUE(cut.feed(packed.data(), packed.size() / 2, partial));
        EXPECT_FALSE(cut.isComplete()) << c.coding;
        EXPECT_LT(partial.size(), text.size());
    }
}

TEST(ContentDecoder, OtherCodingsPassAndGarbageFails) {
    ContentDecoder identity("identity");
    std::string out;
    EXPECT_TRUE(identity.feed("abc", 3, out));
    EXPECT_EQ(out, "abc");
    EXPECT_TRUE(identity.isComplete());
    EXPECT_TRUE(ContentDecoder("gzip").isComplete()); // an empty body

    ContentDecoder garbage("gzip");
    out.clear();
    EXPECT_FALSE(garbage.feed("this is not gzip", 16, out));
    EXPECT_TRUE(garbage.failed());
    EXPECT_FALSE(garbage.isComplete());
}

} // namespace
