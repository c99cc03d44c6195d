// The store's small helpers for scripts: date parts of server times, clock
// texts, bit operations on 32-bit words, wrapped sums and products, number
// texts, list and text conversions, and the binding that offers them.

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "core/binder.h"
#include "core/exception.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/reflection.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/messages.h"
#include "engine/random_source.h"
#include "engine/ui/widget.h"
#include "shell/csv_cells.h"
#include "shell/format_fields.h"
#include "shell/global_data.h"
#include "shell/host_values.h"
#include "shell/int_wraps.h"
#include "shell/invariant_number.h"
#include "shell/main.h"
#include "shell/messages.h"

namespace zoka {
namespace {

using dates::kTicksPerHour;
using dates::kTicksPerMinute;
using dates::kTicksPerSecond;

std::u16string localised(std::u16string_view key) {
    return Main::globalData()->GetLocalString(key);
}

// A server time as the platform's DateTime: out of its range is its error.
Ref<DateTime> serverMoment(std::uint32_t t) {
    return DateTime::make(GlobalData::UnixTimeToDateTime(t), dates::DateKind::Local);
}

// A signed Unix time is handed on as the unsigned word of the same bits.
Ref<DateTime> serverMoment(std::int32_t t) {
    return serverMoment(static_cast<std::uint32_t>(t));
}

// (int)span.TotalSeconds, the seconds a double of ticks times 1e-7.
std::int32_t wholeSeconds(std::int64_t ticks) {
    constexpr double kSecondsPerTick = 1.0 / static_cast<double>(kTicksPerSecond);
    return wraps::truncateToInt32(static_cast<double>(ticks) * kSecondsPerTick);
}

std::vector<std::int32_t> numbersBetween(std::u16string_view text, char16_t separator) {
    std::vector<std::int32_t> out;
    for (std::u16string_view part : splitText(text, separator)) out.push_back(parseInt32(part));
    return out;
}

// The text of one list item: none stays none.
Ref<String> itemText(const Var& item) {
    if (item.isNone()) return {};
    if (auto* s = item.as<String>()) return Ref<String>(s);
    return reflect::textOf(item);
}

[[noreturn]] void throwLookupError(std::string_view what) {
    throwError(ErrorKind::SystemException, utf8ToUtf16(what));
}

std::u16string addressText(const sockaddr* a) {
    char text[INET6_ADDRSTRLEN] = {};
    if (a->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(a);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        return utf8ToUtf16(text);
    }
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(a);
    inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    std::u16string out = utf8ToUtf16(text);
    // The platform writes a scoped (link-local) address with its scope.
    if (v6->sin6_scope_id != 0) out += u"%" + formatUnsigned(v6->sin6_scope_id);
    return out;
}

}  // namespace

// ---- Time and dates -----------------------------------------------------------------------

std::int32_t GlobalData::SecondsBetween(std::uint32_t t, const DateTime& d) {
    return wholeSeconds(serverMoment(t)->ticks() - d.ticks());
}

std::int32_t GlobalData::SecondsBetween(const DateTime& d, std::uint32_t t) {
    return wholeSeconds(d.ticks() - serverMoment(t)->ticks());
}

std::int32_t GlobalData::SecondsBetween(const DateTime& d1, const DateTime& d2) {
    return wholeSeconds(d1.ticks() - d2.ticks());
}

std::u16string GlobalData::SecondsToHms(std::int32_t seconds) {
    return clockText(seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

std::u16string GlobalData::SecondsToMs(std::int32_t seconds) {
    return twoDigits(seconds % 3600 / 60) + u":" + twoDigits(seconds % 60);
}

std::u16string GlobalData::SecondsToClock(std::int32_t seconds) {
    return SecondsToHms(seconds % 86400);
}

std::int32_t GlobalData::GetMonthByTime(std::int32_t t) {
    return dates::civilOf(serverMoment(t)->ticks()).month - 1;
}

std::int32_t GlobalData::GetDaysInMonthByTime(std::int32_t t) {
    const dates::CivilDate c = dates::civilOf(serverMoment(t)->ticks());
    return dates::daysInMonth(c.year, c.month);
}

std::int32_t GlobalData::GetYearByTime(std::int32_t t) {
    return dates::civilOf(serverMoment(t)->ticks()).year;
}

std::int32_t GlobalData::GetDayByTime(std::int32_t t) {
    return dates::civilOf(serverMoment(t)->ticks()).day;
}

std::int32_t GlobalData::GetCurrentHourByTime(std::int32_t t) {
    return static_cast<std::int32_t>(serverMoment(t)->ticks() / kTicksPerHour % 24);
}

std::int32_t GlobalData::GetCurrentMinuteByTime(std::int32_t t) {
    return static_cast<std::int32_t>(serverMoment(t)->ticks() / kTicksPerMinute % 60);
}

// ---- Numbers and bits ---------------------------------------------------------------------

std::int32_t GlobalData::ShiftLeft(std::int32_t v, std::int32_t count) {
    return wraps::shiftLeft(v, count);
}
std::uint32_t GlobalData::ShiftLeft(std::uint32_t v, std::int32_t count) {
    return wraps::shiftLeft(v, count);
}
std::int32_t GlobalData::ShiftRight(std::int32_t v, std::int32_t count) {
    return wraps::shiftRight(v, count);
}
std::uint32_t GlobalData::ShiftRight(std::uint32_t v, std::int32_t count) {
    return wraps::shiftRight(v, count);
}

std::int32_t GlobalData::Sum(std::span<const std::int32_t> numbers) {
    std::int32_t sum = 0;
    for (std::int32_t n : numbers) sum = wraps::add(sum, n);
    return sum;
}

std::int32_t GlobalData::Average(std::span<const std::int32_t> numbers) {
    if (numbers.empty()) return 0;
    return static_cast<std::int32_t>(std::int64_t{Sum(numbers)} /
                                     static_cast<std::int64_t>(numbers.size()));
}

std::u16string GlobalData::FormatBigNumber(std::int32_t n) {
    if (n < 10000) return formatInteger(n);
    if (n < 100000000) return formatInteger(n / 10000) + localised(u"MSG_CN_NUM10000");
    return formatInteger(n / 100000000) + localised(u"MSG_CN_NUM100000000");
}

std::u16string GlobalData::GetStringByCent2Dollar(std::int32_t cents) {
    std::u16string text = u"$" + formatInteger(cents / 100);
    if (cents % 100 != 0) text += u"." + twoDigits(cents % 100);
    return text;
}

std::int32_t GlobalData::GetShengpingValue(std::int32_t shengping, std::int32_t value) {
    if (shengping < 1) return 0;
    // 3 + 4 + ... + (s + 2) is s(s + 5) / 2, taken whole and then wrapped, as
    // the sum wraps term by term; there is no loop over s terms.
    const auto s = static_cast<std::uint64_t>(shengping);
    const auto steps = static_cast<std::int32_t>(static_cast<std::uint32_t>(s * (s + 5) / 2));
    return wraps::mul(value, steps);
}

std::int32_t GlobalData::GetJuexingValue(std::int32_t juexing, std::int32_t value) {
    if (juexing < 1) return 0;
    // The int expression value * (3j + (j - 1)(j - 2) / 2 - 1) * 3, with each
    // product wrapped before the halving, as the platform computes it.
    const std::int32_t triangle = wraps::mul(juexing - 1, juexing - 2) / 2;
    const std::int32_t factor = wraps::sub(wraps::add(wraps::mul(3, juexing), triangle), 1);
    return wraps::mul(wraps::mul(value, factor), 3);
}

std::int32_t GlobalData::GetShengjiValue(std::int32_t shengji, std::int32_t value) {
    return shengji < 1 ? value : wraps::mul(shengji, value);
}

std::int32_t GlobalData::RandomRange(std::int32_t from, std::int32_t to) {
    engine::requireMainThread();
    return engine::randomSource().range(from, to);
}

float GlobalData::RandomRange(float from, float to) {
    engine::requireMainThread();
    return engine::randomSource().range(from, to);
}

// ---- Lists and texts ----------------------------------------------------------------------

Ref<String> GlobalData::ListToString(const List& list) {
    const std::vector<Var>& items = list.copyItems();
    if (items.empty()) return String::make(u"");
    if (items.size() == 1) return itemText(items[0]);
    std::u16string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += u',';
        if (Ref<String> s = itemText(items[i])) text += s->view();
    }
    return String::make(std::move(text));
}

std::vector<std::int32_t> GlobalData::StringToList(std::u16string_view text) {
    return numbersBetween(text, u',');
}

std::vector<std::int32_t> GlobalData::StringToListEx(std::u16string_view text) {
    return numbersBetween(text, u':');
}

Ref<Dictionary> GlobalData::StringToDictionary(std::u16string_view text) {
    const HostType& int32 = *types::scalar(Kind::Int32);
    Ref<Dictionary> map = Dictionary::make(int32, int32);
    for (std::u16string_view part : splitText(text, u' ')) {
        const std::vector<std::int32_t> pair = StringToList(part);
        if (pair.size() < 2)
            throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kIndexOutOfRange,
                               u"index");
        map->add(Var(pair[0]), Var(pair[1]));
    }
    return map;
}

std::vector<std::u16string> GlobalData::GlobalSplit(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string> parts;
    for (std::u16string_view part : splitText(text, separator)) parts.emplace_back(part);
    return parts;
}

Ref<Array> GlobalData::NewStringArray(std::int32_t length) {
    if (length < 0) throwError(ErrorKind::Overflow);
    return Array::make(types::string(), static_cast<std::size_t>(length));
}

std::u16string GlobalData::BytesToString(std::span<const std::uint8_t> bytes) {
    return utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::int32_t GlobalData::GetDisplayLength(std::u16string_view text) {
    std::int32_t length = 0;
    for (char16_t c : text) length = wraps::add(length, isChinese(c) ? 2 : 1);
    return length;
}

bool GlobalData::checkStringIsChinese(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return isChinese(c); });
}

std::u16string GlobalData::ColorToTag(float r, float g, float b) {
    // int(channel * 255) on the float product, as the platform writes it.
    auto channel = [](float c) { return hexTwoDigits(wraps::truncateToInt32(c * 255.0f)); };
    return u"[" + channel(r) + channel(g) + channel(b) + u"]";
}

std::u16string GlobalData::GetLocalIP() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) throwLookupError("gethostname failed");
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int rc = getaddrinfo(name, nullptr, &hints, &found); rc != 0)
        throwLookupError(gai_strerror(rc));
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> hold(found, &freeaddrinfo);
    const addrinfo* last = nullptr;
    for (const addrinfo* a = found; a; a = a->ai_next)
        if (a->ai_family == AF_INET || a->ai_family == AF_INET6) last = a;
    if (!last) throwError(ErrorKind::IndexOutOfRange, shell::msg::kIndexOutOfRange);
    return addressText(last->ai_addr);
}

Ref<Array> GlobalData::LoadAllTextAssets(engine::Bundle& bundle) {
    const std::vector<Ref<engine::TextAsset>> assets = bundle.allTextAssets();
    if (assets.empty()) return {};
    Ref<Array> out = Array::make(engine::TextAsset::staticType(), assets.size());
    for (std::size_t i = 0; i < assets.size(); ++i)
        out->set(static_cast<std::int64_t>(i), Var(assets[i]));
    return out;
}

void GlobalData::ClearChildren(engine::Node& transform) {
    if (!transform.alive())
        throwError(ErrorKind::NullReference, utf8ToUtf16(engine::msg::kNodeDestroyed));
    // The queue only records, so the children cannot change while it runs.
    for (engine::Node* child : transform.children()) Main::DestoryDelay(child, 0.0f);
}

void GlobalData::ShowNumberSprites(engine::Node& transform, std::int32_t n, std::int32_t step) {
    engine::requireMainThread();
    if (!transform.alive())
        throwError(ErrorKind::NullReference, utf8ToUtf16(engine::msg::kNodeDestroyed));
    const std::u16string digits = formatInteger(n);
    const std::vector<engine::ui::SpriteWidget*> sprites =
        transform.attachments<engine::ui::SpriteWidget>(engine::Search::Descendants);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        engine::Node& node = *sprites[i]->node();
        if (i < digits.size()) {
            sprites[i]->setSpriteName(std::u16string(1, digits[i]));
            sprites[i]->makePixelPerfect();
            node.setActive(true);
        } else {
            node.setActive(false);
        }
    }
    // step * (sprites - characters), an int product, then added to x.
    const auto spare = wraps::sub(static_cast<std::int32_t>(sprites.size()),
                                  static_cast<std::int32_t>(digits.size()));
    engine::Float3 p = transform.localPosition();
    p.x += static_cast<float>(wraps::mul(step, spare));
    transform.setLocalPosition(p);
}

// ---- Binding --------------------------------------------------------------------------------

namespace {

using S = std::u16string;

std::vector<std::int32_t> intsOf(const List& list) {
    std::vector<std::int32_t> out;
    out.reserve(list.size());
    for (const Var& v : list.copyItems()) out.push_back(FromVar<std::int32_t>::get(v));
    return out;
}

Ref<DateTime> moment(std::int64_t ticks) {
    return DateTime::make(ticks, dates::DateKind::Local);
}

void bindTime(TypeBuilder<GlobalData>& b) {
    using G = GlobalData;
    b.staticMethod(u"UnixTimeToDateTime",
                   [](std::uint32_t t) { return moment(G::UnixTimeToDateTime(t)); })
        .staticMethod(u"GetAdjustedNow", [] { return moment(G::GetAdjustedNow()); })
        .staticMethod(u"SecondsBetween",
                      [](std::uint32_t t, const DateTime& d) { return G::SecondsBetween(t, d); })
        .staticMethod(u"SecondsBetween",
                      [](const DateTime& d, std::uint32_t t) { return G::SecondsBetween(d, t); })
        .staticMethod(
            u"SecondsBetween",
            [](const DateTime& d1, const DateTime& d2) { return G::SecondsBetween(d1, d2); })
        .staticMethod(u"SecondsToHms", &G::SecondsToHms)
        .staticMethod(u"SecondsToMs", &G::SecondsToMs)
        .staticMethod(u"SecondsToClock", &G::SecondsToClock)
        .staticMethod(u"GetMonthByTime", &G::GetMonthByTime)
        .staticMethod(u"GetDaysInMonthByTime", &G::GetDaysInMonthByTime)
        .staticMethod(u"GetYearByTime", &G::GetYearByTime)
        .staticMethod(u"GetDayByTime", &G::GetDayByTime)
        .staticMethod(u"GetCurrentHourByTime", &G::GetCurrentHourByTime)
        .staticMethod(u"GetCurrentMinuteByTime", &G::GetCurrentMinuteByTime);
}

// The int forms come first, so an int argument takes them.
void bindBits(TypeBuilder<GlobalData>& b) {
    using I = std::int32_t;
    using U = std::uint32_t;
    b.staticMethod(u"BitAnd", [](I x, I y) { return GlobalData::BitAnd(x, y); })
        .staticMethod(u"BitAnd", [](U x, U y) { return GlobalData::BitAnd(x, y); })
        .staticMethod(u"BitOr", [](I x, I y) { return GlobalData::BitOr(x, y); })
        .staticMethod(u"BitOr", [](U x, U y) { return GlobalData::BitOr(x, y); })
        .staticMethod(u"BitNot", [](I x) { return GlobalData::BitNot(x); })
        .staticMethod(u"BitNot", [](U x) { return GlobalData::BitNot(x); })
        .staticMethod(u"ShiftLeft", [](I v, I n) { return GlobalData::ShiftLeft(v, n); })
        .staticMethod(u"ShiftLeft", [](U v, I n) { return GlobalData::ShiftLeft(v, n); })
        .staticMethod(u"ShiftRight", [](I v, I n) { return GlobalData::ShiftRight(v, n); })
        .staticMethod(u"ShiftRight", [](U v, I n) { return GlobalData::ShiftRight(v, n); });
}

// The int form of RandomRange comes first, so int arguments take it.
void bindNumbers(TypeBuilder<GlobalData>& b) {
    using G = GlobalData;
    const HostType* ints = &hostListType<std::int32_t>();
    b.staticMethod(u"Average",
                   [](const List* l) { return GlobalData::Average(intsOf(present(l))); })
        .params({ints})
        .staticMethod(u"Sum", [](const List* l) { return GlobalData::Sum(intsOf(present(l))); })
        .params({ints})
        .staticMethod(u"FormatBigNumber", &GlobalData::FormatBigNumber)
        .staticMethod(u"GetStringByCent2Dollar", &GlobalData::GetStringByCent2Dollar)
        .staticMethod(u"GetShengpingValue", &GlobalData::GetShengpingValue)
        .staticMethod(u"GetJuexingValue", &GlobalData::GetJuexingValue)
        .staticMethod(u"GetShengjiValue", &GlobalData::GetShengjiValue)
        .staticMethod(u"RandomRange",
                      [](std::int32_t from, std::int32_t to) { return G::RandomRange(from, to); })
        .args(u"from", u"to")
        .staticMethod(u"RandomRange", [](float from, float to) { return G::RandomRange(from, to); })
        .args(u"from", u"to");
}

// Collections are declared with their element types, so scripts that index
// or count a result know what they hold.
void bindTexts(TypeBuilder<GlobalData>& b) {
    const HostType* ints = &hostListType<std::int32_t>();
    const HostType* texts = &hostListType<std::u16string>();
    const HostType* bytes = &HostType::arrayOf(*types::scalar(Kind::Byte));
    const HostType& textArrayType = HostType::arrayOf(types::string());
    auto listText = [](const List* l) { return GlobalData::ListToString(present(l)); };
    b.staticMethod(u"ListToString", listText)
        .params({ints})
        .staticMethod(u"ListToString", listText)
        .params({texts})
        .staticMethod(
            u"StringToList",
            [](const Ref<String>& s) { return hostList(GlobalData::StringToList(presentText(s))); })
        .staticMethod(u"StringToListEx",
                      [](const Ref<String>& s) {
                          return hostList(GlobalData::StringToListEx(presentText(s)));
                      })
        .returns(*ints)
        .staticMethod(
            u"StringToDictionary",
            [](const Ref<String>& s) { return GlobalData::StringToDictionary(presentText(s)); })
        .returns(hostMapType<std::int32_t, std::int32_t>())
        .staticMethod(u"GlobalSplit",
                      [](const Ref<String>& s, char16_t c) {
                          return textArray(GlobalData::GlobalSplit(presentText(s), c));
                      })
        .returns(textArrayType)
        .staticMethod(u"NewStringArray", &GlobalData::NewStringArray)
        .returns(textArrayType)
        .staticMethod(u"BytesToString",
                      [](const Array* a) { return GlobalData::BytesToString(bytesOf(present(a))); })
        .params({bytes})
        .staticMethod(
            u"GetDisplayLength",
            [](const Ref<String>& s) { return GlobalData::GetDisplayLength(presentText(s)); })
        .staticMethod(u"isChinese", [](char16_t c) { return GlobalData::isChinese(c); })
        .staticMethod(
            u"checkStringIsChinese",
            [](const Ref<String>& s) { return GlobalData::checkStringIsChinese(presentText(s)); })
        .staticMethod(u"ColorToTag", &GlobalData::ColorToTag)
        .staticMethod(u"GetLocalIP", &GlobalData::GetLocalIP)
        .staticMethod(u"LoadAllTextAssets", &GlobalData::LoadAllTextAssets)
        .returns(HostType::arrayOf(engine::TextAsset::staticType()))
        // Queuing changes no children, so the safe form that collects them
        // first does the same.
        .staticMethod(u"ClearChildren", &GlobalData::ClearChildren)
        .arg(u"transform")
        .staticMethod(u"ClearChildrenSafe", &GlobalData::ClearChildren)
        .arg(u"transform")
        .staticMethod(u"ShowNumberSprites", &GlobalData::ShowNumberSprites)
        .args(u"transform", u"n", u"step");
}

}  // namespace

void GlobalData::bindHelpers(TypeBuilder<GlobalData>& b) {
    bindTime(b);
    bindBits(b);
    bindNumbers(b);
    bindTexts(b);
}

}  // namespace zoka
