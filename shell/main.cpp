/*
 * Holds the static helpers of Main that turn values into text or bytes, keeps the server clock
 * offset, and builds the description through which scripts reach Main. The helpers get their words
 * from the one store returned by globalData, which comes into being on its first use.
 * SetServerTime leaves a tick offset in an atomic, and GetServerTime applies it to the local clock
 * on each call. The second half is binding code: staticType runs the bind functions once over a
 * single builder, and their lambdas adapt script strings, arrays, lists and delegates, any of
 * which may be null, to the C++ signatures. In those chains, params, returns, arg and args apply
 * to the method added just before them, so their order matters.
 */
#include "shell/main.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/binder.h"
#include "core/delegate.h"
#include "core/exception.h"
#include "core/number_text.h"
#include "core/reflection.h"
#include "core/time_span.h"
#include "core/time_zone.h"
#include "core/utf.h"
#include "engine/ui/markup.h"
#include "engine/vectors.h"
#include "script/runtime/token_value.h"
#include "shell/format_fields.h"
#include "shell/host_values.h"
#include "shell/int_wraps.h"
#include "shell/logger.h"
#include "shell/messages.h"
#include "shell/value_format.h"
#include "shell/void_delegate.h"

namespace zoka {
namespace {

std::u16string localised(std::u16string_view key) {
    return Main::globalData()->GetLocalString(key);
}

// Builds the key from the digit itself: 5 looks up "MSG_CN_NUM5". Callers pass one decimal digit
// at a time.
std::u16string numeral(std::int64_t digit) {
    return localised(u"MSG_CN_NUM" + formatInteger(digit));
}

// Math.Round: to the nearest integer, an exact half to the even one.
double roundHalfEven(double x) {
    // Rounding down, not towards zero, keeps rest in the range from 0 up to but not including 1
    // for negative x as well.
    const double down = std::floor(x);
    const double rest = x - down;
    // An exact half goes up only from an odd floor: 2.5 stays 2, while 3.5 becomes 4. The test is
    // against zero because fmod keeps the sign: for -2.5 the floor is -3, fmod gives -1, and the
    // result is -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0.0)) return down + 1.0;
    return down;
}

// The text of an item of a list or map: none is empty.
std::u16string itemText(const Var& item) {
    // A none item must leave here, before its text is asked for; it still takes its place in the
    // list or map text.
    if (item.isNone()) return {};
    return std::u16string(reflect::textOf(item)->view());
}

}  // namespace

// The language runs the initialiser once even when several threads make the first call together,
// and every caller gets a reference to the same Ref.
const Ref<GlobalData>& Main::globalData() {
    // Never destroyed: objects that scripts keep in the store may outlive
    // the other statics at exit.
    static const Ref<GlobalData>& store = *new Ref<GlobalData>(make<GlobalData>());
    return store;
}

// ---- Server time ------------------------------------------------------------------------------

void Main::SetServerTime(std::uint32_t iServerTime) {
    // The seconds are widened to 64 bits before the multiplication; at ten million ticks a second,
    // 32 bits would already wrap after 429 seconds.
    const std::int64_t utc =
        dates::kUnixEpochTicks + std::int64_t{iServerTime} * dates::kTicksPerSecond;
    // The zone offset is looked up for the server's instant, not for the device's present time, so
    // a device clock on the other side of a daylight-saving change does not pick the wrong hour.
    const std::int64_t local = utc + dates::localOffsetAt(utc);
    // Both sides are local time, so the zone cancels out. A server at 12:00:05 against a device at
    // 12:00:00 gives 50,000,000 ticks; a device that runs ahead gives a negative number.
    const std::int64_t diff = local - DateTime::now()->ticks();
    // Relaxed order is enough, since the offset is a single number and no other data is published
    // along with it.
    serverTimeDiff.store(diff, std::memory_order_relaxed);
    Logger::LogInfo(dates::formatSpan(diff, u""));
}

// Until an offset has been set it is 0, and the result is simply the local now. The clock is read
// anew on each call, so a later change of the device clock shifts the result until SetServerTime
// runs again.
Ref<DateTime> Main::GetServerTime() {
    return DateTime::now()->addTicks(serverTimeDiff.load(std::memory_order_relaxed));
}

// ---- Text -------------------------------------------------------------------------------------

std::u16string Main::MD5Hex(std::u16string_view str) {
    const std::string bytes = utf16ToUtf8(str);
    // The buffer fits the largest digest the library knows; the loop below goes by the size that
    // EVP_Digest reports, 16 bytes for MD5.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
    constexpr std::u16string_view kHex = u"0123456789abcdef";
    std::u16string out;
    for (unsigned int i = 0; i < size; ++i) {
        // The high half of the byte goes first and a leading zero is kept, so byte 10 gives "0a"
        // and the length of the text does not depend on the digest's value.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

// Works from the highest place down, appending a numeral and its place word for each digit that is
// not zero. For example, 12,345 gives the words for 1, 10000, 2, 1000, 3, 100, 4, 10, 5, and
// 10,005 gives 1, 10000, 5 with nothing to mark the gap. A leading one is written too: 15 gives 1,
// 10, 5.
std::u16string Main::NumberToChinese(std::int32_t num) {
    // 1. The sign; the magnitude is taken in 64 bits, so the smallest int
    // has one too (one million and more).
    std::u16string r;
    std::int64_t n = num;
    if (n < 0) {
        r = localised(u"MSG_CN_NUM -");
        n = -n;
    }
    // 2. One million and more: one hundred ten-thousands.
    if (n >= 1'000'000)
        return r + numeral(1) + localised(u"MSG_CN_NUM100") + localised(u"MSG_CN_NUM10000");
    // 3. The ten-thousands: tens of them, then the digit, then the word.
    if (n >= 10'000) {
        // Below one million, n / 100'000 is a single digit, which is what numeral needs; the
        // return above guarantees it.
        if (n >= 100'000) r += numeral(n / 100'000) + localised(u"MSG_CN_NUM10");
        if (const std::int64_t d = n / 10'000 % 10; d != 0) r += numeral(d);
        // Added even when the digit before it is zero. For 200,000 the parts are 2, 10 and this
        // word; without it the text would read as twenty.
        r += localised(u"MSG_CN_NUM10000");
    }
    // 4.-7. Each digit below, with its word; a zero digit adds nothing.
    constexpr std::pair<std::int64_t, std::u16string_view> kPlaces[] = {
        {1000, u"MSG_CN_NUM1000"}, {100, u"MSG_CN_NUM100"}, {10, u"MSG_CN_NUM10"}};
    // The remainder by 10 drops the ten-thousands already written: for 205,000 the first pass
    // takes 205 % 10 and adds 5 with the word for 1000.
    for (const auto& [place, word] : kPlaces)
        if (const std::int64_t d = n / place % 10; d > 0) r += numeral(d) + localised(word);
    // The ones have no place word, which is why they stand outside the table.
    if (const std::int64_t d = n % 10; d > 0) r += numeral(d);
    return r;
}

std::u16string Main::BytesToText(std::span<const std::uint8_t> bytes) {
    constexpr std::uint8_t kMark[] = {0xEF, 0xBB, 0xBF};
    // The size test comes first, so the comparison never reads past a short input. Input of
    // exactly the three mark bytes is not cut: EF BB BF 41 becomes "A", but EF BB BF alone goes to
    // the decoder whole.
    if (bytes.size() > 3 && std::equal(kMark, kMark + 3, bytes.begin())) bytes = bytes.subspan(3);
    return utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Works on UTF-8 bytes, not characters, so one non-ASCII character uses up several weights. "AB"
// gives 65 * 10000 + 66 * 1000 = 716000, and an empty text gives 0.
std::int32_t Main::GetNumByString(std::u16string_view text) {
    const std::string bytes = utf16ToUtf8(text);
    std::int32_t sum = 0;
    // Stops at the shorter of text and table. Each byte is read as unsigned, because a plain char
    // may be signed and bytes from 128 up would then subtract. Five bytes of 255 would make
    // 2,833,305, so the sum cannot overflow.
    for (std::size_t i = 0; i < bytes.size() && i < mGetNumByStringTable.size(); ++i)
        sum += static_cast<std::uint8_t>(bytes[i]) * mGetNumByStringTable[i];
    return sum;
}

// Counts UTF-16 units, so a character outside the basic plane counts as two. With "a", char 15,
// "bc", char 16, "d" the result is 2.
std::int32_t Main::GetPrintableLength(std::u16string_view text) {
    constexpr char16_t kRunOpen = 15;
    constexpr char16_t kRunClose = 16;
    std::int32_t count = 0;
    bool inRun = false;
    for (char16_t c : text) {
        // The two marks are tested before the count and only switch the flag. Runs do not nest:
        // the first closing mark ends the run however many were opened, and a run left open hides
        // the rest of the text.
        if (c == kRunOpen)
            inRun = true;
        else if (c == kRunClose)
            inRun = false;
        else if (!inRun && c > 26)
            ++count;
    }
    return count;
}

std::u16string Main::StripSymbols(std::u16string_view text) {
    return engine::ui::stripMarkup(text);
}

std::u16string Main::ColorToTag(float r, float g, float b) {
    auto channel = [](float c) {
        // Clamped as Clamp01 does, so NaN passes through.
        const float clamped = c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
        // After the clamp the product is at most 255, so two hexadecimal digits suffice. A channel
        // of 0.5 gives 127.5, an exact half above an odd number, hence 128, which is 80 in
        // hexadecimal.
        return hexTwoDigits(wraps::truncateToInt32(roundHalfEven(clamped * 255.0f)));
    };
    return u"[" + channel(r) + channel(g) + channel(b) + u"]";
}

std::u16string Main::ListToString(const Var& listOrMap) {
    std::u16string text;
    if (const auto* list = listOrMap.as<List>()) {
        // Loops over a copy of the items, so the loop does not depend on the list staying
        // unchanged. The comma follows each item, the last one included: 1, none, 3 gives "1,,3,",
        // and an empty list gives an empty text.
        for (const Var& item : list->copyItems()) text += itemText(item) + u",";
        return text;
    }
    if (const auto* map = listOrMap.as<Dictionary>()) {
        // Entries come in the order forEach visits them, with nothing between them: "(a,1)(b,2)".
        map->forEach([&text](const Var& key, const Var& value) {
            text += u"(" + itemText(key) + u"," + itemText(value) + u")";
        });
        return text;
    }
    // Reached only by what is neither list nor map; none is told apart here so that it raises a
    // null-reference error, while a wrong type raises an argument error that names "list".
    if (listOrMap.isNone()) throwError(ErrorKind::NullReference);
    throwArgumentError(ErrorKind::Argument, shell::msg::kNotListOrMap, u"list");
}

// ---- Durations ----------------------------------------------------------------------------------

std::u16string Main::SecondToTimeString(std::uint32_t seconds) {
    // Under one day the clock form is used, so the rounding below starts from 24 whole hours and
    // never yields 0 days.
    if (seconds < 86400) return SecondToTimeStringNoDay(seconds);
    const std::uint32_t hours = seconds / 3600;
    // Minutes and seconds were already dropped by the division into hours: 89,999 seconds is 24
    // hours and shows as 1 day, while 90,000 is 25 hours and gives (25 + 23) / 24 = 2.
    return formatUnsigned((hours + 23) / 24) + localised(u"MSG_DAY");
}

std::u16string Main::SecondToTimeStringEx(std::uint32_t seconds) {
    if (seconds < 86400) return SecondToTimeStringNoDay(seconds);
    // Here the days round down and the rest is shown: 93,784 seconds is 1 day, then 2 hours, 3
    // minutes and 4 seconds. No separator is put between the day word and the clock.
    return formatUnsigned(seconds / 86400) + localised(u"MSG_DAY") +
           clockText(seconds / 3600 % 24, seconds % 3600 / 60, seconds % 60);
}

// The hours are not reduced by days, so 90,000 seconds shows 25 hours.
std::u16string Main::SecondToTimeStringNoDayEx(std::uint32_t seconds) {
    return twoDigits(seconds / 3600) + localised(u"MSG_BAOHUFEI_HOUR") +
           twoDigits(seconds % 3600 / 60) + localised(u"MSG_BAOHUFEI_MINUTE") +
           twoDigits(seconds % 60) + localised(u"MSG_SECOND");
}

std::u16string Main::SecondToTimeStringNoDay(std::uint32_t seconds) {
    return clockText(seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

// The minutes run on past 59 instead of carrying into hours: 3,661 seconds gives "61:01".
std::u16string Main::SecondToTimeStringNoHour(std::uint32_t seconds) {
    return twoDigits(seconds / 60) + u":" + twoDigits(seconds % 60);
}

// ---- Values as bytes ----------------------------------------------------------------------------

Ref<Array> Main::SerializeObject(const Var& obj) {
    if (obj.isNone()) return {};
    return byteArray(valueformat::write(obj));
}

Var Main::DeserializeObject(const Array* bytes) {
    if (!bytes) return {};
    valueformat::ReadResult r = valueformat::read(bytesOf(*bytes));
    // The value is a member of r, which a plain return would copy; the explicit move hands it
    // over.
    if (r.ok()) return std::move(r.value);
    Logger::LogWarning(std::string(shell::msg::kDeserializeWarning) + r.error);
    // The caller gets the same none as for null bytes; only the logged warning tells the two cases
    // apart.
    return {};
}

// ---- Binding ------------------------------------------------------------------------------------

namespace {

void bindState(TypeBuilder<Main>& b) {
    b.staticProperty(u"globalData", [] { return Main::globalData(); })
        .staticProperty(
            u"serverTimeDiff",
            [] { return TimeSpan::make(Main::serverTimeDiff.load(std::memory_order_relaxed)); },
            [](const TimeSpan& t) {
                // Scripts see the offset as a time span, but the atomic holds its ticks. A value
                // written here replaces the one from SetServerTime and takes effect at the next
                // GetServerTime.
                Main::serverTimeDiff.store(t.ticks(), std::memory_order_relaxed);
            })
        .staticMethod(u"SetServerTime", &Main::SetServerTime)
        .arg(u"iServerTime")
        .staticMethod(u"GetServerTime", &Main::GetServerTime);
}

void bindTexts(TypeBuilder<Main>& b) {
    // The C++ signatures say only Array, without an element type. Passing this type to params and
    // returns tells the description that the elements are bytes.
    const HostType* bytes = &HostType::arrayOf(*types::scalar(Kind::Byte));
    b.staticMethod(u"MD5Hex", [](const Ref<String>& s) { return Main::MD5Hex(presentText(s)); })
        .staticMethod(u"NumberToChinese", &Main::NumberToChinese)
        .staticMethod(u"BytesToText",
                      [](const Array* a) {
                          // A null array gives a null string here, not an empty one.
                          // ExtractImageText further down differs: for null it gives an empty
                          // string.
                          return a ? String::make(Main::BytesToText(bytesOf(*a))) : Ref<String>();
                      })
        .params({bytes})
        .staticMethod(u"GetNumByString",
                      [](const Ref<String>& s) { return Main::GetNumByString(presentText(s)); })
        .staticMethod(u"GetPrintableLength",
                      [](const Ref<String>& s) { return Main::GetPrintableLength(presentText(s)); })
        .staticMethod(u"HasTextAfterFirst",
                      [](const Ref<String>& s) { return Main::HasTextAfterFirst(presentText(s)); })
        .staticMethod(u"StripSymbols",
                      [](const Ref<String>& s) {
                          return s ? String::make(Main::StripSymbols(s->view())) : Ref<String>();
                      })
        .staticMethod(u"ColorToTag", &Main::ColorToTag)
        .staticMethod(u"ListToString", &Main::ListToString)
        .staticMethod(u"SetUsingGBK", &Main::SetUsingGBK)
        .staticMethod(u"SerializeObject", &Main::SerializeObject)
        .returns(*bytes)
        .staticMethod(u"DeserializeObject", &Main::DeserializeObject)
        .params({bytes})
        .staticMethod(
            u"ExtractImageText",
            [](const Array* a) {
                return String::make(a ? Main::ExtractImageText(bytesOf(*a)) : std::u16string());
            })
        .params({bytes})
        .staticMethod(
            u"LogServer",
            [](const Ref<String>& step, const Ref<String>& value, const Ref<String>& valueEx) {
                Main::LogServer(presentText(step), presentText(value), presentText(valueEx));
            })
        .staticMethod(u"CompileScriptTokens",
                      [](const Ref<String>& strName, const Ref<List>& tokens, bool embDebugToken,
                         ZLS_Environment& env) {
                          // Must come before the conversion, which dereferences the list.
                          if (!tokens) throwArgumentError(ErrorKind::ArgumentNull, {}, u"tokens");
                          TokenList list = fromHostTokens(*tokens, u"tokens");
                          // Kept only for its lifetime. It is declared after list, so it is
                          // destroyed first, while list still exists, and after the compile has
                          // changed the tokens in place, even when the compile throws.
                          const TokensWriteBack back{list, *tokens};
                          Main::CompileScriptTokens(presentText(strName), list, embDebugToken, env);
                      })
        .params({&types::string(), &tokenListType()})
        .staticMethod(u"StartBootScript", &Main::StartBootScript)
        .staticMethod(u"UnloadUnusedAssets", [] { Main::UnloadUnusedAssets(); })
        .staticMethod(u"UnloadUnusedAssets", [](float dt) { Main::UnloadUnusedAssets(dt); })
        .staticProperty(u"IsUnloadIdle", [] { return Main::IsUnloadIdle(); })
        .staticMethod(u"StartDelayedMark", &Main::StartDelayedMark)
        .method(u"DelaySetInt",
                [](Main& m, const Ref<String>& n, std::int32_t v, float d) {
                    // The name is copied into an owned string because the write happens in a later
                    // frame, when the script's own string may be gone.
                    m.DelaySetInt(std::u16string(presentText(n)), v, d);
                })
        .method(u"DelaySetFloat",
                [](Main& m, const Ref<String>& n, float v, float d) {
                    m.DelaySetFloat(std::u16string(presentText(n)), v, d);
                })
        .method(u"DelaySetString",
                [](Main& m, const Ref<String>& n, const Ref<String>& v, float d) {
                    m.DelaySetString(std::u16string(presentText(n)), std::u16string(presentText(v)),
                                     d);
                })
        .method(u"DelaySetObject", [](Main& m, const Ref<String>& n, const Var& v, float d) {
            m.DelaySetObject(std::u16string(presentText(n)), v, d);
        });
}

void bindServices(TypeBuilder<Main>& b) {
    using Dsb = ScriptBehaviourLink*;
    using Text = const Ref<String>&;
    // Returns owned strings, since a function name is used only when the reply arrives, after the
    // script's call has returned. The lambdas capture this helper by value because they outlive
    // bindServices.
    auto text = [](Text s) { return std::u16string(presentText(s)); };
    b.staticMethod(u"HttpGet",
                   [text](Text url, Dsb dsb, Text fn) { Main::HttpGet(text(url), dsb, text(fn)); })
        .staticMethod(u"HttpPost",
                      [text](Text url, const Ref<engine::WebForm>& form, Dsb dsb, Text fn) {
                          // A null form is posted as an empty one.
                          Main::HttpPost(text(url), form ? *form : engine::WebForm(), dsb,
                                         text(fn));
                      })
        .staticMethod(u"CheckAntiAddiction",
                      [text](Text url, Text userId, Text name, Text idNumber, Text deviceId) {
                          Main::CheckAntiAddiction(text(url), text(userId), text(name),
                                                   text(idNumber), text(deviceId));
                      })
        .method(u"MemberCallByList",
                [](Main& m, const Ref<List>& list) {
                    if (list) m.MemberCallByList(*list);
                })
        .staticMethod(u"PlayTweens", &Main::PlayTweens);
}

// The fields: static ones are process-wide, the two scene objects are
// this object's. The connection flags are atomics, the idle clock a double
// that scripts see as the float it always was; the instance is read only,
// since the late frame serves only the one that woke last.
void bindFields(TypeBuilder<Main>& b) {
    b.base<engine::Behaviour>()
        .field(u"bgmGO", &Main::bgmGO)
        .field(u"asGO", &Main::asGO)
        .staticProperty(u"instance", [] { return Ref<Main>(Main::instance()); })
        .staticProperty(
            u"gPlayerConnected", [] { return Main::gPlayerConnected.load(); },
            [](bool v) { Main::gPlayerConnected.store(v); })
        .staticField(u"ServerName", &Main::ServerName)
        .staticField(u"ServerId", &Main::ServerId)
        .staticField(u"encrPwd", &Main::encrPwd)
        .staticField(u"selectedLanguageUnknow", &Main::selectedLanguageUnknow)
        .staticField(u"selectedLanguageBIG5", &Main::selectedLanguageBIG5)
        .staticField(u"selectedLanguageGBK", &Main::selectedLanguageGBK)
        .staticField(u"selectedLanguageCantChange", &Main::selectedLanguageCantChange)
        .staticField(u"musicSource", &Main::musicSource)
        .staticProperty(u"soundSources",
                        [] {
                            // Each read builds a new array from the vector. Scripts that change
                            // the array do not change the pool, and the property has no setter.
                            const auto& sources = Main::soundSources;
                            Ref<Array> a =
                                Array::make(engine::SoundSource::staticType(), sources.size());
                            for (std::size_t i = 0; i < sources.size(); ++i)
                                a->set(static_cast<std::int64_t>(i), Var(sources[i]));
                            return a;
                        })
        .returns(HostType::arrayOf(engine::SoundSource::staticType()))
        .staticField(u"gMusicControl", &Main::gMusicControl)
        .staticField(u"m_HadInitialize", &Main::m_HadInitialize)
        .staticField(u"isSoundMute", &Main::isSoundMute)
        .staticField(u"isMusicMute", &Main::isMusicMute)
        .staticField(u"soundKey", &Main::soundKey)
        .staticField(u"musicKey", &Main::musicKey)
        .staticField(u"nextShowTipsBoxTime", &Main::nextShowTipsBoxTime)
        .staticField(u"messageBoxGo", &Main::messageBoxGo)
        .staticField(u"goWaitting", &Main::goWaitting)
        .staticField(u"isClickBackToLogin", &Main::isClickBackToLogin)
        .staticField(u"isReconnecting", &Main::isReconnecting)
        .staticProperty(
            u"isConnectionLost", [] { return Main::isConnectionLost.load(); },
            [](bool v) { Main::isConnectionLost.store(v); })
        .staticProperty(
            u"idleSeconds", [] { return static_cast<float>(Main::idleSeconds); },
            [](float v) { Main::idleSeconds = v; })
        .staticField(u"heartbeatInterval", &Main::heartbeatInterval)
        .staticField(u"heartbeatTimeout", &Main::heartbeatTimeout)
        .staticField(u"isLoggedOutByServer", &Main::isLoggedOutByServer)
        .staticField(u"strSpace", &Main::strSpace)
        .staticField(u"isClickReady", &Main::isClickReady)
        .staticField(u"unloadOperation", &Main::unloadOperation)
        .staticField(u"isMiPushSuccess", &Main::isMiPushSuccess);
}

// Each value of a delayed call is a parameter of static type object.
template <std::size_t>
using Value = Var;

// Names the parameters of the method added last, so it has to be called directly after each one. A
// count of 2 gives dsb, funName, v1, v2, delay, the same order as in the lambda's signature.
void nameValues(TypeBuilder<Main>& b, std::size_t count) {
    b.args(u"dsb", u"funName");
    for (std::size_t k = 1; k <= count; ++k)
        b.arg(u"v" + formatInteger(static_cast<std::int64_t>(k)));
    b.arg(u"delay");
}

// The forms of both delayed calls that carry sizeof...(I) values.
template <std::size_t... I>
void bindDelayForm(TypeBuilder<Main>& b, std::index_sequence<I...>) {
    // Value<I> is Var whatever the index, so expanding the pack repeats one parameter type:
    // indices 0 and 1 give two values between funName and delay, and an empty pack gives none.
    b.staticMethod(
        u"DelayMemberCallIgnoreTimeScale",
        [](ScriptBehaviourLink* dsb, std::u16string funName, Value<I>... v, float delay) {
            // A std::array may have zero elements, which the form without values needs. It is gone
            // when the lambda returns, before the call falls due, so whoever queues the call must
            // copy the values into storage of its own, such as DelayCallInfo::vs.
            const std::array<Var, sizeof...(I)> values{std::move(v)...};
            Main::DelayMemberCallIgnoreTimeScale(dsb, std::move(funName), values, delay);
        });
    nameValues(b, sizeof...(I));
    // Unlike the static form above, this one needs a Main to be called on, and the pending call
    // ends with that object.
    b.method(u"DelayMemberCall", [](Main& self, ScriptBehaviourLink* dsb, std::u16string funName,
                                    Value<I>... v, float delay) {
        const std::array<Var, sizeof...(I)> values{std::move(v)...};
        self.DelayMemberCall(dsb, std::move(funName), values, delay);
    });
    nameValues(b, sizeof...(I));
}

template <std::size_t... K>
void bindDelayForms(TypeBuilder<Main>& b, std::index_sequence<K...>) {
    (bindDelayForm(b, std::make_index_sequence<K>{}), ...);
}

void bindObjects(TypeBuilder<Main>& b) {
    using engine::Node;
    b.staticMethod(u"DestoryDelay", [](Node* go, float fDelay) { Main::DestoryDelay(go, fDelay); })
        .args(u"go", u"fDelay")
        .staticMethod(u"DestoryIgnoreTimeScaleDelay",
                      [](Node* go, float fDelay) { Main::DestoryIgnoreTimeScaleDelay(go, fDelay); })
        .args(u"go", u"fDelay")
        .staticMethod(u"IsDestroyed", [](Node* go) { return Main::IsDestroyed(go); })
        .staticMethod(u"IsDestroyed",
                      [](ScriptBehaviourLink* dsb) { return Main::IsDestroyed(dsb); })
        .staticMethod(u"IsAlive", [](Node* go) { return Main::IsAlive(go); })
        .staticMethod(u"IsAlive", [](ScriptBehaviourLink* dsb) { return Main::IsAlive(dsb); });
    // An index sequence leaves out its end, hence the + 1: with kMaxValues at 10 it runs from 0 to
    // 10, which makes eleven forms of each delayed call. Raising the limit adds the further forms
    // by itself.
    bindDelayForms(b, std::make_index_sequence<Main::DelayCallInfo::kMaxValues + 1>{});
}

// Texts from scripts may be null: they read as empty.
using Text = const Ref<String>&;
// The view points into the script's string and is valid only while that string is held, here for
// the length of the bound call. Whatever is kept longer must be copied.
std::u16string_view t(Text s) {
    return s ? s->view() : std::u16string_view();
}

void bindConnection(TypeBuilder<Main>& b) {
    b.staticProperty(
         u"panelVQLogin", [] { return Main::panelVQLogin; },
         [](const Ref<PanelVQLoginLink>& p) { Main::panelVQLogin = p; })
        .staticMethod(u"BackToLogin", &Main::BackToLogin)
        .staticMethod(u"Reconnect", &Main::Reconnect)
        .method(u"QuitGame", [](Main& self) { self.QuitGame(); });
}

// A box's action from a script's delegate: none does nothing.
using Action = const Ref<Delegate>&;
BoxAction action(Action d) {
    if (!d) return {};
    // Action is a reference type, but the capture copies the Ref, so the delegate stays alive as
    // long as the box holds its action.
    return [d] { d->invoke({}); };
}

void bindBoxes(TypeBuilder<Main>& b) {
    using engine::Node;
    using Dsb = ScriptBehaviourLink*;
    // In C++ each callback is the same Ref<Delegate>. The params lists below give each one its own
    // delegate type, so that scripts see which delegate a form expects; their order must match the
    // lambda's parameters.
    const HostType* text = &types::string();
    const HostType* onConfirm = &voidDelegateType(u"MessageBox+OnPopupConfirm");
    const HostType* onOk = &voidDelegateType(u"MessageBox2+OnConfirm");
    const HostType* onCancel = &voidDelegateType(u"MessageBox2+OnCancel");
    b.staticMethod(u"ShowMessageBox", [](Text msg) { Main::ShowMessageBox(t(msg)); })
        .staticMethod(
            u"ShowMessageBox",
            [](Text msg, Action confirm) { Main::ShowMessageBox(t(msg), action(confirm)); })
        .params({text, onConfirm})
        .staticMethod(u"ShowMessageBox",
                      [](Text title, Text msg, Text bt, Action confirm) {
                          Main::ShowMessageBox(t(title), t(msg), t(bt), action(confirm));
                      })
        .params({text, text, text, onConfirm})
        .staticMethod(u"ShowConfirmBox",
                      [](Text msg, Action ok) { Main::ShowConfirmBox(t(msg), action(ok)); })
        .params({text, onOk})
        .staticMethod(u"ShowConfirmBox",
                      [](Text msg, Action ok, Action cancel) {
                          Main::ShowConfirmBox(t(msg), action(ok), action(cancel));
                      })
        .params({text, onOk, onCancel})
        .staticMethod(
            u"ShowConfirmBox",
            [](Text title, Text msg, Text okText, Text cancelText, Action ok, Action cancel) {
                Main::ShowConfirmBox(t(title), t(msg), t(okText), t(cancelText), action(ok),
                                     action(cancel));
            })
        .params({text, text, text, text, onOk, onCancel})
        .staticMethod(
            u"ShowMessageBoxScript",
            [](Text fn, Text msg, Dsb dsb) { Main::ShowMessageBoxScript(t(fn), t(msg), dsb); })
        .staticMethod(u"ShowMessageBoxScript",
                      [](Text fn, Text title, Text msg, Text bt, Dsb dsb) {
                          Main::ShowMessageBoxScript(t(fn), t(title), t(msg), t(bt), dsb);
                      })
        .staticMethod(
            u"ShowConfirmBoxScript",
            [](Text fn, Text msg, Dsb dsb) { Main::ShowConfirmBoxScript(t(fn), t(msg), dsb); })
        .staticMethod(u"ShowConfirmBoxScript",
                      [](Text fn, Text msg, Dsb dsb, Node* parent) {
                          Main::ShowConfirmBoxScript(t(fn), t(msg), dsb, parent);
                      })
        .staticMethod(u"ShowConfirmBoxScript",
                      [](Text fn, Text title, Text msg, Text ok, Text cancel, Dsb dsb) {
                          // Passes no parent, so the default of null applies; the form below
                          // differs only in handing one over.
                          Main::ShowConfirmBoxScript(t(fn), t(title), t(msg), t(ok), t(cancel),
                                                     dsb);
                      })
        .staticMethod(
            u"ShowConfirmBoxScript",
            [](Text fn, Text title, Text msg, Text ok, Text cancel, Dsb dsb, Node* parent) {
                Main::ShowConfirmBoxScript(t(fn), t(title), t(msg), t(ok), t(cancel), dsb, parent);
            })
        .staticMethod(u"ShowConfirmBoxScript",
                      [](Text fn, Text title, Text msg, Text ok, Text cancel, Dsb dsb, Text sprite,
                         const engine::Vector3& pos, const engine::Vector3& scale) {
                          // The scripts' vectors are taken apart into x, y and z because Main's
                          // own signature uses Float3.
                          Main::ShowConfirmBoxScript(t(fn), t(title), t(msg), t(ok), t(cancel), dsb,
                                                     t(sprite), {pos.x, pos.y, pos.z},
                                                     {scale.x, scale.y, scale.z});
                      })
        .staticMethod(u"SetConfirmBoxCancelFunc",
                      [](Text fn) { Main::SetConfirmBoxCancelFunc(t(fn)); })
        .staticMethod(u"CloseMessageBox", &Main::CloseMessageBox)
        .staticMethod(u"ShowWaiting", &Main::ShowWaiting)
        .staticMethod(u"HideWaiting", &Main::HideWaiting)
        .staticMethod(u"ShowTips", [](Text s) { Main::ShowTips(t(s)); })
        .staticMethod(u"ShowTopTips", [](Text s) { Main::ShowTopTips(t(s)); })
        .staticMethod(u"StartClickCooldown", &Main::StartClickCooldown);
}

void bindSound(TypeBuilder<Main>& b) {
    // The methods differ from the fields isSoundMute and isMusicMute only in the first letter.
    // Writing a field changes just the flag, whereas SetSoundMute also mutes the sources and
    // stores the choice.
    b.staticMethod(u"IsSoundMute", &Main::IsSoundMute)
        .staticMethod(u"SetSoundMute", &Main::SetSoundMute)
        .staticMethod(u"IsMusicMute", &Main::IsMusicMute)
        .staticMethod(u"SetMusicMute", &Main::SetMusicMute)
        .staticMethod(u"PlaySound", [](Text name) { Main::PlaySound(t(name)); })
        .staticMethod(u"PlaySound",
                      [](Text name, float fDelay) { Main::PlaySound(t(name), fDelay); })
        .staticMethod(u"PlaySoundOnMain", [](Text name) { Main::PlaySoundOnMain(t(name)); })
        .staticMethod(u"PlayLoopSound", [](Text name) { Main::PlayLoopSound(t(name)); })
        .staticMethod(u"StopLoopSound", [](Text name) { Main::StopLoopSound(t(name)); });
}

void bindDurations(TypeBuilder<Main>& b) {
    b.staticMethod(u"SecondToTimeString", &Main::SecondToTimeString)
        .staticMethod(u"SecondToTimeStringEx", &Main::SecondToTimeStringEx)
        .staticMethod(u"SecondToTimeStringNoDayEx", &Main::SecondToTimeStringNoDayEx)
        .staticMethod(u"SecondToTimeStringNoDay", &Main::SecondToTimeStringNoDay)
        .staticMethod(u"SecondToTimeStringNoHour", &Main::SecondToTimeStringNoHour);
}

}  // namespace

const HostType& Main::staticType() {
    // Built on the first call and kept for good, so the returned reference stays valid and later
    // calls cost nothing more. The language guards the first call against other threads.
    static const HostType type = describe<Main>(u"", u"Main", [](TypeBuilder<Main>& b) {
        // Goes first, as it also sets the base type. The bind functions above are free functions
        // and reach only public members of Main; bindEngineHelpers is a private member.
        bindFields(b);
        bindState(b);
        bindTexts(b);
        bindDurations(b);
        bindObjects(b);
        bindConnection(b);
        bindBoxes(b);
        bindSound(b);
        bindServices(b);
        bindEngineHelpers(b);
    });
    return type;
}

ZOKA_DESCRIBE_AT_START(Main::staticType())

}  // namespace zoka
