/*
 * Gives scripts file access over POSIX descriptors, with failures raised as host exceptions.
 * Opening passes through three gates in order: argument checks, the installed path check, then the
 * system open and a test that the result is a regular file. After that the stream keeps its own
 * position and passes it to pread and pwrite, so the descriptor's kernel offset plays no part. The
 * descriptor doubles as the open/closed state: -1 means closed, and reading, writing, seeking and
 * the length all test it first or right after their argument check. The script-facing helpers copy
 * between script arrays and byte buffers around the same read and write methods.
 */
#include "core/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/array.h"
#include "core/binder.h"
#include "core/messages.h"
#include "core/utf.h"

namespace zoka {
namespace {

std::atomic<FilePathCheck> installedCheck{nullptr};

// Indexed by the enum's numeric value. Both enums start at 1, so entry 0 is only a filler.
constexpr std::array<std::u16string_view, 7> kModeNames = {
    u"", u"CreateNew", u"Create", u"Open", u"OpenOrCreate", u"Truncate", u"Append"};
constexpr std::array<std::u16string_view, 4> kAccessNames = {u"", u"Read", u"Write", u"ReadWrite"};

// The access values act as bits: ReadWrite is 3, and 3 & 2 is nonzero, while Read gives 1 & 2 = 0.
bool writes(FileAccess a) {
    return static_cast<std::int32_t>(a) & static_cast<std::int32_t>(FileAccess::Write);
}
bool reads(FileAccess a) {
    return static_cast<std::int32_t>(a) & static_cast<std::int32_t>(FileAccess::Read);
}

// 1. The path text, 2. the mode and access values, 3. their combination,
// as the platform checks them before it looks at the file.
FileAccess checkedArguments(std::u16string_view path, FileMode mode,
                            std::optional<FileAccess> given) {
    if (path.empty()) throwArgumentError(ErrorKind::Argument, core::msg::kEmptyPath, u"path");
    const auto m = static_cast<std::int32_t>(mode);
    // Must come before the name lookups below, which index by these numbers: a script can pass an
    // enum value outside the declared ones.
    if (m < 1 || m > 6)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kEnumOutOfRange, u"mode");
    // Append has to default to Write, because ReadWrite would be refused by the last check here.
    const FileAccess access =
        given.value_or(mode == FileMode::Append ? FileAccess::Write : FileAccess::ReadWrite);
    const auto a = static_cast<std::int32_t>(access);
    if (a < 1 || a > 3)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kEnumOutOfRange, u"access");
    // OpenOrCreate is left out on purpose of this set, so it may be combined with Read; Truncate
    // with Read is refused.
    const bool creates = mode == FileMode::CreateNew || mode == FileMode::Create ||
                         mode == FileMode::Truncate || mode == FileMode::Append;
    if (creates && !writes(access))
        throwError(ErrorKind::Argument,
                   core::msg::modeAndAccess(kModeNames[static_cast<std::size_t>(m)],
                                            kAccessNames[static_cast<std::size_t>(a)]));
    // Append with Read alone has already failed above, so this catches Append with ReadWrite.
    if (mode == FileMode::Append && reads(access))
        throwError(ErrorKind::Argument, core::msg::kAppendNotWriteOnly);
    return access;
}

int openFlags(FileMode mode, FileAccess access) {
    int flags = access == FileAccess::Read    ? O_RDONLY
                : access == FileAccess::Write ? O_WRONLY
                                              : O_RDWR;
    // O_EXCL makes the existence test and the creation one step; an existing file then fails with
    // EEXIST. Append does not use O_APPEND, since on Linux that flag makes pwrite ignore its
    // offset and the stream's own position would no longer count.
    switch (mode) {
        case FileMode::CreateNew:
            flags |= O_CREAT | O_EXCL;
            break;
        case FileMode::Create:
            flags |= O_CREAT | O_TRUNC;
            break;
        case FileMode::Open:
            break;
        case FileMode::OpenOrCreate:
        case FileMode::Append:
            flags |= O_CREAT;
            break;
        case FileMode::Truncate:
            flags |= O_TRUNC;
            break;
    }
    // Not blocking while opening: a named pipe would wait for its peer.
    return flags | O_CLOEXEC | O_NONBLOCK;
}

// The platform's error for a failed open of `shown` (the script's text).
[[noreturn]] void openFailed(int error, const std::filesystem::path& file,
                             std::u16string_view shown) {
    switch (error) {
        // ENOENT covers both a missing file and a missing folder, so the parent is looked up to
        // tell them apart. The error_code overload keeps that lookup from throwing a C++
        // filesystem exception; a failed lookup counts as no folder.
        case ENOENT: {
            std::error_code ec;
            if (std::filesystem::is_directory(file.parent_path(), ec))
                throwError(ErrorKind::FileNotFound, core::msg::fileNotFound(shown));
            throwError(ErrorKind::DirectoryNotFound, core::msg::partOfPathNotFound(shown));
        }
        case ENOTDIR:
            throwError(ErrorKind::DirectoryNotFound, core::msg::partOfPathNotFound(shown));
        case EEXIST:
            throwError(ErrorKind::IO, core::msg::fileExists(shown));
        case EACCES:
        case EPERM:
        case EISDIR:
            throwError(ErrorKind::UnauthorizedAccess, core::msg::pathDenied(shown));
        default:
            throwError(ErrorKind::IO, utf8ToUtf16(std::strerror(error)));
    }
}

// Reads errno, so call it directly after the failed system call, before anything else can
// overwrite it.
[[noreturn]] void ioFailed() {
    throwError(ErrorKind::IO, utf8ToUtf16(std::strerror(errno)));
}

}  // namespace

void setFilePathCheck(FilePathCheck check) noexcept {
    installedCheck.store(check);
}

FileStream::FileStream(std::u16string_view path, FileMode mode, std::optional<FileAccess> access)
    : access_(checkedArguments(path, mode, access)) {
    // Loaded once, so the null test and the call use the same pointer even if another thread swaps
    // the check in between.
    const FilePathCheck check = installedCheck.load();
    const std::optional<std::filesystem::path> file =
        check ? check(utf16ToUtf8(path)) : std::nullopt;
    if (!file) throwError(ErrorKind::UnauthorizedAccess, core::msg::pathDenied(path));
    int fd;
    // A signal can interrupt the open, which is then simply retried. The mode 0666 matters only
    // when a file is created, and the process umask narrows it.
    do fd = ::open(file->c_str(), openFlags(mode, access_), 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) openFailed(errno, *file, path);
    fd_ = fd;
    struct stat st {};
    // Only plain files: a device or a pipe would block or never end.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A constructor that throws never runs its own destructor, so the descriptor must be
        // closed here or it would leak.
        close();
        throwError(ErrorKind::UnauthorizedAccess, core::msg::pathDenied(path));
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    // Writing starts at the old end. In other modes both fields stay 0.
    if (mode == FileMode::Append) position_ = appendStart_ = st.st_size;
}

FileStream::~FileStream() {
    close();
}

void FileStream::checkOpen() const {
    if (fd_ < 0) throwError(ErrorKind::ObjectDisposed, core::msg::kFileClosed);
}

std::size_t FileStream::read(std::span<std::uint8_t> out) {
    checkOpen();
    // Tested after checkOpen because canRead is also false on a closed stream, which must report
    // ObjectDisposed instead.
    if (!canRead()) throwError(ErrorKind::NotSupported, core::msg::kNoReading);
    std::size_t done = 0;
    // pread may return less than asked, so it is repeated until the buffer is full or it returns 0
    // at the end. With a 10-byte file, position 8 and a 5-byte buffer, the first call gives 2, the
    // next 0, and the result is 2. If a later call fails, the position keeps the bytes already
    // read.
    while (done < out.size()) {
        const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, position_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ioFailed();
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
        position_ += n;
    }
    return done;
}

void FileStream::write(std::span<const std::uint8_t> bytes) {
    checkOpen();
    if (!canWrite()) throwError(ErrorKind::NotSupported, core::msg::kNoWriting);
    std::size_t done = 0;
    // Continues after a partial write, moving the position with each piece, so an error midway
    // leaves the earlier pieces in the file. Starting past the end leaves a gap that reads as
    // zeros.
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, position_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ioFailed();
        done += static_cast<std::size_t>(n);
        position_ += n;
    }
}

std::int64_t FileStream::length() const {
    checkOpen();
    struct stat st {};
    // Asked of the system on every call, so growth through another handle shows too.
    if (::fstat(fd_, &st) != 0) ioFailed();
    return st.st_size;
}

std::int64_t FileStream::position() const {
    checkOpen();
    return position_;
}

void FileStream::setPosition(std::int64_t position) {
    if (position < 0)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kNonNegative, u"value");
    checkOpen();
    // Outside Append mode appendStart_ is 0, so this never fires there. Seeking to exactly the old
    // end is allowed.
    if (position < appendStart_) throwError(ErrorKind::IO, core::msg::kAppendSeekBack);
    position_ = position;
}

void FileStream::flush() const {
    checkOpen();
}

void FileStream::close() noexcept {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second close do nothing, which matters because scripts may close the stream before
    // the destructor does.
    fd_ = -1;
}

bool FileStream::canRead() const noexcept {
    return fd_ >= 0 && reads(access_);
}

bool FileStream::canWrite() const noexcept {
    return fd_ >= 0 && writes(access_);
}

namespace {

// The range offset .. offset + count of a byte[], checked as the platform
// checks the arguments of Read and Write.
void checkRange(const Ref<Array>& array, std::int32_t offset, std::int32_t count) {
    if (!array) throwArgumentError(ErrorKind::ArgumentNull, {}, u"array");
    if (offset < 0)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kNonNegative, u"offset");
    if (count < 0)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kNonNegative, u"count");
    const auto at = static_cast<std::size_t>(offset);
    // The first test keeps the unsigned subtraction from wrapping. For length 10, offset 8 with
    // count 3 fails (2 < 3), while offset 10 with count 0 passes.
    if (at > array->length() || array->length() - at < static_cast<std::size_t>(count))
        throwError(ErrorKind::Argument, core::msg::kBadRange);
}

std::int32_t readInto(FileStream& s, const Ref<Array>& array, std::int32_t offset,
                      std::int32_t count) {
    checkRange(array, offset, count);
    // Allocated after the range check, so its size never exceeds the array's length. Elements
    // beyond the bytes read keep their old values.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    const std::size_t n = s.read(bytes);
    for (std::size_t i = 0; i < n; ++i)
        array->set(offset + static_cast<std::int64_t>(i), Var(bytes[i]));
    return static_cast<std::int32_t>(n);
}

void writeFrom(FileStream& s, const Ref<Array>& array, std::int32_t offset, std::int32_t count) {
    checkRange(array, offset, count);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(count));
    // All elements are converted before anything is written, so a failed conversion leaves the
    // file untouched.
    for (std::int32_t i = 0; i < count; ++i)
        bytes.push_back(FromVar<std::uint8_t>::get(array->at(offset + i)));
    s.write(bytes);
}

Ref<FileStream> open(const Ref<String>& path, FileMode mode, std::optional<FileAccess> access) {
    if (!path) throwArgumentError(ErrorKind::ArgumentNull, {}, u"path");
    return make<FileStream>(path->view(), mode, access);
}

void bindFileStream(TypeBuilder<FileStream>& b) {
    // The empty access lets the constructor choose the default for the mode.
    b.ctor([](const Ref<String>& path, FileMode mode) { return open(path, mode, {}); })
        .args(u"path", u"mode")
        .ctor([](const Ref<String>& path, FileMode mode, FileAccess access) {
            return open(path, mode, access);
        })
        .args(u"path", u"mode", u"access")
        .method(u"Read", &readInto)
        .args(u"array", u"offset", u"count")
        .method(u"Write", &writeFrom)
        .args(u"array", u"offset", u"count")
        .property(u"Length", &FileStream::length)
        .property(u"Position", &FileStream::position, &FileStream::setPosition)
        .arg(u"value")
        .property(u"CanRead", &FileStream::canRead)
        .property(u"CanWrite", &FileStream::canWrite)
        .method(u"Flush", &FileStream::flush)
        .method(u"Close", &FileStream::close)
        .method(u"Dispose", &FileStream::close);
}

}  // namespace

const HostType& FileStream::staticType() {
    // Built on the first call and shared afterwards; the language makes this initialization
    // thread-safe.
    static const HostType type = describe<FileStream>(u"System.IO", u"FileStream", &bindFileStream);
    return type;
}

// The unnamed parameter only selects the overload; its value is never read.
const HostType& hostEnumType(FileMode) {
    static const HostType type =
        describe<FileMode>(u"System.IO", u"FileMode", [](TypeBuilder<FileMode>& b) {
            b.value(u"CreateNew", FileMode::CreateNew)
                .value(u"Create", FileMode::Create)
                .value(u"Open", FileMode::Open)
                .value(u"OpenOrCreate", FileMode::OpenOrCreate)
                .value(u"Truncate", FileMode::Truncate)
                .value(u"Append", FileMode::Append);
        });
    return type;
}

const HostType& hostEnumType(FileAccess) {
    static const HostType type =
        describe<FileAccess>(u"System.IO", u"FileAccess", [](TypeBuilder<FileAccess>& b) {
            b.value(u"Read", FileAccess::Read)
                .value(u"Write", FileAccess::Write)
                .value(u"ReadWrite", FileAccess::ReadWrite);
        });
    return type;
}

// FileMode{} and FileAccess{} are 0, which is no declared value, but they serve only to pick the
// overload.
ZOKA_DESCRIBE_AT_START(FileStream::staticType())
ZOKA_DESCRIBE_AT_START(hostEnumType(FileMode{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(FileAccess{}))

}  // namespace zoka
