#pragma once
// Files: reading and writing whole files, the atomic write that the stored
// settings and downloads rely on, and the checked operations on path texts
// that come from outside input.
//
// An atomic write goes to a temporary file beside the target (the target's
// name + ".tmp"), is flushed to disk and then renamed over the target, and
// the folder is flushed after the rename. A crash at any moment leaves
// either the old file or the new one, never a mix; at worst a stale
// temporary file stays behind, which the next write replaces.
//
// The checked operations take a path text (UTF-8) as the client builds them
// (a folder's path joined with names from a server reply, a script or a
// stored setting) and run it through Folders::checkedPath of the
// process-wide folders first: a path outside the client's folders, or one
// that climbs or links out of them, is refused with FolderError before
// anything is touched. Other failures throw FileError.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zoka::engine {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The temporary file an atomic write of `target` goes through.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target);

// Writes a file through its temporary file; the target changes only on
// commit. Dropping the writer without commit removes the temporary file and
// leaves the target as it was. Folders above the target are made on open.
class AtomicFileWriter {
public:
    // Throws FileError when the temporary file cannot be made.
    explicit AtomicFileWriter(std::filesystem::path target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Both throw FileError on a failed write, flush or rename.
    void write(std::span<const std::uint8_t> bytes);
    void commit();

private:
    void discard() noexcept;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
};

// ---- Paths the caller built from its own folders. ----

// The whole file; FileError when it cannot be read.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path);
// An atomic write of the whole file.
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// ---- Path texts from outside input, checked first. ----

// Whether a regular file is there.
bool fileExists(std::string_view path);
// The file's length in bytes; -1 when no regular file is there.
std::int64_t fileLength(std::string_view path);
std::vector<std::uint8_t> readAllBytes(std::string_view path);
// An atomic write; the folders above the file are made first.
void writeAllBytes(std::string_view path, std::span<const std::uint8_t> bytes);
// Makes the folder and those above it.
void makeFolders(std::string_view path);
// Deletes a file; false when there was none.
bool deleteFile(std::string_view path);
// `folder` + "/" + `name` with one separator between them. `name` is always
// taken as below `folder`, even when it starts with "/".
std::string combinePath(std::string_view folder, std::string_view name);

}  // namespace zoka::engine
