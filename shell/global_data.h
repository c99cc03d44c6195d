#pragma once
// GlobalData: the process-wide store of the client. The central behaviour
// holds the one instance; it owns the network objects the rest of the client
// reaches through it, the tables (localisation, constants, design tables by
// file name), the typed named values that the compiled client and the
// scripts share, the thread-object map, the endpoints and the per-RPC
// cipher masks.
//
// Threads: the thread-object map is the exchange point with background
// script threads and has its own lock. Everything else belongs to the main
// thread, except what the network reads under write-before-start ordering:
// the receive thread reads serverHost and serverPort when it connects, and
// the decode thread reads gSecretMap, filled once at start-up.
//
// Named values first pass through the rename table of their kind; a name the
// table lacks stays as it is. Texts, integers, floats and objects are
// separate: one name may hold one value of each.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "codec/rpc_context.h"
#include "codec/rpc_masks.h"
#include "core/array.h"
#include "core/collections.h"
#include "core/date_time.h"
#include "engine/bundle.h"
#include "engine/node.h"
#include "shell/client_settings.h"
#include "shell/csv_cells.h"
#include "shell/csv_table.h"
#include "shell/network_links.h"
#include "shell/rename_tables.h"

namespace zoka {

template <class T>
class TypeBuilder;

class GlobalData final : public Object {
    ZOKA_HOST_CLASS(GlobalData)

public:
    static constexpr std::int32_t DESIGN_WIDTH = 1280;
    static constexpr std::int32_t DESIGN_HEIGHT = 720;
    static constexpr std::int32_t kDefaultServerPort = 10000;

    // Endpoints from the process's settings.
    GlobalData();
    explicit GlobalData(const ClientSettings& settings);

    // ---- Network objects: made here by the installed factory
    // (shell/network_links.h), replaced by back-to-login and reconnect.
    Ref<TcpClientLink> tcpClient;
    Ref<RPCContext> gContext;
    Ref<PlayerLink> netPlayer;
    Ref<LoginServiceLink> loginService;

    // ---- Tables.
    Ref<CsvTable> gLocalization;
    Ref<CsvTable> gConstValue;
    TextMap<Ref<CsvTable>> gCsvs;

    // ---- Values used only by scripts or set by the login screen.
    TextMap<std::u16string> gString;
    std::u16string scriptTextA;
    std::u16string scriptTextB;
    std::int32_t acctType = 0;
    std::int32_t serverID = 0;
    Ref<List> horseLightMsgList;
    Ref<List> horseLightMsgListLoop;
    Ref<List> marqueeMessages;

    // ---- Endpoints.
    std::u16string serverHost;
    std::int32_t serverPort = kDefaultServerPort;
    std::u16string serverURL;
    std::u16string loginURL;
    std::u16string serverStateURL;

    // ---- Per-RPC cipher masks, read at construction from the file the
    // settings name (a file that cannot be used leaves none, with a warning).
    RpcMaskTable gSecretMap;
    std::uint32_t GetRpcMask(std::uint16_t rpcId) const;

    // ---- Named values.
    std::u16string GetString(std::u16string_view name, std::u16string_view defaultValue) const;
    void SetString(std::u16string_view name, std::u16string_view value);
    std::int32_t GetInt(std::u16string_view name, std::int32_t defaultValue) const;
    std::optional<std::int32_t> TryGetInt(std::u16string_view name) const;
    void SetInt(std::u16string_view name, std::int32_t value);
    float GetFloat(std::u16string_view name, float defaultValue) const;
    void SetFloat(std::u16string_view name, float value);
    Var GetObject(std::u16string_view name, const Var& defaultValue) const;
    void SetObject(std::u16string_view name, Var value);
    // Empties the four named-value maps, nothing else.
    void ClearStore();

    // ---- Objects shared with background threads; names are not renamed.
    Var GetThreadObject(std::u16string_view name) const;
    void SetThreadObject(std::u16string_view name, Var value);

    // ---- Server time, in ticks of 100 ns on the local wall clock since
    // 0001-01-01 (the platform's DateTime ticks).
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    // The local now at process start, and again when a login succeeds.
    static std::atomic<std::int64_t> serviceTimeSentAt;
    // The measured offset of the server clock; 0 until the server time is known.
    static std::atomic<std::int64_t> serviceTimeDiff;
    static std::int64_t LocalNowTicks();
    // 1970-01-01 00:00 plus t + 8 hours plus the offset: server times on the
    // fixed UTC+8 wall clock, whatever the device's zone.
    static std::int64_t UnixTimeToDateTime(std::uint32_t t);
    static std::int64_t GetAdjustedNow();

    // ---- Rename tables (process-wide, main thread). Each lookup gives the
    // table's entry for the name, or the name itself.
    static std::u16string MapMsgKey(std::u16string_view name);
    static std::u16string MapIntName(std::u16string_view name);
    static std::u16string MapObjectName(std::u16string_view name);
    static std::u16string MapStringName(std::u16string_view name);
    static std::u16string MapBoolName(std::u16string_view name);
    static std::u16string MapFloatName(std::u16string_view name);
    static std::u16string MapMapIntName(std::u16string_view name);
    static std::u16string MapMapTimeName(std::u16string_view name);
    static void ClearRenameTables();
    static void SetRenameTables(RenameTables tables);
    // The asset's name in the script bundle.
    static constexpr std::string_view kRenameAssetName = "RenameTablesAsset";

    // ---- Localisation and constants.
    void Initialize();
    // The localised text of a message key after renaming; a missing or empty
    // entry shows the renamed key. Loads the tables on first need.
    std::u16string GetLocalString(std::u16string_view key);
    // Rebuilds the localisation table, then refills the rename tables from
    // the script bundle.
    void LoadLocalization(std::u16string_view fileName);
    void LoadConstValues(std::u16string_view fileName);
    std::u16string GetConstString(std::u16string_view key) const;
    std::int32_t GetConstInt(std::u16string_view key) const;

    // ---- Tables by file name. A file never loaded gives the default.
    template <class... Keys>
    void loadCsv(std::u16string_view fileName, Keys... keyNames) {
        static_assert(sizeof...(Keys) >= 1 && sizeof...(Keys) <= 4, "one to four key columns");
        storeCsv(fileName, make<CsvTable>(fileName, std::u16string_view(keyNames)...));
    }
    Ref<CsvTable> GetCsv(std::u16string_view fileName) const;
    std::vector<std::int32_t> GetKeysAsInt(std::u16string_view fileName) const;
    std::vector<std::pair<std::int32_t, std::int32_t>> GetKeyPairs(
        std::u16string_view fileName) const;
    std::u16string GetCsvString(std::u16string_view fileName, std::u16string_view key,
                                std::u16string_view column) const;
    std::int32_t GetCsvInt(std::u16string_view fileName, std::u16string_view key,
                           std::u16string_view column) const;
    bool GetCsvBool(std::u16string_view fileName, std::u16string_view key,
                    std::u16string_view column) const;
    float GetCsvFloat(std::u16string_view fileName, std::u16string_view key,
                      std::u16string_view column) const;
    engine::Rect GetCsvRect(std::u16string_view fileName, std::u16string_view key,
                            std::u16string_view column) const;
    std::vector<engine::Vector2> GetCsvVector2List(std::u16string_view fileName,
                                                   std::u16string_view key,
                                                   std::u16string_view column) const;
    std::vector<engine::Vector3> GetCsvVector3List(std::u16string_view fileName,
                                                   std::u16string_view key,
                                                   std::u16string_view column) const;
    std::vector<std::int32_t> GetCsvIntList(std::u16string_view fileName, std::u16string_view key,
                                            std::u16string_view column) const;
    std::vector<float> GetCsvFloatList(std::u16string_view fileName, std::u16string_view key,
                                       std::u16string_view column) const;
    std::vector<std::u16string> GetCsvStringList(std::u16string_view fileName,
                                                 std::u16string_view key,
                                                 std::u16string_view column) const;
    std::vector<std::vector<std::int32_t>> GetCsvDictionaryList(std::u16string_view fileName,
                                                                std::u16string_view key,
                                                                std::u16string_view column) const;
    std::vector<std::vector<float>> GetCsvDictionaryListFloat(std::u16string_view fileName,
                                                              std::u16string_view key,
                                                              std::u16string_view column) const;

    // ---- Helpers for scripts (global_data_helpers.cpp). Sums, products
    // and shifts wrap as the platform's unchecked ints do (shell/int_wraps.h).
    // Texts with localised words read them from the central store.

    // Whole seconds of the first moment minus the second, truncated; a Unix
    // time is converted by UnixTimeToDateTime first.
    static std::int32_t SecondsBetween(std::uint32_t t, const DateTime& d);
    static std::int32_t SecondsBetween(const DateTime& d, std::uint32_t t);
    static std::int32_t SecondsBetween(const DateTime& d1, const DateTime& d2);
    // Fields of at least two digits, a negative one with its sign first.
    static std::u16string SecondsToHms(std::int32_t seconds);
    static std::u16string SecondsToMs(std::int32_t seconds);
    static std::u16string SecondsToClock(std::int32_t seconds);
    // Parts of a signed Unix time read as unsigned and converted.
    static std::int32_t GetMonthByTime(std::int32_t t);  // 0 for January
    static std::int32_t GetDaysInMonthByTime(std::int32_t t);
    static std::int32_t GetYearByTime(std::int32_t t);
    static std::int32_t GetDayByTime(std::int32_t t);
    static std::int32_t GetCurrentHourByTime(std::int32_t t);
    static std::int32_t GetCurrentMinuteByTime(std::int32_t t);

    static std::int32_t BitAnd(std::int32_t a, std::int32_t b) { return a & b; }
    static std::uint32_t BitAnd(std::uint32_t a, std::uint32_t b) { return a & b; }
    static std::int32_t BitOr(std::int32_t a, std::int32_t b) { return a | b; }
    static std::uint32_t BitOr(std::uint32_t a, std::uint32_t b) { return a | b; }
    static std::int32_t BitNot(std::int32_t a) { return ~a; }
    static std::uint32_t BitNot(std::uint32_t a) { return ~a; }
    static std::int32_t ShiftLeft(std::int32_t v, std::int32_t count);
    static std::uint32_t ShiftLeft(std::uint32_t v, std::int32_t count);
    static std::int32_t ShiftRight(std::int32_t v, std::int32_t count);
    static std::uint32_t ShiftRight(std::uint32_t v, std::int32_t count);
    // 0 for no numbers, else the wrapped sum divided by the count.
    static std::int32_t Average(std::span<const std::int32_t> numbers);
    static std::int32_t Sum(std::span<const std::int32_t> numbers);
    static std::u16string FormatBigNumber(std::int32_t n);
    // "$" + whole dollars, then "." + the cents as two digits unless they are 0.
    static std::u16string GetStringByCent2Dollar(std::int32_t cents);
    static std::int32_t GetShengpingValue(std::int32_t shengping, std::int32_t value);
    static std::int32_t GetJuexingValue(std::int32_t juexing, std::int32_t value);
    static std::int32_t GetShengjiValue(std::int32_t shengji, std::int32_t value);
    // The engine's random numbers: from `from` up to but not including `to`,
    // and a float from `from` to `to`, both included. Main thread only.
    static std::int32_t RandomRange(std::int32_t from, std::int32_t to);
    static float RandomRange(float from, float to);

    // A list of integers or texts: "" for none, a single item itself (none
    // for a single null text), else the items joined by ",".
    static Ref<String> ListToString(const List& list);
    // Every part must read as an int (format or overflow error otherwise).
    static std::vector<std::int32_t> StringToList(std::u16string_view text);
    static std::vector<std::int32_t> StringToListEx(std::u16string_view text);
    // Parts between blanks, each "key,value": a repeated key is an argument
    // error, a part of one number an out-of-range error.
    static Ref<Dictionary> StringToDictionary(std::u16string_view text);
    static std::vector<std::u16string> GlobalSplit(std::u16string_view text, char16_t separator);
    // A string[] of null slots; a negative length overflows.
    static Ref<Array> NewStringArray(std::int32_t length);
    // UTF-8; a leading byte-order mark stays as U+FEFF.
    static std::u16string BytesToString(std::span<const std::uint8_t> bytes);
    // CJK here is U+4E00..U+9FA5; such a character counts 2, any other 1.
    static std::int32_t GetDisplayLength(std::u16string_view text);
    static bool isChinese(char16_t c) { return c >= 0x4E00 && c <= 0x9FA5; }
    static bool checkStringIsChinese(std::u16string_view text);
    // "[RRGGBB]" of int(channel x 255): truncated, not clamped.
    static std::u16string ColorToTag(float r, float g, float b);
    // The last address the lookup of this host's own name gives.
    static std::u16string GetLocalIP();
    // Every text asset of the bundle; none when it holds none.
    static Ref<Array> LoadAllTextAssets(engine::Bundle& bundle);
    // Queues every direct child of `transform` for destruction
    // (Main::DestoryDelay, delay 0). A destroyed transform is a null reference.
    static void ClearChildren(engine::Node& transform);
    // Every toolkit sprite under `transform` (its own first, inactive ones
    // too) shows the character of n's decimal text at its index, takes its
    // picture's size and is activated; the spare ones are deactivated. Then
    // the transform's local x moves by step times the number of spare
    // sprites (every call moves it). Main thread only.
    static void ShowNumberSprites(engine::Node& transform, std::int32_t n, std::int32_t step);

private:
    // The binding of the helpers above, next to them.
    static void bindHelpers(TypeBuilder<GlobalData>& b);
    void storeCsv(std::u16string_view fileName, Ref<CsvTable> table);
    void refillRenameTables();

    TextMap<std::int32_t> gInt;
    TextMap<float> gFloat;
    TextMap<Var> gObject;

    mutable std::mutex mTheadLock;
    TextMap<Var> gTheadObject;  // guarded by mTheadLock

    std::uint32_t renameMask_;
};

}  // namespace zoka
