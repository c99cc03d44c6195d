/*
 * Checks how a folder table is filled from an environment, from command-line options and by direct
 * choice, and how names are joined under a root without leaving it. Each Folders made here gets a
 * fake environment, so the variables of the machine running the tests play no part. Error cases go
 * through errorOf, which turns a FolderError into its text for comparison. The join cases are
 * tables run by expectJoins, first on names alone and then over real symbolic links in a temporary
 * folder.
 */
#include "engine/folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/messages.h"
#include "tests/support/temp_dir.h"

namespace zoka::engine {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

// The returned function owns the map, so it may outlive the caller's argument. A missing name
// gives nullopt, while a name set to "" gives an empty string; the tests below need both.
EnvironmentLookup fakeEnvironment(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

// Catches FolderError alone, so an exception of another type still fails the test. An action that
// throws nothing gives "(no error)", which then shows up as a plain text mismatch.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const FolderError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(Folders, DefaultsLieUnderTheUserDataFolder) {
    struct Case {
        std::map<std::string, std::string> env;
        fs::path base;
    };
    // XDG_DATA_HOME wins over HOME when it is absolute, and HOME is not needed then. With "/xdg/"
    // the expected base is /xdg/zlclient, so a slash at the end of the variable makes no
    // difference.
    const Case cases[] = {
        {{{"HOME", "/home/u"}}, "/home/u/.local/share/zlclient"},
        {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/xdg/"}}, "/xdg/zlclient"},
        // A relative XDG_DATA_HOME is to be ignored.
        {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "rel"}}, "/home/u/.local/share/zlclient"},
        {{{"XDG_DATA_HOME", "/xdg"}}, "/xdg/zlclient"},
    };
    for (const Case& c : cases) {
        Folders f(fakeEnvironment(c.env));
        EXPECT_EQ(f.path(Folder::Package), c.base / "package");
        EXPECT_EQ(f.path(Folder::StreamingAssets), c.base / "package/assets");
        EXPECT_EQ(f.path(Folder::Photos), c.base / "photos");
    }
}

TEST(Folders, WithoutAnyUserFolderOnlyChosenFoldersAreKnown) {
    // An empty HOME has to count as none. Joined as it stands, it would give a relative path in
    // place of the error.
    Folders f(fakeEnvironment({{"HOME", ""}}));
    EXPECT_EQ(errorOf([&] { f.path(Folder::Photos); }),
              "no folder known for photos: set HOME, XDG_DATA_HOME, or the folder's option or "
              "variable");
    // The assets folder is derived from the package folder, so choosing the package is enough to
    // make it known, even with no user folder.
    f.set(Folder::Package, "/pkg");
    EXPECT_EQ(f.path(Folder::StreamingAssets), "/pkg/assets");
}

TEST(Folders, EnvironmentVariablesChooseFolders) {
    Folders f(fakeEnvironment({{"HOME", "/home/u"}}));
    // Two environments are in play: the constructor's supplies the user data folder, and this one
    // the variables that choose single folders.
    f.configureFromEnvironment(fakeEnvironment({
        {"ZOKA_PACKAGE_DIR", "/opt/pkg/"},
        {"ZOKA_PHOTOS_DIR", "/pics/./x/.."},
        {"ZOKA_STREAMING_ASSETS_DIR", ""},  // empty counts as unset
    }));
    // Paths compare element by element, and a slash at the end counts as an empty last element, so
    // this holds only if that slash is dropped.
    EXPECT_EQ(f.path(Folder::Package), "/opt/pkg");
    // "/pics/./x/.." loses the ".", then x and ".." cancel out, which leaves /pics.
    EXPECT_EQ(f.path(Folder::Photos), "/pics");
    EXPECT_EQ(f.path(Folder::StreamingAssets), "/opt/pkg/assets");
    f.configureFromEnvironment(fakeEnvironment({{"ZOKA_STREAMING_ASSETS_DIR", "/sa"}}));
    // A value of its own beats the one derived from the package folder.
    EXPECT_EQ(f.path(Folder::StreamingAssets), "/sa");
}

TEST(Folders, OptionsChooseFoldersAndLeaveTheRest) {
    Folders f(fakeEnvironment({{"HOME", "/home/u"}}));
    // "--package-dir" takes the next argument as its folder, and the "=" form carries its own.
    // "--data-dirx" only begins like an option and is passed on. "--" ends the options but stays
    // in the rest, so the "/late" after it is not read and Photos keeps /ph.
    const std::vector<std::string> args = {
        "run",         "--package-dir",     "/p1", "--photos-dir=/ph",  "a.cs",
        "--data-dirx", "--package-dir=/p2", "--",  "--photos-dir=/late"};
    const std::vector<std::string> rest = f.configureFromArgs(args);
    const std::vector<std::string> expectedRest = {"run", "a.cs", "--data-dirx", "--",
                                                   "--photos-dir=/late"};
    EXPECT_EQ(rest, expectedRest);
    EXPECT_EQ(f.path(Folder::Package), "/p2");  // the last one wins
    EXPECT_EQ(f.path(Folder::Photos), "/ph");
}

TEST(Folders, OptionWithoutAFolderIsRefused) {
    Folders f(fakeEnvironment({{"HOME", "/home/u"}}));
    // The folder can be missing in three ways: no argument left, nothing after "=", or an empty
    // next argument. The message names the bare option in each.
    const std::vector<std::vector<std::string>> cases = {
        {"--data-dir"}, {"--data-dir="}, {"x", "--data-dir", ""}};
    for (const auto& args : cases) {
        EXPECT_EQ(errorOf([&] { f.configureFromArgs(args); }), "option needs a folder: --data-dir");
    }
}

TEST(Folders, RelativeFoldersAreTakenFromTheWorkingDirectory) {
    Folders f(fakeEnvironment({}));
    f.set(Folder::Package, "rel/pkg/");
    EXPECT_EQ(f.path(Folder::Package), fs::current_path() / "rel/pkg");
}

TEST(Folders, LocalDataIsCreatedOnFirstUse) {
    TempDir home;
    Folders f(fakeEnvironment({{"HOME", home.path().string()}}));
    const fs::path expected = home.path() / ".local/share/zlclient/local";
    // This has to come before the first path() call, since asking for LocalData is what creates
    // it, missing parents included.
    EXPECT_FALSE(fs::exists(expected));
    EXPECT_EQ(f.path(Folder::LocalData), expected);
    EXPECT_TRUE(fs::is_directory(expected));

    f.set(Folder::LocalData, home.path() / "chosen/deep");
    EXPECT_EQ(f.path(Folder::LocalData), home.path() / "chosen/deep");
    EXPECT_TRUE(fs::is_directory(home.path() / "chosen/deep"));
}

TEST(Folders, LocalDataThatCannotBeCreatedIsAClearError) {
    TempDir home;
    // The stream is a temporary, closed at the end of this statement, so the file is on disk
    // before it is used. A regular file in the place of a parent folder makes creation fail
    // whatever the user's rights.
    std::ofstream(home.path() / "file") << "x";
    Folders f(fakeEnvironment({}));
    f.set(Folder::LocalData, home.path() / "file/local");
    const std::string error = errorOf([&] { f.path(Folder::LocalData); });
    const std::string start =
        std::string(msg::kCannotCreateFolder) + (home.path() / "file/local").string() + ": ";
    // The system's wording varies, so just the fixed start is compared.
    EXPECT_EQ(error.substr(0, start.size()), start);
    EXPECT_GT(error.size(), start.size());  // the system's reason follows
}

TEST(Folders, ScopedFoldersReplacesTheProcessWideOne) {
    Folders& before = folders();
    {
        Folders mine(fakeEnvironment({}));
        mine.set(Folder::Package, "/mine");
        // Declared after `mine` and so destroyed before it: the previous folders are back in place
        // before `mine` goes away.
        ScopedFolders guard(mine);
        EXPECT_EQ(&folders(), &mine);
        EXPECT_EQ(folders().inside(Folder::Package, "a/b"), "/mine/a/b");
    }
    EXPECT_EQ(&folders(), &before);
}

struct JoinCase {
    std::string_view relative;
    // The result under the root, or the whole error text.
    std::string_view inside;
    // Empty means that the join has to succeed; otherwise `inside` is not looked at.
    std::string_view error;
};

void expectJoins(const fs::path& root, std::span<const JoinCase> cases) {
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(std::string(c.relative));
        if (c.error.empty()) {
            // root / "" would add a slash at the end and so compare unequal to root, hence the
            // separate case.
            EXPECT_EQ(joinInside(root, c.relative), c.inside.empty() ? root : root / c.inside);
        } else {
            EXPECT_EQ(errorOf([&] { (void)joinInside(root, c.relative); }), c.error);
        }
    }
}

TEST(JoinInside, NamesStayInsideTheirFolder) {
    using namespace std::string_view_literals;
    // Steps are counted by name: "a/b/../../c" goes two down, two up and ends at c, while
    // "a/../../x" goes one down and two up and is refused. The NUL case needs the sv suffix,
    // because a view made from a plain literal would end at "a".
    const JoinCase cases[] = {
        {"a.txt", "a.txt", ""},
        {"dir/b.txt", "dir/b.txt", ""},
        {"./a//b/", "a/b", ""},
        {"a/../b", "b", ""},
        {"a/b/../../c", "c", ""},
        {"", "", ""},
        {"a/..", "", ""},
        {"...", "...", ""},
        {"..a/b..", "..a/b..", ""},
        {"~/x", "~/x", ""},
        {"..\\x", "..\\x", ""},  // a backslash is part of a name here
        {"..", "", "path leaves its folder: .."},
        {"../x", "", "path leaves its folder: ../x"},
        {"a/../../x", "", "path leaves its folder: a/../../x"},
        {"./..", "", "path leaves its folder: ./.."},
        {"/etc/passwd", "", "path is not relative: /etc/passwd"},
        {"//x", "", "path is not relative: //x"},
        {"a\0/../../x"sv, "", "path contains a NUL character"},
    };
    expectJoins("/nonexistent/root", cases);
}

class JoinInsideLinks : public testing::Test {
protected:
    // A link's relative target is read from the folder holding the link. So "../sub" in sub leads
    // back to sub itself, and "../../outside" leads out of the root. "dangling" points to a file
    // that is never made, and "loop" to itself.
    void SetUp() override {
        fs::create_directories(root() / "sub");
        fs::create_directories(tmp_.path() / "outside");
        std::ofstream(root() / "file.txt") << "x";
        fs::create_directory_symlink(root() / "sub", root() / "in");
        fs::create_directory_symlink("../sub", root() / "sub" / "up");
        fs::create_directory_symlink(tmp_.path() / "outside", root() / "out");
        fs::create_directory_symlink("../../outside", root() / "sub" / "sneak");
        fs::create_symlink(tmp_.path() / "outside" / "new.txt", root() / "dangling");
        fs::create_symlink("loop", root() / "loop");
        fs::create_directory_symlink(root(), tmp_.path() / "alias");
    }
    // One level below the temporary folder, which leaves room for "outside" and "alias" beside it.
    fs::path root() const { return tmp_.path() / "root"; }

    TempDir tmp_;
};

TEST_F(JoinInsideLinks, LinksAreFollowedWhereTheyExist) {
    // Links are followed for the check only: the result keeps the name as given, "in/f" and not
    // "sub/f". A last part that does not exist is no excuse, so "out/new.txt" is refused because
    // "out" already leads away.
    const JoinCase cases[] = {
        {"in/f", "in/f", ""},
        {"sub/up/up/f", "sub/up/up/f", ""},
        {"file.txt/x", "file.txt/x", ""},
        {"out/..", "", ""},  // ".." is resolved by name, before any link
        {"out", "", "path leaves its folder through a symbolic link: out"},
        {"out/new.txt", "", "path leaves its folder through a symbolic link: out/new.txt"},
        {"in/sneak/f", "", "path leaves its folder through a symbolic link: in/sneak/f"},
        {"dangling", "", "path goes through a symbolic link that does not resolve: dangling"},
        {"loop/x", "", "path goes through a symbolic link that does not resolve: loop/x"},
    };
    expectJoins(root(), cases);
}

TEST_F(JoinInsideLinks, ARootReachedThroughALinkStillWorks) {
    const JoinCase cases[] = {
        {"sub/f", "sub/f", ""},
        {"out/f", "", "path leaves its folder through a symbolic link: out/f"},
    };
    // The root has to be resolved as well for the comparison. Otherwise sub/f, which really lies
    // under "root", would seem to be outside "alias".
    expectJoins(tmp_.path() / "alias", cases);
}

}  // namespace
}  // namespace zoka::engine
