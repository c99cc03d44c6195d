#pragma once
// Main: the central behaviour of the client. This part of it is the static
// side that needs no scene: the one global store, the server clock offset,
// and the helpers scripts call by name for number, duration, colour and
// list texts, digests and stored values.
//
// Static state is process-wide. The store is made the first time anything
// asks for it (so the network factory installed at start is in place by
// then) and is never replaced. The helpers hold no state of their own; the
// offset is an atomic, since background script threads read the server
// time too.
//
// Localised words (numerals, units) are the central store's localisation:
// a key the table lacks shows as itself.

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/array.h"
#include "core/date_time.h"
#include "shell/global_data.h"

namespace zoka {

class Main final : public Object {
    ZOKA_HOST_CLASS(Main)

public:
    // ---- Static state.
    static const Ref<GlobalData>& globalData();
    // Server time minus local time, in ticks of 100 ns.
    static inline std::atomic<std::int64_t> serverTimeDiff{0};
    // The weights of GetNumByString's first five bytes.
    static constexpr std::array<std::int32_t, 5> mGetNumByStringTable{10000, 1000, 100, 10, 1};

    // ---- Server time.
    // The offset from a server time in Unix seconds; logged as a span.
    static void SetServerTime(std::uint32_t iServerTime);
    // The local now moved by the offset.
    static Ref<DateTime> GetServerTime();

    // ---- Text.
    // 32 lower-case hexadecimal digits of the MD5 of the UTF-8 bytes.
    static std::u16string MD5Hex(std::u16string_view str);
    // Localised numerals: no zero marker, nothing for 0, and everything from
    // one million up written as one million.
    static std::u16string NumberToChinese(std::int32_t num);
    // UTF-8, without a leading byte-order mark when more bytes follow it.
    static std::u16string BytesToText(std::span<const std::uint8_t> bytes);
    // The sum of the first five UTF-8 bytes times 10000, 1000, 100, 10, 1.
    static std::int32_t GetNumByString(std::u16string_view text);
    // Characters above code 26 outside the runs from char 15 to char 16.
    static std::int32_t GetPrintableLength(std::u16string_view text);
    // Whether the text has two or more characters.
    static bool HasTextAfterFirst(std::u16string_view text) { return text.size() >= 2; }
    // "[RRGGBB]": each channel clamped to 0..1, times 255, rounded half to even.
    static std::u16string ColorToTag(float r, float g, float b);
    // Each item's text and a comma (a list), or "(key,value)" per entry (a map).
    static std::u16string ListToString(const Var& listOrMap);
    static void SetUsingGBK(bool) {}

    // ---- Durations of unsigned seconds; hours, minutes and seconds have at
    // least two digits.
    // From one day up: the days rounded up from whole hours, then "MSG_DAY".
    static std::u16string SecondToTimeString(std::uint32_t seconds);
    // From one day up: whole days, "MSG_DAY", then the time within the day.
    static std::u16string SecondToTimeStringEx(std::uint32_t seconds);
    // Hours, minutes and seconds, each followed by its localised unit.
    static std::u16string SecondToTimeStringNoDayEx(std::uint32_t seconds);
    static std::u16string SecondToTimeStringNoDay(std::uint32_t seconds);
    static std::u16string SecondToTimeStringNoHour(std::uint32_t seconds);

    // ---- Values as bytes, in the closed format of shell/value_format.h:
    // none for none; bytes that do not read give none and a warning.
    static Ref<Array> SerializeObject(const Var& obj);
    static Var DeserializeObject(const Array* bytes);
};

}  // namespace zoka
