// Textures as content: pictures among the built-in resources and texture
// entries of bundles, loaded by type, kept while held, refused when they do
// not decode.

#include <gtest/gtest.h>

#include "engine/bundle.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/texture.h"
#include "tests/support/temp_dir.h"

namespace zoka::engine {
namespace {

// Encodes an untouched texture, since the tests look at the size and not at the colours. They ask
// for unequal sides, so a swap of width and height would be noticed.
std::vector<std::uint8_t> jpeg(std::int32_t width, std::int32_t height) {
    return Texture2(width, height, TextureFormat::RGB24).encodeToJpeg(90);
}

class TextureContent : public ::testing::Test {
protected:
    // The members are built in declaration order: the folder, the resources that read it, the
    // scope that installs them, then the log. The engine comes last and is destroyed first.
    TextureContent() : resources_(dir_.path()), scope_(resources_), guard_(log_) {}

    // Gives an empty reference when the content is missing, of another type or not decodable, so a
    // test can check it as a bool.
    Ref<Texture2> load(std::string_view path) {
        return refCast<Texture2>(engine.content().load(path, Texture2::staticType()));
    }
    // Looks for a part of the text, so a test does not depend on the full wording of a warning.
    bool warned(std::string_view part) const {
        for (const auto& e : log_.entries())
            if (e.severity == LogSeverity::Warning && e.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    test::TempDir dir_;
    BuiltInResources resources_;
    ScopedBuiltInResources scope_;
    CaptureLogSink log_;
    ScopedLogSink guard_;
    Engine engine;
};

TEST_F(TextureContent, ABuiltInPictureLoadsAsATextureNamedAfterItsPath) {
    // The file is written after resources_ was set up on the folder, so a lookup must also find
    // files that came later.
    writeFileAtomically(dir_.path() / "Image/ui/bg.jpg", jpeg(6, 3));
    const Ref<Texture2> t = load("Image/ui/bg");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name(), "bg");
    EXPECT_EQ(t->width(), 6);
    EXPECT_EQ(t->height(), 3);
    // Kept while held: the same texture again.
    EXPECT_EQ(load("Image/ui/bg"), t);
    // Not a text, not with its extension, nothing for a missing one.
    EXPECT_FALSE(engine.content().load("Image/ui/bg", TextAsset::staticType()));
    // Paths are given without their extension, so the real file name finds nothing.
    EXPECT_FALSE(load("Image/ui/bg.jpg"));
    EXPECT_FALSE(load("Image/ui/none"));
}

// The bytes are no picture in spite of the .png name. The load gives an empty reference and a
// warning instead of an exception.
TEST_F(TextureContent, APictureThatDoesNotDecodeIsNoTexture) {
    const std::uint8_t junk[] = {1, 2, 3, 4};
    writeFileAtomically(dir_.path() / "Image/ui/bad.png", junk);
    EXPECT_FALSE(load("Image/ui/bad"));
    EXPECT_TRUE(warned("bad"));
}

// An entry is decoded when it is asked for, so the bundle opens even with a junk entry inside. The
// type must match both ways: a text is not given as a texture, nor a texture as a text.
TEST_F(TextureContent, BundleTextureEntriesLoadByTypeOnly) {
    const std::uint8_t junk[] = {9, 9};
    BundleWriter w;
    w.add("pic", AssetType::Texture, jpeg(2, 5))
        .add("junk", AssetType::Texture, junk)
        .addText("note", "not a picture");
    const Ref<Bundle> bundle = Bundle::openBytes(w.bytes());
    Content& content = engine.content();
    const Ref<Texture2> pic =
        refCast<Texture2>(content.loadFromBundle(*bundle, "pic", Texture2::staticType()));
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->name(), "pic");
    EXPECT_EQ(pic->height(), 5);
    EXPECT_FALSE(content.loadFromBundle(*bundle, "junk", Texture2::staticType()));
    EXPECT_FALSE(content.loadFromBundle(*bundle, "note", Texture2::staticType()));
    EXPECT_FALSE(content.loadFromBundle(*bundle, "pic", TextAsset::staticType()));
}

}  // namespace
}  // namespace zoka::engine
