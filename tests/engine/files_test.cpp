/*
 * Tests the file functions and the path check they depend on, working in client folders made anew
 * for each test that uses them. A path that leaves these folders is refused with FolderError
 * before anything is touched, while an operation that fails on an accepted path gives FileError.
 * Whole-file writes go through a temporary file that takes the target's place only on commit, so
 * the tests look at both paths. Errors are mostly compared as complete texts, which errorOf takes
 * out of the exception.
 */
#include "engine/files.h"

#include <gtest/gtest.h>

#include "engine/folders.h"
#include "engine/messages.h"
#include "tests/engine/client_folders.h"

namespace zoka::engine {
namespace {

namespace fs = std::filesystem;

// The iterators cannot be converted to bytes themselves, so the braces choose the constructor that
// copies a range: one element for each character and no NUL at the end.
std::vector<std::uint8_t> bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

// Only the named error type is caught. Any other exception leaves the function and fails the test,
// so the type is checked along with the text. An action that succeeds gives "(no error)", which
// matches no expected message.
template <class Error, class F>
std::string errorOf(F&& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

class FilesTest : public testing::Test {
protected:
    // Joins without reducing the result: "../victim.txt" keeps its dots, so the functions under
    // test receive the path as a script would pass it.
    std::string inLocal(std::string_view name) const { return (dirs_.local() / name).string(); }

    test::ClientFolders dirs_;
};

TEST_F(FilesTest, CheckedPathsStayInsideTheClientsFolders) {
    const fs::path outside = dirs_.root() / "outside";
    fs::create_directories(outside);
    // Two links with different targets: "out" leads outside the client's folders, "in" to the
    // folder sub within them. Only the first may be refused.
    fs::create_directory_symlink(outside, dirs_.local() / "out");
    fs::create_directories(dirs_.local() / "sub");
    fs::create_directory_symlink(dirs_.local() / "sub", dirs_.local() / "in");
    // A row either has an accepted path in `inside` or a text in `error`; the loop below tells
    // them apart by whether `error` is empty.
    struct Case {
        std::string path;
        fs::path inside;  // or the whole error text
        std::string error;
    };
    const std::string local = dirs_.local().string();
    // Accepted paths come back with their dots resolved, even where img does not exist, but with
    // links left as they are: "in/f" does not become "sub/f". The row with local + "x/y" is a
    // neighbour whose name merely begins like the local folder, so comparing plain prefixes would
    // wrongly accept it. The NUL row needs its explicit length of 4, or the literal would end
    // before the NUL.
    const Case cases[] = {
        {local + "/a.bundle", dirs_.local() / "a.bundle", ""},
        {local + "/", dirs_.local(), ""},
        {local + "/img/../x.png", dirs_.local() / "x.png", ""},
        {local + "/in/f", dirs_.local() / "in/f", ""},
        {dirs_.streaming().string() + "/AssetBundles/b", dirs_.streaming() / "AssetBundles/b", ""},
        {dirs_.package().string() + "/assets/../x", dirs_.package() / "x", ""},
        {(dirs_.root() / "photos/p.jpg").string(), dirs_.root() / "photos/p.jpg", ""},
        {local + "/../outside/x", "", "path leaves its folder: ../outside/x"},
        {local + "/img/../../x", "", "path leaves its folder: img/../../x"},
        {local + "/out/x", "", "path leaves its folder through a symbolic link: out/x"},
        {local + "x/y", "", "path lies outside the client's folders: " + local + "x/y"},
        {"/etc/passwd", "", "path lies outside the client's folders: /etc/passwd"},
        {"a/b", "", "path is not absolute: a/b"},
        {"", "", "path is not absolute: "},
        {local + std::string("/a\0b", 4), "", "path contains a NUL character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.error.empty()) {
            EXPECT_EQ(folders().checkedPath(c.path), c.inside);
        } else {
            EXPECT_EQ(errorOf<FolderError>([&] { (void)folders().checkedPath(c.path); }), c.error);
        }
    }
}

TEST_F(FilesTest, WholeFilesGoInAndComeOut) {
    const std::string path = inLocal("img/Login/a.png");
    EXPECT_FALSE(fileExists(path));
    // -1 stands for no file, which keeps it apart from the length 0 of an empty file further down.
    EXPECT_EQ(fileLength(path), -1);
    writeAllBytes(path, bytesOf("picture"));  // the folders above are made
    EXPECT_TRUE(fileExists(path));
    EXPECT_EQ(fileLength(path), 7);
    EXPECT_EQ(readAllBytes(path), bytesOf("picture"));
    // Writing again replaces the old content entirely: the length drops from 7 to 0, and no
    // temporary file remains.
    writeAllBytes(path, bytesOf(""));
    EXPECT_EQ(fileLength(path), 0);
    EXPECT_FALSE(fs::exists(temporaryPathFor(path)));
    // A folder is no file.
    EXPECT_FALSE(fileExists(inLocal("img")));
    EXPECT_EQ(fileLength(inLocal("img")), -1);
}

TEST_F(FilesTest, FoldersAreMadeAndFilesDeleted) {
    makeFolders(inLocal("a/b/c"));
    EXPECT_TRUE(fs::is_directory(dirs_.local() / "a/b/c"));
    makeFolders(inLocal("a/b/c"));  // already there: fine
    writeAllBytes(inLocal("a/f"), bytesOf("x"));
    // The result says whether a file was removed, so deleting the same file again is no error but
    // gives false. A folder is different: it throws and stays in place.
    EXPECT_TRUE(deleteFile(inLocal("a/f")));
    EXPECT_FALSE(deleteFile(inLocal("a/f")));
    EXPECT_EQ(errorOf<FileError>([&] { deleteFile(inLocal("a/b")); }),
              std::string(msg::kNotAFile) + (dirs_.local() / "a/b").string());
    EXPECT_TRUE(fs::is_directory(dirs_.local() / "a/b"));
}

TEST_F(FilesTest, EveryOperationRefusesAPathThatLeaves) {
    const fs::path victim = dirs_.root() / "victim.txt";
    test::ClientFolders::writeText(victim, "keep");
    // The target exists and could be read or written, so a refusal can only come from the path
    // check and not from a missing file.
    const std::string escape = inLocal("../victim.txt");
    const std::string expected = "path leaves its folder: ../victim.txt";
    EXPECT_EQ(errorOf<FolderError>([&] { fileExists(escape); }), expected);
    EXPECT_EQ(errorOf<FolderError>([&] { fileLength(escape); }), expected);
    EXPECT_EQ(errorOf<FolderError>([&] { readAllBytes(escape); }), expected);
    EXPECT_EQ(errorOf<FolderError>([&] { writeAllBytes(escape, bytesOf("lost")); }), expected);
    EXPECT_EQ(errorOf<FolderError>([&] { makeFolders(escape); }), expected);
    EXPECT_EQ(errorOf<FolderError>([&] { deleteFile(escape); }), expected);
    // The write and the delete above were both attempted on this file; its old text shows that
    // they were refused before any change was made.
    EXPECT_EQ(test::ClientFolders::readText(victim), "keep");
}

TEST_F(FilesTest, ReadingWhatIsNotThereIsAClearError) {
    const std::string path = inLocal("missing.bin");
    // The message consists of the fixed beginning, the path as it was given and the system's own
    // reason.
    EXPECT_EQ(errorOf<FileError>([&] { readAllBytes(path); }),
              std::string(msg::kCannotReadFile) + path + ": No such file or directory");
}

TEST_F(FilesTest, AnAtomicWriteChangesTheTargetOnlyOnCommit) {
    const fs::path target = dirs_.local() / "bundle.bin";
    test::ClientFolders::writeText(target, "old");
    {
        // The inner block ends without a commit, so the writer's destructor has to remove the
        // temporary file and leave the target alone. While the writer lives, the new bytes are
        // only in the temporary file.
        AtomicFileWriter w(target);
        w.write(bytesOf("new, but never committed"));
        EXPECT_TRUE(fs::exists(temporaryPathFor(target)));
        EXPECT_EQ(test::ClientFolders::readText(target), "old");
    }
    EXPECT_EQ(test::ClientFolders::readText(target), "old");
    EXPECT_FALSE(fs::exists(temporaryPathFor(target)));

    AtomicFileWriter w(target);
    // Separate writes are appended: "ne" and "w" make "new". They reach the target together on
    // commit, and the temporary file is gone afterwards.
    w.write(bytesOf("ne"));
    w.write(bytesOf("w"));
    w.commit();
    EXPECT_EQ(test::ClientFolders::readText(target), "new");
    EXPECT_FALSE(fs::exists(temporaryPathFor(target)));
}

TEST_F(FilesTest, AWriteThatCannotFinishLeavesTheOldFile) {
    const fs::path target = dirs_.local() / "f.txt";
    test::ClientFolders::writeText(target, "old");
    // A folder at the temporary path cannot be opened as a file, so the write fails before the
    // target is involved.
    fs::create_directory(temporaryPathFor(target));  // the temporary file cannot be made
    const std::string error =
        errorOf<FileError>([&] { writeFileAtomically(target, bytesOf("new")); });
    // Only the beginning is compared, because the system's reason follows it.
    EXPECT_TRUE(error.starts_with(std::string(msg::kCannotWriteFile) + target.string() + ": "))
        << error;
    EXPECT_EQ(test::ClientFolders::readText(target), "old");
}

TEST(CombinePath, JoinsWithOneSeparatorAndKeepsTheNameBelow) {
    EXPECT_EQ(combinePath("/data/local", "a.png"), "/data/local/a.png");
    EXPECT_EQ(combinePath("/data/local/", "a.png"), "/data/local/a.png");
    // Several separators at the join become one. A name that begins with a separator is still
    // placed below the folder, whereas the / operator of std::filesystem would take "/sub/a.png"
    // as absolute and drop the folder.
    EXPECT_EQ(combinePath("/data/local//", "/sub/a.png"), "/data/local/sub/a.png");
    // The root keeps its only separator, so the result stays absolute and does not start with two.
    EXPECT_EQ(combinePath("/", "etc"), "/etc");
    EXPECT_EQ(combinePath("", "a"), "a");
    EXPECT_EQ(combinePath("/data", ""), "/data");
}

}  // namespace
}  // namespace zoka::engine
