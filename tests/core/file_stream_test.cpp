// File streams: a round trip through a temporary folder, the path check
// (none installed refuses everything), the platform's argument errors for
// modes and accesses, and the errors of closed and one-way streams.

#include "core/file_stream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "core/array.h"
#include "core/exception.h"
#include "core/messages.h"
#include "core/utf.h"
#include "tests/support/error_kinds.h"
#include "tests/support/temp_dir.h"

namespace zoka {
namespace {

// The folder the check below lets streams into.
std::filesystem::path allowedRoot;

// A stand-in for the program's check: absolute paths under the root, with
// no "..".
std::optional<std::filesystem::path> underRoot(std::string_view path) {
    // Returns the path unchanged when it is accepted and nothing when it is refused.
    const std::filesystem::path p(path);
    // The added slash keeps a sibling folder out: with root "/tmp/a", the path "/tmp/ab/x" does
    // not start with "/tmp/a/".
    const std::string root = allowedRoot.string() + "/";
    if (!p.is_absolute() || !std::string(path).starts_with(root)) return std::nullopt;
    // Compares whole components, so a file named "a..b" passes while "sub/../x" is refused. The
    // prefix test alone would accept the latter.
    for (const auto& part : p)
        if (part == "..") return std::nullopt;
    return p;
}

// Gives each test an empty folder and a check that admits paths below it. Both the check and
// allowedRoot are global, so they are set up again for each test.
class FileStreamTest : public ::testing::Test {
protected:
    FileStreamTest() {
        allowedRoot = dir.path();
        setFilePathCheck(&underRoot);
    }
    // The destructor body runs before the members are destroyed, so the check is removed while the
    // folder still exists and does not carry over into another test.
    ~FileStreamTest() override { setFilePathCheck(nullptr); }

    std::u16string file(std::string_view name) const {
        return utf8ToUtf16((dir.path() / name).string());
    }
    // Reads through the standard library and not through FileStream, so a fault in the stream
    // cannot hide itself. A file that cannot be opened also reads as an empty string.
    std::string contents(std::string_view name) const {
        std::ifstream in(dir.path() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    test::TempDir dir;
};

// What a failed call left behind: the error's kind and a copy of its message.
struct Failure {
    ErrorKind kind;
    std::u16string message;
};

// Turns a HostError into a value the tests can compare. An empty result means that nothing was
// thrown, which is why callers ASSERT it before reading the kind. Other C++ exceptions pass
// through.
std::optional<Failure> failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const HostError& e) {
        return Failure{test::exactKind(e), e.exception()->message()->text()};
    }
    return std::nullopt;
}

TEST_F(FileStreamTest, WritesAndReadsBackAtThePosition) {
    {
        // The inner scope destroys the stream before the file is read back by other means.
        FileStream out(file("a.bin"), FileMode::Create);
        const std::uint8_t bytes[] = {1, 2, 3, 4, 5};
        out.write(bytes);
        EXPECT_EQ(out.length(), 5);
        EXPECT_EQ(out.position(), 5);
        // Moving back to 1 and writing one byte replaces the 2 with 9 and leaves the bytes after
        // it, giving 1, 9, 3, 4, 5.
        out.setPosition(1);
        const std::uint8_t over[] = {9};
        out.write(over);
        out.flush();
    }
    EXPECT_EQ(contents("a.bin"), std::string("\x01\x09\x03\x04\x05", 5));
    FileStream in(file("a.bin"), FileMode::Open, FileAccess::Read);
    EXPECT_TRUE(in.canRead());
    EXPECT_FALSE(in.canWrite());
    std::uint8_t got[8] = {};
    // The buffer holds 8 bytes but the file has 5, so the read returns the smaller count.
    EXPECT_EQ(in.read(got), 5u);
    EXPECT_EQ(got[1], 9);
    EXPECT_EQ(in.read(got), 0u);  // at the end
    in.setPosition(100);          // past the end reads nothing
    EXPECT_EQ(in.read(got), 0u);
}

// Each stream lives in its own block or is a temporary, so it is gone before the next one opens
// the same file.
TEST_F(FileStreamTest, ModesCreateTruncateAndAppendAsOnThePlatform) {
    { FileStream(file("m.bin"), FileMode::CreateNew).write(std::vector<std::uint8_t>{1, 2, 3}); }
    // CreateNew refuses a file that already exists, here the one written just above.
    const auto again = failureOf([&] { FileStream(file("m.bin"), FileMode::CreateNew); });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->kind, ErrorKind::IO);
    EXPECT_EQ(again->message, core::msg::fileExists(file("m.bin")));
    {
        FileStream append(file("m.bin"), FileMode::Append);
        // Append starts at the end of the three bytes already there.
        EXPECT_EQ(append.position(), 3);
        append.write(std::vector<std::uint8_t>{4});
        // Position 2 lies inside the old content, and an appending stream may not go back there.
        const auto back = failureOf([&] { append.setPosition(2); });
        ASSERT_TRUE(back);
        EXPECT_EQ(back->kind, ErrorKind::IO);
    }
    EXPECT_EQ(contents("m.bin"), std::string("\x01\x02\x03\x04", 4));
    { FileStream(file("m.bin"), FileMode::OpenOrCreate).write(std::vector<std::uint8_t>{7}); }
    // OpenOrCreate keeps an existing file and starts at 0, so the 7 replaces the first byte and
    // the other three remain.
    EXPECT_EQ(contents("m.bin"), std::string("\x07\x02\x03\x04", 4));
    { FileStream(file("m.bin"), FileMode::Truncate); }
    EXPECT_EQ(contents("m.bin"), "");
    { FileStream(file("new.bin"), FileMode::OpenOrCreate); }
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "new.bin"));
}

TEST_F(FileStreamTest, PathsOutsideTheCheckOrMissingFail) {
    // This path starts with the root, so it gets past the prefix test and is stopped by the ".."
    // test. It would lead to x.bin beside the temporary folder.
    const std::u16string climbing = file("sub/../../x.bin");
    const std::u16string outside = u"/etc/passwd";
    const std::u16string relative = u"x.bin";
    for (const std::u16string& path : {climbing, outside, relative}) {
        // OpenOrCreate would make a missing file, so a refusal that came too late would leave
        // x.bin behind; the check after the loop looks for it.
        const auto f = failureOf([&] { FileStream(path, FileMode::OpenOrCreate); });
        ASSERT_TRUE(f) << utf16ToUtf8(path);
        EXPECT_EQ(f->kind, ErrorKind::UnauthorizedAccess);
        EXPECT_EQ(f->message, core::msg::pathDenied(path));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "x.bin"));
    const auto missing = failureOf([&] { FileStream(file("none.bin"), FileMode::Open); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind, ErrorKind::FileNotFound);
    EXPECT_EQ(missing->message, core::msg::fileNotFound(file("none.bin")));
    // Create can make a file but not its folder, and a missing folder has its own error kind.
    const auto noFolder = failureOf([&] { FileStream(file("no/x.bin"), FileMode::Create); });
    ASSERT_TRUE(noFolder);
    EXPECT_EQ(noFolder->kind, ErrorKind::DirectoryNotFound);
    // A folder or a named pipe is no file to stream (a pipe would block).
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    // Both names pass underRoot: "." becomes the root followed by "/.". The refusal therefore
    // comes from the stream looking at what the path is.
    for (const char* name : {"pipe", "."}) {
        const auto f = failureOf([&] { FileStream(file(name), FileMode::Open, FileAccess::Read); });
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(f->kind, ErrorKind::UnauthorizedAccess) << name;
    }
}

TEST_F(FileStreamTest, WithNoCheckInstalledEveryOpenIsRefused) {
    setFilePathCheck(nullptr);
    const auto f = failureOf([&] { FileStream(file("a.bin"), FileMode::Create); });
    ASSERT_TRUE(f);
    EXPECT_EQ(f->kind, ErrorKind::UnauthorizedAccess);
    // The refusal has to come before the file is created.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "a.bin"));
}

TEST_F(FileStreamTest, BadModesAndAccessesFailBeforeThePathIsLookedAt) {
    // The casts build enum values that have no named member, such as 0 and 7 for the mode.
    const auto mode = [](int m) { return static_cast<FileMode>(m); };
    const auto access = [](int a) { return static_cast<FileAccess>(a); };
    const std::u16string badMode = u"Enum value was out of legal range.\nParameter name: mode";
    const std::u16string badAccess = u"Enum value was out of legal range.\nParameter name: access";
    const struct {
        FileMode mode;
        // Empty means that no access is passed to the constructor.
        std::optional<FileAccess> access;
        ErrorKind kind;
        std::u16string message;
    } cases[] = {
        {mode(0), {}, ErrorKind::ArgumentOutOfRange, badMode},
        {mode(7), FileAccess::Read, ErrorKind::ArgumentOutOfRange, badMode},
        {FileMode::Open, access(0), ErrorKind::ArgumentOutOfRange, badAccess},
        {FileMode::Open, access(4), ErrorKind::ArgumentOutOfRange, badAccess},
        {FileMode::Create, FileAccess::Read, ErrorKind::Argument,
         u"Combining FileMode: Create with FileAccess: Read is invalid."},
        {FileMode::CreateNew, FileAccess::Read, ErrorKind::Argument,
         u"Combining FileMode: CreateNew with FileAccess: Read is invalid."},
        {FileMode::Truncate, FileAccess::Read, ErrorKind::Argument,
         u"Combining FileMode: Truncate with FileAccess: Read is invalid."},
        {FileMode::Append, FileAccess::Read, ErrorKind::Argument,
         u"Combining FileMode: Append with FileAccess: Read is invalid."},
        {FileMode::Append, FileAccess::ReadWrite, ErrorKind::Argument,
         u"Append access can be requested only in write-only mode."},
    };
    // The named pairs fail because they are contradictory: Create, CreateNew, Truncate and Append
    // need writing. Append with ReadWrite has a message of its own, since it does include writing.
    for (const auto& c : cases) {
        // The path is outside: the argument error comes first.
        const auto f = failureOf([&] { FileStream(u"/etc/passwd", c.mode, c.access); });
        ASSERT_TRUE(f) << utf16ToUtf8(c.message);
        EXPECT_EQ(f->kind, c.kind) << utf16ToUtf8(c.message);
        EXPECT_EQ(f->message, c.message);
    }
    // underRoot would refuse an empty path as UnauthorizedAccess, so the Argument kind shows that
    // emptiness is tested before the check runs.
    const auto empty = failureOf([] { FileStream(u"", FileMode::Open); });
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->kind, ErrorKind::Argument);
}

TEST_F(FileStreamTest, ClosedAndOneWayStreamsFail) {
    FileStream s(file("c.bin"), FileMode::Create, FileAccess::Write);
    std::uint8_t buffer[2] = {};
    // The stream is still open here, so the error is about the direction and not about closing.
    const auto readOnWrite = failureOf([&] { (void)s.read(buffer); });
    ASSERT_TRUE(readOnWrite);
    EXPECT_EQ(readOnWrite->kind, ErrorKind::NotSupported);
    s.close();
    s.close();  // twice is fine
    // Opened for writing, the stream stops reporting that it can write once it is closed.
    EXPECT_FALSE(s.canWrite());
    // The read here was NotSupported while the stream was open. After closing it has to be
    // ObjectDisposed, so being closed is tested before the direction.
    const std::function<void()> afterClose[] = {
        [&] { (void)s.read(buffer); }, [&] { s.write(buffer); },  [&] { (void)s.length(); },
        [&] { (void)s.position(); },   [&] { s.setPosition(0); }, [&] { s.flush(); }};
    for (const auto& f : afterClose) {
        const auto failure = failureOf(f);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, ErrorKind::ObjectDisposed);
        EXPECT_EQ(failure->message, u"Cannot access a closed file.");
    }
    // The file exists because the write-only stream above created it.
    FileStream r(file("c.bin"), FileMode::Open, FileAccess::Read);
    const auto writeOnRead = failureOf([&] { r.write(buffer); });
    ASSERT_TRUE(writeOnRead);
    EXPECT_EQ(writeOnRead->kind, ErrorKind::NotSupported);
    // A negative position is refused, unlike the position past the end in the first test.
    const auto negative = failureOf([&] { r.setPosition(-1); });
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->kind, ErrorKind::ArgumentOutOfRange);
}

}  // namespace
}  // namespace zoka
