// The download cache: entries under checked names inside its folder, the
// space they take and clearing them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content_cache.h"
#include "engine/folders.h"
#include "tests/engine/client_folders.h"

namespace zoka::engine {
namespace {

namespace fs = std::filesystem;
using test::ClientFolders;

// ContentCache is used through static functions, so what it works on is set by the folders in
// `dirs_`. Each test gets a new fixture and with it new folders, so entries do not carry over from
// one test to the next.
class ContentCacheTest : public ::testing::Test {
protected:
    ClientFolders dirs_;
};

TEST_F(ContentCacheTest, EntriesAreFilesUnderTheCacheFolder) {
    EXPECT_EQ(ContentCache::folder(), dirs_.local() / "cache");
    EXPECT_TRUE(fs::is_directory(dirs_.local() / "cache"));
    const fs::path bundle = ContentCache::pathOf("bundles/ui.bundle");
    EXPECT_EQ(bundle, dirs_.local() / "cache/bundles/ui.bundle");
    EXPECT_FALSE(ContentCache::isCached("bundles/ui.bundle"));
    ClientFolders::writeText(bundle, "12345");
    ClientFolders::writeText(ContentCache::pathOf("a.png"), "abc");
    // A folder without files, made so that the total below shows that folders add nothing to the
    // space.
    fs::create_directories(ContentCache::pathOf("empty"));
    EXPECT_TRUE(ContentCache::isCached("bundles/ui.bundle"));
    // The name is reduced before the lookup: "./bundles/../a.png" becomes "a.png", which was
    // written above.
    EXPECT_TRUE(ContentCache::isCached("./bundles/../a.png"));
    EXPECT_FALSE(ContentCache::isCached("bundles"));  // a folder is no entry
    // 5 bytes of "12345" and 3 of "abc".
    EXPECT_EQ(ContentCache::spaceOccupied(), 8u);
}

TEST_F(ContentCacheTest, ClearingRemovesEveryEntryAndKeepsTheFolder) {
    // An entry two folders deep: clearing has to take x and x/y away as well, or the cache folder
    // would not be empty below.
    ClientFolders::writeText(ContentCache::pathOf("x/y/z.bin"), "zz");
    ClientFolders::writeText(ContentCache::pathOf("top.bin"), "t");
    EXPECT_TRUE(ContentCache::clear());
    EXPECT_TRUE(fs::is_directory(dirs_.local() / "cache"));
    EXPECT_TRUE(fs::is_empty(dirs_.local() / "cache"));
    EXPECT_FALSE(ContentCache::isCached("top.bin"));
    EXPECT_EQ(ContentCache::spaceOccupied(), 0u);
    EXPECT_TRUE(ContentCache::clear());  // nothing to clear
}

TEST_F(ContentCacheTest, NamesThatLeaveOrNameTheCacheAreRefused) {
    // The names climb out, are absolute, or come back to the cache folder itself, as "a/.." does.
    // The last one needs its length of 3 given, since a plain literal would end at the NUL and
    // become the valid name "a".
    for (const std::string& name :
         {std::string("../settings.bin"), std::string("a/../../b"), std::string("/etc/passwd"),
          std::string(""), std::string("."), std::string("a/.."), std::string("a\0b", 3)}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(ContentCache::pathOf(name), FolderError);
        EXPECT_THROW(ContentCache::isCached(name), FolderError);
    }
}

TEST_F(ContentCacheTest, LinksOutOfTheCacheAreNeitherFollowedNorCountedNorCleared) {
    const fs::path outside = dirs_.root() / "outside";
    // Called for its effect alone: the links made below need the cache folder to exist on disk.
    ContentCache::folder();
    ClientFolders::writeText(outside / "big.bin", std::string(1000, 'b'));
    fs::create_directory_symlink(outside, dirs_.local() / "cache/out");
    fs::create_symlink(outside / "big.bin", dirs_.local() / "cache/big.bin");
    ClientFolders::writeText(ContentCache::pathOf("own.bin"), "own");
    // Both kinds of link are refused: a linked folder in the middle of the name, and an entry that
    // is itself a link.
    EXPECT_THROW(ContentCache::pathOf("out/big.bin"), FolderError);
    EXPECT_THROW(ContentCache::isCached("big.bin"), FolderError);
    // Only the 3 bytes of own.bin count; the 1000 bytes behind the links do not.
    EXPECT_EQ(ContentCache::spaceOccupied(), 3u);
    // Clearing removes the links themselves, so the folder ends up empty while the file they point
    // to keeps its size.
    EXPECT_TRUE(ContentCache::clear());
    EXPECT_TRUE(fs::is_empty(dirs_.local() / "cache"));
    EXPECT_EQ(ClientFolders::readText(outside / "big.bin").size(), 1000u);  // the target stays
}

}  // namespace
}  // namespace zoka::engine
