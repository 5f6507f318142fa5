#include "engine/io/ResourceManager.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/io/FileSystem.h"
#include "engine/io/MVMemoryDataSource.h"
#include "engine/io/PackWriter.h"
#include "engine/io/ResourcePack.h"
#include "engine/io/testing/TempDir.h"

#include <gtest/gtest.h>

using namespace F2;

namespace {

class FakeResolver : public IResourceResolver {
public:
    FakeResolver(std::int32_t priority, bool accepts, std::string label, bool handles = true)
        : m_priority(priority)
        , m_accepts(accepts)
        , m_handles(handles)
        , m_label(std::move(label)) {}
    bool handlesKind(ResourceKind) const override { return m_handles; }
    std::int32_t priority(ResourceKind) const override { return m_priority; }
    bool accepts(ResourceKind, const std::string&) const override { return m_accepts; }
    std::shared_ptr<MVDataSource> load(ResourceKind, const std::string&) const override {
        return std::make_shared<MVMemoryDataSource>(m_label);
    }

private:
    std::int32_t m_priority;
    bool m_accepts;
    bool m_handles;
    std::string m_label;
};

io::ResourcePack packOf(const std::map<std::string, std::string>& entries) {
    pack::PackWriter writer;
    for (const auto& [name, text] : entries) {
        writer.addBytes(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    return io::ResourcePack(std::make_shared<const std::vector<std::uint8_t>>(writer.build()), "res.vdat");
}

} // namespace

TEST(ResourceManager, KindFollowsTheLastDotOfThePath) {
    struct Case {
        const char* path;
        ResourceKind kind;
    };
    const Case cases[] = {
        {"layouts/main.vui", ResourceKind::Layout},
        {"App.PNG", ResourceKind::Image},
        {"x.JPEG", ResourceKind::Image},
        {"a/b.jpg", ResourceKind::Image},
        {"icon.ico", ResourceKind::Image},
        {"shaders/glsl140/default.fshader", ResourceKind::Shader},
        {"default.VShader", ResourceKind::Shader},
        {"canvas_effects.lua", ResourceKind::Script},
        {"thaidictionary.txt", ResourceKind::Text},
        {"styles/main.css", ResourceKind::Other},
        {"library.gz", ResourceKind::Other},
        {"atlas.webp", ResourceKind::Other},
        {"README", ResourceKind::Other},
        {"", ResourceKind::Other},
        {"old.dir/readme", ResourceKind::Other},
        {"old.txt/readme", ResourceKind::Other},
        {"archive.png.gz", ResourceKind::Other},
        {"trailing.", ResourceKind::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResourceManager::resourceKind(c.path), c.kind) << c.path;
    }
}

TEST(ResourceManager, HighestAcceptingPriorityWinsAndTiesGoToTheFirst) {
    struct Case {
        const char* what;
        std::vector<FakeResolver> resolvers;
        const char* chosen; // empty: none
    };
    const Case cases[] = {
        {"tie goes to the first registered", {{5, true, "first"}, {5, true, "second"}}, "first"},
        {"refusing higher does not hide lower", {{7, false, "seven"}, {3, true, "three"}}, "three"},
        {"higher registered later wins", {{3, true, "three"}, {7, true, "seven"}}, "seven"},
        {"kind not handled is skipped", {{9, true, "other kind", false}, {1, true, "one"}}, "one"},
        {"negative priorities still count", {{-5, true, "minus five"}}, "minus five"},
        {"nobody accepts", {{5, false, "a"}, {6, false, "b"}}, ""},
    };
    for (const Case& c : cases) {
        ResourceManager manager(nullptr); // the default resolver accepts nothing here
        std::vector<FakeResolver> resolvers = c.resolvers;
        for (auto& resolver : resolvers) {
            manager.addResolver(&resolver);
        }
        const std::string path = "styles/main.css";
        const auto source = manager.open(path);
        EXPECT_EQ(source ? source->readAll() : "", c.chosen) << c.what;
        EXPECT_EQ(manager.exists(path), std::string(c.chosen) != "") << c.what;
    }
}

TEST(ResourceManager, DefaultResolverServesThePackThenImagesFromDisk) {
    test::TempDir dir;
    const std::string diskImage = dir.file("photo.png");
    const std::string diskWebp = dir.file("atlas.webp");
    ASSERT_TRUE(saveFile(diskImage, std::string_view("\x89PNG disk")));
    ASSERT_TRUE(saveFile(diskWebp, std::string_view("RIFF....WEBP")));
    const io::ResourcePack pack = packOf({{"layouts/main.vui", "<view/>"}, {diskImage, "from the pack"}});
    ResourceManager manager(&pack);

    test::LogCapture log;
    EXPECT_EQ(io::readAll(manager, "layouts/main.vui"), "<view/>");
    // A pack entry wins over a file of the same name.
    EXPECT_EQ(io::readAll(manager, diskImage), "from the pack");
    const std::string otherImage = dir.file("other.PNG");
    ASSERT_TRUE(saveFile(otherImage, std::string_view("disk bytes")));
    EXPECT_TRUE(manager.exists(otherImage));
    EXPECT_EQ(io::readAll(manager, otherImage), "disk bytes");
    // Only images come from the disk.
    EXPECT_FALSE(manager.exists(diskWebp));
    EXPECT_EQ(manager.open(diskWebp), nullptr);
    EXPECT_FALSE(manager.exists(ResourceKind::Layout, otherImage));
    EXPECT_TRUE(manager.exists(ResourceKind::Image, diskWebp));
    EXPECT_EQ(io::readAll(manager, "missing.vui"), "");
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST(ResourceManager, DefaultResolverLogsWhenAskedForWhatItRefused) {
    test::TempDir dir;
    ASSERT_TRUE(saveFile(dir.file("x.png"), std::string_view("png")));
    ResourceManager manager(nullptr);
    // With no other resolver registered, the one found is the default resolver.
    IResourceResolver* resolver = manager.findResolver(ResourceKind::Image, dir.file("x.png"));
    ASSERT_NE(resolver, nullptr);
    test::LogCapture log;
    EXPECT_EQ(resolver->load(ResourceKind::Text, "nowhere.txt"), nullptr);
    EXPECT_EQ(resolver->load(ResourceKind::Text, dir.file("x.png")), nullptr);
    EXPECT_EQ(log.errors(),
              (std::vector<std::string>{"Failed to load resource 'nowhere.txt'",
                                        "Failed to load resource '" + dir.file("x.png") + "'"}));
}
