#pragma once
// FileStream: the language library's file stream, with its FileMode and
// FileAccess enumerations and the platform's values and errors.
//
// Scripts must never reach outside the client's own folders, and core knows
// no folders: every path goes through one check that the program installs
// at start (as it installs the log hooks). The check gets the path text as
// the script gave it and answers the file to open, or nothing to refuse it;
// a refused path is an access error naming the path. With no check
// installed every open is refused.
//
// Writes go straight to the file (the stream keeps no buffer of its own),
// so Flush has nothing to push; reads and writes are at the stream's own
// position, which may be set past the end as on the platform.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "core/object.h"

namespace zoka {

enum class FileMode : std::int32_t {
    CreateNew = 1,
    Create = 2,
    Open = 3,
    OpenOrCreate = 4,
    Truncate = 5,
    Append = 6,
};
enum class FileAccess : std::int32_t { Read = 1, Write = 2, ReadWrite = 3 };
const HostType& hostEnumType(FileMode);
const HostType& hostEnumType(FileAccess);

// `path` is UTF-8. Called from any thread that opens a file.
using FilePathCheck = std::optional<std::filesystem::path> (*)(std::string_view path);
// Installs the check (null: refuse every path); swapped atomically.
void setFilePathCheck(FilePathCheck check) noexcept;

class FileStream final : public Object {
    ZOKA_HOST_CLASS(FileStream)

public:
    // Checks the arguments as the platform does, then the path, then opens.
    // Without `access`, Append writes only and every other mode reads and
    // writes.
    FileStream(std::u16string_view path, FileMode mode, std::optional<FileAccess> access = {});
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Up to `out.size()` bytes from the position (fewer only at the end).
    std::size_t read(std::span<std::uint8_t> out);
    void write(std::span<const std::uint8_t> bytes);
    std::int64_t length() const;
    std::int64_t position() const;
    void setPosition(std::int64_t position);
    void flush() const;
    // Closes the file; later calls but Close and Dispose fail as disposed.
    void close() noexcept;

    bool canRead() const noexcept;
    bool canWrite() const noexcept;

private:
    void checkOpen() const;

    int fd_ = -1;
    FileAccess access_;
    std::int64_t position_ = 0;
    // Append mode: the length when opened, below which nothing is rewritten.
    std::int64_t appendStart_ = 0;
};

}  // namespace zoka
