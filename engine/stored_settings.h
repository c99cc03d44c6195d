#pragma once
// Stored settings: the small typed key-value store that survives restarts
// (the last server, mute switches, the device id, the patch cache list...).
//
// Each key holds an int, a float or a text; reading a key with another type
// (or a missing key) gives the caller's default. Changes live in memory
// until save() writes them all to one file, atomically (engine/files.h), so
// a crash mid-save loses only what was not saved yet; the temporary file a
// crash may leave behind is never read. The store is loaded when it is made.
// A file that is missing gives an empty store; one that cannot be read or
// is not a well-formed settings file gives an empty store and a warning line
// in the engine log, and is replaced by the next save.
//
// File layout, every integer little-endian:
//
//   offset  size  content
//   0       8     "ZKPREFS1"
//   8       4     entry count N
//   12      ...   N entries in key order: type (u8: 0 int, 1 float, 2 text),
//                 key length (u32), the key's UTF-8 bytes, then the value:
//                 an int32, a float's 32 bits, or a length (u32) and UTF-8
//   ...           nothing after the last entry
//
// Any thread may use a store (one mutex); the client uses it on the main
// thread.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

#include "core/host_type.h"

namespace zoka::engine {

class StoredSettings {
public:
    explicit StoredSettings(std::filesystem::path file);
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    const std::filesystem::path& file() const noexcept { return file_; }

    std::int32_t getInt(std::u16string_view key, std::int32_t fallback = 0) const;
    float getFloat(std::u16string_view key, float fallback = 0) const;
    std::u16string getString(std::u16string_view key, std::u16string_view fallback = {}) const;
    void setInt(std::u16string_view key, std::int32_t value);
    void setFloat(std::u16string_view key, float value);
    void setString(std::u16string_view key, std::u16string_view value);

    bool hasKey(std::u16string_view key) const;
    void deleteKey(std::u16string_view key);
    void deleteAll();

    // Writes every key to the file; false, with an error line in the engine
    // log, when it cannot be written (the file on disk is then unchanged).
    bool save();

private:
    using Value = std::variant<std::int32_t, float, std::u16string>;
    template <class T>
    T read(std::u16string_view key, T fallback) const;
    void write(std::u16string_view key, Value value);
    void load();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::u16string, Value, std::less<>> values_;
};

// The name of the settings file in the local data folder.
inline constexpr std::string_view kStoredSettingsFile = "settings.bin";

// The process-wide store: the settings file of the local data folder of the
// process-wide folders, loaded on first use.
StoredSettings& storedSettings();

// Makes `replacement` the process-wide store for its lifetime (tests).
class ScopedStoredSettings {
public:
    explicit ScopedStoredSettings(StoredSettings& replacement);
    ~ScopedStoredSettings();
    ScopedStoredSettings(const ScopedStoredSettings&) = delete;
    ScopedStoredSettings& operator=(const ScopedStoredSettings&) = delete;

private:
    StoredSettings* previous_;
};

// The script face of the process-wide store, the static type
// Engine.StoredSettings: GetInt, GetFloat, GetString (with or without a
// default), SetInt, SetFloat, SetString, HasKey, DeleteKey, DeleteAll, Save.
const HostType& storedSettingsType();

}  // namespace zoka::engine
