#include "shell/diverse_platform_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/utf.h"
#include "engine/folders.h"
#include "tests/support/temp_dir.h"

namespace zoka {
namespace {

namespace fs = std::filesystem;
using engine::Folder;

// Process-wide folders with a chosen package and a fresh local data folder.
class DiversePlatformPathTest : public testing::Test {
protected:
    DiversePlatformPathTest() { folders_.set(Folder::LocalData, local()); }

    fs::path local() const { return dir_.path() / "local"; }

    test::TempDir dir_;
    engine::Folders folders_{[](const char*) { return std::optional<std::string>(); }};
    engine::ScopedFolders guard_{folders_};
};

TEST_F(DiversePlatformPathTest, PathsAreBuiltOnTheEngineFolders) {
    folders_.set(Folder::Package, "/opt/game/base.pkg");
    const std::u16string localText = utf8ToUtf16(local().string()) + u"/";
    EXPECT_EQ(DiversePlatformPath::GetLocalDataPath(), localText);
    EXPECT_TRUE(fs::is_directory(local()));
    EXPECT_EQ(DiversePlatformPath::GetStreamingAssetsPath(),
              u"jar:file:///opt/game/base.pkg!/assets/");
    EXPECT_EQ(DiversePlatformPath::GetStreamingAssetsPathNoPrefix(),
              u"/opt/game/base.pkg!/assets/");
    EXPECT_EQ(DiversePlatformPath::GetCustomFacePath(), u"/opt/game/base.pkg/");
    EXPECT_EQ(DiversePlatformPath::GetPhotoPath(), u"/opt/game/base.pkg/");
}

TEST_F(DiversePlatformPathTest, NonAsciiFoldersComeBackAsTheSameText) {
    folders_.set(Folder::Package, "/opt/\xE6\xB8\xB8\xE6\x88\x8F");
    EXPECT_EQ(DiversePlatformPath::GetCustomFacePath(), u"/opt/\u6e38\u620f/");
    EXPECT_EQ(DiversePlatformPath::GetStreamingAssetsPath(),
              u"jar:file:///opt/\u6e38\u620f!/assets/");
}

}  // namespace
}  // namespace zoka
