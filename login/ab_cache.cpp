/*
 * Remembers file paths, each with the last day it is kept, and deletes the files whose day has
 * passed. The list lives in one shared state, filled from a stored setting on first use. Adding
 * and clearing change it in memory and then write the whole list back as "path,day" records joined
 * by bars.
 */
#include "login/ab_cache.h"

#include <algorithm>

#include "core/exception.h"
#include "core/utf.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/stored_settings.h"
#include "login/messages.h"
#include "shell/global_data.h"
#include "shell/invariant_number.h"
#include "shell/logger.h"

namespace zoka::login {
namespace {

// 86,400 seconds times 10,000,000 ticks, so one tick is 100 nanoseconds.
constexpr std::int64_t kTicksPerDay = 864'000'000'000;

struct CacheState {
    std::vector<ABCache::Record> records;
    bool loaded = false;
};

CacheState& state() {
    static CacheState s;
    return s;
}

void warn(std::u16string_view message, std::u16string_view text) {
    std::u16string line(message);
    line.append(text);
    Logger::LogWarning(line);
}

bool known(std::u16string_view path) {
    const auto& records = state().records;
    return std::any_of(records.begin(), records.end(),
                       [&](const ABCache::Record& r) { return r.first == path; });
}

void readRecord(std::u16string_view record) {
    // Splits at the last comma, since a path may contain commas itself: "a,b.x,900" gives the path
    // "a,b.x" and day 900.
    const std::size_t comma = record.rfind(u',');
    if (comma == std::u16string_view::npos || comma == 0) {
        warn(msg::kCacheBadRecord, record);
        return;
    }
    const std::u16string_view path = record.substr(0, comma);
    std::int32_t day = 0;
    try {
        day = parseInt32(record.substr(comma + 1));
    } catch (const HostError&) {
        warn(msg::kCacheBadRecord, record);
        return;
    }
    // The first record of a path wins; a later duplicate is logged and dropped.
    if (known(path)) {
        warn(msg::kCacheBadRecord, record);
        return;
    }
    state().records.emplace_back(path, day);
}

// Deletes the file when it is there; false (logged) when that failed.
bool deleteRecorded(const std::u16string& path) {
    const std::string local = utf16ToUtf8(path);
    try {
        // A file that is already gone counts as deleted, so its record is dropped too.
        if (engine::fileExists(local)) engine::deleteFile(local);
        return true;
    } catch (const engine::FolderError& e) {
        // A path outside the client's folders is never deleted; its record goes.
        warn(msg::kCacheDeleteFailed, path + u": " + utf8ToUtf16(e.what()));
        return true;
    } catch (const std::exception& e) {
        warn(msg::kCacheDeleteFailed, path + u": " + utf8ToUtf16(e.what()));
        // The caller then keeps the record, and the next Clear tries again.
        return false;
    }
}

}  // namespace

std::int32_t ABCache::Today() {
    return static_cast<std::int32_t>(GlobalData::LocalNowTicks() / kTicksPerDay);
}

void ABCache::Init() {
    CacheState& s = state();
    if (s.loaded) return;
    s.loaded = true;
    const std::u16string text = engine::storedSettings().getString(kSettingKey);
    std::u16string_view rest = text;
    while (!rest.empty()) {
        const std::size_t bar = rest.find(u'|');
        const std::u16string_view record = rest.substr(0, bar);
        // Empty pieces are skipped without a warning: "a,1||b,2" gives two records.
        if (!record.empty()) readRecord(record);
        if (bar == std::u16string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
}

void ABCache::Save() {
    std::u16string text;
    for (const Record& r : state().records) {
        if (!text.empty()) text.push_back(u'|');
        text.append(r.first).push_back(u',');
        text.append(utf8ToUtf16(std::to_string(r.second)));
    }
    engine::storedSettings().setString(kSettingKey, text);
    engine::storedSettings().save();
}

void ABCache::Add(std::u16string_view path) {
    Add(path, Today());
}

void ABCache::Add(std::u16string_view path, std::int32_t today) {
    Init();
    auto& records = state().records;
    // Adding a known path again replaces its record, which renews its day and moves it to the end.
    std::erase_if(records, [&](const Record& r) { return r.first == path; });
    records.emplace_back(path, today + kKeepDays);
    Save();
}

void ABCache::Clear() {
    Clear(Today());
}

void ABCache::Clear(std::int32_t today) {
    Init();
    auto& records = state().records;
    std::vector<Record> kept;
    // The day itself still counts as kept: a record with day 100 stays on day 100 and is tried on
    // day 101. The deletion is attempted only for expired records.
    for (Record& r : records)
        if (r.second >= today || !deleteRecorded(r.first)) kept.push_back(std::move(r));
    records = std::move(kept);
    Save();
}

// The reference is to the live list, so a later Add, Clear or Reset changes what the caller sees.
const std::vector<ABCache::Record>& ABCache::Records() {
    Init();
    return state().records;
}

void ABCache::Reset() {
    // Forgets only the list in memory; the stored setting stays, and the next use reads it again.
    state() = CacheState{};
}

}  // namespace zoka::login
