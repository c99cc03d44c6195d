#include "engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/folders.h"
#include "engine/messages.h"

namespace zoka::engine {
namespace fs = std::filesystem;
namespace {

std::string failure(std::string_view what, const fs::path& path, const std::error_code& ec) {
    std::string s(what);
    s += path.string();
    s += ": ";
    s += ec.message();
    return s;
}

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// Flushes a folder's entries (a rename in it) to disk; best effort, since
// the rename itself has already happened.
void flushFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

fs::path temporaryPathFor(const fs::path& target) {
    fs::path t = target;
    t += ".tmp";
    return t;
}

// ---- AtomicFileWriter --------------------------------------------------------------

AtomicFileWriter::AtomicFileWriter(fs::path target)
    : target_(std::move(target)), temporary_(temporaryPathFor(target_)) {
    std::error_code ec;
    if (target_.has_parent_path()) fs::create_directories(target_.parent_path(), ec);
    if (ec) throw FileError(failure(msg::kCannotCreateFolder, target_.parent_path(), ec));
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw FileError(failure(msg::kCannotWriteFile, target_, lastError()));
}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

void AtomicFileWriter::write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::error_code ec = lastError();
            discard();
            throw FileError(failure(msg::kCannotWriteFile, target_, ec));
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

void AtomicFileWriter::commit() {
    std::error_code ec;
    if (fd_ < 0) {
        ec = std::make_error_code(std::errc::bad_file_descriptor);
    } else {
        if (::fsync(fd_) != 0) ec = lastError();
        if (::close(fd_) != 0 && !ec) ec = lastError();
        fd_ = -1;
    }
    if (!ec) fs::rename(temporary_, target_, ec);
    if (ec) {
        discard();
        throw FileError(failure(msg::kCannotWriteFile, target_, ec));
    }
    temporary_.clear();
    flushFolder(target_.parent_path());
}

void AtomicFileWriter::discard() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        std::error_code ec;
        fs::remove(temporary_, ec);
        temporary_.clear();
    }
}

// ---- Whole files -------------------------------------------------------------------

std::vector<std::uint8_t> readFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileError(failure(msg::kCannotReadFile, path, lastError()));
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::error_code ec = lastError();  // a folder gives EISDIR here
            ::close(fd);
            throw FileError(failure(msg::kCannotReadFile, path, ec));
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return bytes;
}

void writeFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
    AtomicFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
}

// ---- Checked path texts ------------------------------------------------------------

bool fileExists(std::string_view path) {
    std::error_code ec;
    return fs::is_regular_file(folders().checkedPath(path), ec);
}

std::int64_t fileLength(std::string_view path) {
    const fs::path p = folders().checkedPath(path);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return -1;
    const std::uintmax_t size = fs::file_size(p, ec);
    if (ec) throw FileError(failure(msg::kCannotReadFile, p, ec));
    return static_cast<std::int64_t>(size);
}

std::vector<std::uint8_t> readAllBytes(std::string_view path) {
    return readFile(folders().checkedPath(path));
}

void writeAllBytes(std::string_view path, std::span<const std::uint8_t> bytes) {
    writeFileAtomically(folders().checkedPath(path), bytes);
}

void makeFolders(std::string_view path) {
    const fs::path p = folders().checkedPath(path);
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec) throw FileError(failure(msg::kCannotCreateFolder, p, ec));
}

bool deleteFile(std::string_view path) {
    const fs::path p = folders().checkedPath(path);
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (!fs::exists(st)) return false;
    if (fs::is_directory(st)) throw FileError(std::string(msg::kNotAFile) + p.string());
    if (!fs::remove(p, ec) && ec) throw FileError(failure(msg::kCannotDeleteFile, p, ec));
    return true;
}

std::string combinePath(std::string_view folder, std::string_view name) {
    while (name.starts_with('/')) name.remove_prefix(1);
    while (folder.size() > 1 && folder.ends_with('/')) folder.remove_suffix(1);
    if (folder.empty()) return std::string(name);
    if (name.empty()) return std::string(folder);
    std::string s(folder);
    if (!s.ends_with('/')) s += '/';
    s += name;
    return s;
}

}  // namespace zoka::engine
