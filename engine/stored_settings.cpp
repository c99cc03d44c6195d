/*
 * Keeps typed values in one map under a mutex, and turns that map into a byte stream and back.
 * Getters and setters funnel through read and write, which lock per call; save serialises the map
 * in key order, and load parses the same layout into a separate map before publishing it. The
 * variant's alternative order doubles as the type byte on disk, so the two must stay in step.
 * Callers reach the store through storedSettings, which prefers a scoped replacement to the store
 * built on first use; the script bindings go the same way.
 */
#include "engine/stored_settings.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <stdexcept>

#include "core/binder.h"
#include "core/utf.h"
#include "engine/byte_reader.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/messages.h"

namespace zoka::engine {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kMagic = "ZKPREFS1";

// The value types in the file, in the order of the store's variant.
enum class ValueType : std::uint8_t { Int = 0, Float = 1, Text = 2 };

// A settings file that is not well formed; its text says where.
class Damaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Both keys and text values pass through here, so bad UTF-8 rejects the file before any conversion
// to UTF-16.
std::string textOf(std::span<const std::uint8_t> bytes) {
    std::string s(bytes.begin(), bytes.end());
    if (!isValidUtf8(s)) throw Damaged(std::string(msg::kSettingsBadText));
    return s;
}

// The length prefix counts UTF-8 bytes, not UTF-16 units: a key of one "é" is written with length
// 2.
void putText(std::vector<std::uint8_t>& out, std::u16string_view text) {
    const std::string utf8 = utf16ToUtf8(text);
    putU32(out, static_cast<std::uint32_t>(utf8.size()));
    out.insert(out.end(), utf8.begin(), utf8.end());
}

// Null means that no replacement is in force. Being a function-local static, the pointer is
// initialised before its first use, even from another file's static initialiser.
std::atomic<StoredSettings*>& currentStore() {
    static std::atomic<StoredSettings*> current{nullptr};
    return current;
}

// The path is worked out once, on the first call; later changes to the folders do not move this
// store.
StoredSettings& processStore() {
    static StoredSettings store(folders().path(Folder::LocalData) / kStoredSettingsFile);
    return store;
}

void bindStoredSettings(TypeBuilder<Object>& b) {
    // The C++ store can be used from other threads, but the script face is held to the main thread
    // by this guard.
    b.guard(&requireMainThread);
    using S = std::u16string_view;
    // Each lambda asks for the store when it is called, not when it is bound, so a scoped
    // replacement also takes effect for scripts.
    b.staticMethod(u"GetInt", [](S key) { return storedSettings().getInt(key); })
        .arg(u"key")
        .staticMethod(u"GetInt",
                      [](S key, std::int32_t d) { return storedSettings().getInt(key, d); })
        .args(u"key", u"defaultValue")
        .staticMethod(u"GetFloat", [](S key) { return storedSettings().getFloat(key); })
        .arg(u"key")
        .staticMethod(u"GetFloat", [](S key, float d) { return storedSettings().getFloat(key, d); })
        .args(u"key", u"defaultValue")
        .staticMethod(u"GetString", [](S key) { return storedSettings().getString(key); })
        .arg(u"key")
        .staticMethod(u"GetString", [](S key, S d) { return storedSettings().getString(key, d); })
        .args(u"key", u"defaultValue")
        .staticMethod(u"SetInt", [](S key, std::int32_t v) { storedSettings().setInt(key, v); })
        .args(u"key", u"value")
        .staticMethod(u"SetFloat", [](S key, float v) { storedSettings().setFloat(key, v); })
        .args(u"key", u"value")
        .staticMethod(u"SetString", [](S key, S v) { storedSettings().setString(key, v); })
        .args(u"key", u"value")
        .staticMethod(u"HasKey", [](S key) { return storedSettings().hasKey(key); })
        .arg(u"key")
        .staticMethod(u"DeleteKey", [](S key) { storedSettings().deleteKey(key); })
        .arg(u"key")
        .staticMethod(u"DeleteAll", [] { storedSettings().deleteAll(); })
        .staticMethod(u"Save", [] { storedSettings().save(); });
}

}  // namespace

// Loading runs in the body, once the mutex and the map exist. File errors and damaged content are
// handled inside load, so they do not make construction fail.
StoredSettings::StoredSettings(fs::path file) : file_(std::move(file)) {
    load();
}

template <class T>
T StoredSettings::read(std::u16string_view key, T fallback) const {
    // Held until the result has been copied out, so a concurrent write cannot change a string
    // halfway through the copy.
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Types must match exactly, with no conversion: after setInt(key, 3), getFloat(key, 1.5) gives
    // 1.5, not 3.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

std::int32_t StoredSettings::getInt(std::u16string_view key, std::int32_t fallback) const {
    return read(key, fallback);
}

float StoredSettings::getFloat(std::u16string_view key, float fallback) const {
    return read(key, fallback);
}

std::u16string StoredSettings::getString(std::u16string_view key,
                                         std::u16string_view fallback) const {
    return read(key, std::u16string(fallback));
}

void StoredSettings::write(std::u16string_view key, Value value) {
    std::lock_guard lock(mutex_);
    // Replaces the old value together with its type, so setFloat on a key that held an int leaves
    // a float.
    values_.insert_or_assign(std::u16string(key), std::move(value));
}

void StoredSettings::setInt(std::u16string_view key, std::int32_t value) {
    write(key, value);
}

void StoredSettings::setFloat(std::u16string_view key, float value) {
    write(key, value);
}

void StoredSettings::setString(std::u16string_view key, std::u16string_view value) {
    write(key, std::u16string(value));
}

// True whatever type the key holds, so a getter of another type may still give its fallback.
bool StoredSettings::hasKey(std::u16string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void StoredSettings::deleteKey(std::u16string_view key) {
    std::lock_guard lock(mutex_);
    // The map's transparent comparison lets find take the view without building a string; a
    // missing key is no error.
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void StoredSettings::deleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
}

bool StoredSettings::save() {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    {
        // The lock covers only the serialising, so other threads are not held up while the file is
        // written.
        std::lock_guard lock(mutex_);
        putU32(out, static_cast<std::uint32_t>(values_.size()));
        for (const auto& [key, value] : values_) {
            // The index is 0 for int, 1 for float and 2 for text, which are the numbers of
            // ValueType that load switches on.
            out.push_back(static_cast<std::uint8_t>(value.index()));
            putText(out, key);
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                // Negative numbers go out as two's complement: -1 becomes 0xFFFFFFFF, and the cast
                // in load turns it back into -1.
                putU32(out, static_cast<std::uint32_t>(*i));
            } else if (const auto* f = std::get_if<float>(&value)) {
                // Stores the exact bits rather than a rounded number: 1.0f is written as
                // 0x3F800000.
                putU32(out, std::bit_cast<std::uint32_t>(*f));
            } else {
                putText(out, std::get<std::u16string>(value));
            }
        }
    }
    try {
        writeFileAtomically(file_, out);
        return true;
    } catch (const FileError& e) {
        writeLog(LogSeverity::Error, std::string(msg::kSettingsNotSaved) + e.what());
        return false;
    }
}

// Reads the whole file before any of it is kept, so that a damaged file
// leaves nothing half loaded.
void StoredSettings::load() {
    std::error_code ec;
    // Returns quietly only when the file is known to be missing. If the check itself fails, the
    // read below is still tried, so that the problem gets logged.
    if (!fs::exists(file_, ec) && !ec) return;
    std::map<std::u16string, Value, std::less<>> loaded;
    try {
        const std::vector<std::uint8_t> bytes = readFile(file_);
        ByteReader<Damaged> r(bytes, msg::kSettingsTruncated);
        const auto magic = r.take(kMagic.size());
        if (!std::equal(magic.begin(), magic.end(), kMagic.begin()))
            throw Damaged(std::string(msg::kSettingsBadHead));
        const std::uint32_t count = r.u32();
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t type = r.u8();
            // The inner u32 reads the length first, then take consumes that many bytes; the key
            // "ab" uses 4 + 2 bytes.
            std::u16string key = utf8ToUtf16(textOf(r.take(r.u32())));
            Value value;
            // A byte such as 3 matches no case and lands in default; without it the entry would be
            // kept as an int 0, the variant's default.
            switch (static_cast<ValueType>(type)) {
                case ValueType::Int:
                    value = static_cast<std::int32_t>(r.u32());
                    break;
                case ValueType::Float:
                    value = std::bit_cast<float>(r.u32());
                    break;
                case ValueType::Text:
                    value = utf8ToUtf16(textOf(r.take(r.u32())));
                    break;
                default:
                    throw Damaged(std::string(msg::kSettingsBadType));
            }
            // emplace keeps the first entry and reports false for a repeated key, which makes the
            // whole file count as damaged.
            if (!loaded.emplace(std::move(key), std::move(value)).second)
                throw Damaged(std::string(msg::kSettingsDuplicateKey));
        }
        if (!r.atEnd()) throw Damaged(std::string(msg::kSettingsTrailingBytes));
    } catch (const FileError& e) {
        writeLog(LogSeverity::Warning, std::string(msg::kSettingsUnreadable) + e.what());
        return;
    } catch (const Damaged& e) {
        writeLog(LogSeverity::Warning,
                 std::string(msg::kSettingsDamaged) + file_.string() + ": " + e.what());
        return;
    }
    // Reached only after a complete parse; the early returns above leave the map empty.
    std::lock_guard lock(mutex_);
    values_ = std::move(loaded);
}

StoredSettings& storedSettings() {
    StoredSettings* current = currentStore().load(std::memory_order_acquire);
    // The process store is not even constructed while a replacement is in force, so its file is
    // not read then.
    return current ? *current : processStore();
}

// The replacement is held by address and must outlive this object. Scopes nest when they end in
// reverse order: with A, then B inside it, ending B restores A, and ending A restores what was
// there before.
ScopedStoredSettings::ScopedStoredSettings(StoredSettings& replacement)
    : previous_(currentStore().exchange(&replacement, std::memory_order_acq_rel)) {}

ScopedStoredSettings::~ScopedStoredSettings() {
    currentStore().store(previous_, std::memory_order_release);
}

const HostType& storedSettingsType() {
    static const HostType type =
        describe<Object>(u"Engine", u"StoredSettings", &bindStoredSettings, TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(storedSettingsType())

}  // namespace zoka::engine
