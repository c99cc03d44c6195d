#pragma once
// ABCache: the local patch cache, a list of downloaded patch files with the
// day after which they may be deleted, kept in the stored setting "ABCache"
// as records "path,day" joined by "|" (a record is split at its last ",",
// since a path may hold one).
//
// A day number is the local date in whole days since 0001-01-01. Add gives a
// file ten more days; Clear deletes the files whose day has passed. The
// stored list is read once per process, before the first Add or Clear, so a
// Clear at start never forgets the stored records. Stored records that do
// not read (no ",", a day that is no number, a path seen before) are skipped
// with a warning; a file that cannot be deleted is logged and keeps its
// record, so the next Clear tries again. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zoka::login {

class ABCache {
public:
    static constexpr std::u16string_view kSettingKey = u"ABCache";
    static constexpr std::int32_t kKeepDays = 10;

    using Record = std::pair<std::u16string, std::int32_t>;

    // Today's day number on the local clock.
    static std::int32_t Today();

    // Records `path` with the day `today` + 10, at the end of the list, and saves.
    static void Add(std::u16string_view path);
    static void Add(std::u16string_view path, std::int32_t today);
    // Deletes the files whose day is before `today`, and saves.
    static void Clear();
    static void Clear(std::int32_t today);

    // The records in saved order (reads the stored list first when needed).
    static const std::vector<Record>& Records();
    // Forgets the records in memory; the next use reads the stored list (tests).
    static void Reset();

private:
    static void Init();
    static void Save();
};

}  // namespace zoka::login
