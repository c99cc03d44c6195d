/*
 * Keeps the client's shared state and opens it to scripts. Construction copies the endpoints out
 * of the settings, loads the RPC masks and makes the network objects through factories, which must
 * be installed by then. A named value passes through the rename table of its kind on both store
 * and lookup, and one static set of tables serves all instances. Thread objects skip renaming and
 * take a lock instead. The time functions work in ticks and share an atomic offset. The binding
 * code at the end checks script names for null before they reach a map.
 */
#include "shell/global_data.h"

#include <chrono>
#include <ctime>

#include "core/binder.h"
#include "core/exception.h"
#include "shell/host_values.h"
#include "shell/logger.h"
#include "shell/messages.h"

namespace zoka {
namespace {

// The one set of tables, built on first use, so a call made while other statics are still being
// initialised finds it ready. There is no lock here: lookups and replacement must stay on one
// thread.
RenameTables& renameTables() {
    static RenameTables tables;
    return tables;
}

// The section's number is the index into the tables, so the enum and the array must keep the same
// order. The lookup is a single step: if "a" maps to "b" and "b" to "c", "a" gives "b". The result
// is a copy and stays valid when the tables are replaced.
std::u16string mapName(RenameSection section, std::u16string_view name) {
    const RenameTable& table = renameTables()[static_cast<std::size_t>(section)];
    const auto it = table.find(name);
    return it == table.end() ? std::u16string(name) : it->second;
}

// Looks up without inserting, so asking for an unknown name does not grow the map. The key must
// already be renamed.
template <class Map, class V>
V valueOr(const Map& map, const std::u16string& key, const V& defaultValue) {
    const auto it = map.find(key);
    return it == map.end() ? defaultValue : it->second;
}

// A name stored before has its value overwritten; a new one is added.
template <class Map, class V>
void store(Map& map, std::u16string key, V value) {
    map.insert_or_assign(std::move(key), std::move(value));
}

// What an installed factory function makes, or none without one.
template <class T>
Ref<T> makeWith(Ref<T> (*factory)()) {
    return factory ? factory() : Ref<T>();
}

// Makes a new list per call, so the three message lists of the constructor do not share their
// items.
Ref<List> textList() {
    return List::make(types::string());
}

// An empty file name means no masks are wanted and gives an empty table without a warning. A load
// that fails is logged with the file and the reason, but does not stop construction; the table in
// the loader's result is returned either way.
RpcMaskTable masksFrom(const std::string& file) {
    if (file.empty()) return {};
    RpcMaskFile masks = loadRpcMasks(file);
    if (!masks.ok()) {
        std::string line(shell::msg::kBadRpcMaskFile);
        line.append(file).append(": ").append(masks.error);
        Logger::LogWarning(line);
    }
    return std::move(masks.masks);
}

}  // namespace

// Calls LocalNowTicks during static initialisation. That works because the function uses
// compile-time constants and the system clock, and no other static object that might not be ready
// yet.
std::atomic<std::int64_t> GlobalData::serviceTimeSentAt{GlobalData::LocalNowTicks()};
std::atomic<std::int64_t> GlobalData::serviceTimeDiff{0};

GlobalData::GlobalData() : GlobalData(ClientSettings::current()) {}

// Members are initialised in the order the class declares them, whatever the order here. A network
// object whose factory is not installed stays a null reference. The settings are copied, so later
// changes to them do not reach this instance.
GlobalData::GlobalData(const ClientSettings& settings)
    : tcpClient(makeWith(networkFactory().tcpClient)),
      gContext(make<RPCContext>()),
      netPlayer(makeWith(networkFactory().player)),
      loginService(makeWith(networkFactory().loginService)),
      horseLightMsgList(textList()),
      horseLightMsgListLoop(textList()),
      marqueeMessages(textList()),
      serverHost(settings.gameServerHost),
      serverURL(settings.gatewayURL()),
      loginURL(settings.webServiceURL()),
      serverStateURL(settings.serverStateURL()),
      gSecretMap(masksFrom(settings.rpcMaskFile)),
      renameMask_(settings.renameTableMask) {}

// An id without an entry gives 0, which a caller cannot tell from a stored mask of 0.
std::uint32_t GlobalData::GetRpcMask(std::uint16_t rpcId) const {
    const auto it = gSecretMap.find(rpcId);
    return it == gSecretMap.end() ? 0 : it->second;
}

// ---- Named values -------------------------------------------------------------------------

std::u16string GlobalData::GetString(std::u16string_view name,
                                     std::u16string_view defaultValue) const {
    // Searches under the renamed key, as SetString stores it. Two names that the table maps to the
    // same text therefore share one value.
    const auto it = gString.find(MapStringName(name));
    return it == gString.end() ? std::u16string(defaultValue) : it->second;
}

void GlobalData::SetString(std::u16string_view name, std::u16string_view value) {
    store(gString, MapStringName(name), std::u16string(value));
}

std::int32_t GlobalData::GetInt(std::u16string_view name, std::int32_t defaultValue) const {
    return valueOr(gInt, MapIntName(name), defaultValue);
}

// Tells a missing name from a stored value, which GetInt cannot do when the stored number equals
// the default.
std::optional<std::int32_t> GlobalData::TryGetInt(std::u16string_view name) const {
    const auto it = gInt.find(MapIntName(name));
    if (it == gInt.end()) return std::nullopt;
    return it->second;
}

void GlobalData::SetInt(std::u16string_view name, std::int32_t value) {
    store(gInt, MapIntName(name), value);
}

float GlobalData::GetFloat(std::u16string_view name, float defaultValue) const {
    return valueOr(gFloat, MapFloatName(name), defaultValue);
}

void GlobalData::SetFloat(std::u16string_view name, float value) {
    store(gFloat, MapFloatName(name), value);
}

Var GlobalData::GetObject(std::u16string_view name, const Var& defaultValue) const {
    return valueOr(gObject, MapObjectName(name), defaultValue);
}

// An empty Var is stored like any other value, so GetObject then returns it and not the caller's
// default.
void GlobalData::SetObject(std::u16string_view name, Var value) {
    store(gObject, MapObjectName(name), std::move(value));
}

// Thread objects, loaded tables and the rename tables survive this call.
void GlobalData::ClearStore() {
    gString.clear();
    gInt.clear();
    gFloat.clear();
    gObject.clear();
}

// The result is copied out before the guard releases the lock, so another thread may replace the
// entry right afterwards. An unknown name gives an empty Var. The lock covers the map only, not
// the object that the value may refer to.
Var GlobalData::GetThreadObject(std::u16string_view name) const {
    std::lock_guard lock(mTheadLock);
    const auto it = gTheadObject.find(name);
    return it == gTheadObject.end() ? Var() : it->second;
}

void GlobalData::SetThreadObject(std::u16string_view name, Var value) {
    std::lock_guard lock(mTheadLock);
    gTheadObject.insert_or_assign(std::u16string(name), std::move(value));
}

// ---- Server time ----------------------------------------------------------------------------

std::int64_t GlobalData::LocalNowTicks() {
    using namespace std::chrono;
    // The clock is read once, so the zone offset and the ticks below belong to the same instant.
    const auto now = system_clock::now();
    // Rounds down to whole seconds, also for times before 1970, where truncation would go up.
    const std::time_t t = system_clock::to_time_t(floor<seconds>(now));
    std::tm local{};
    // The offset is in seconds east of UTC and includes daylight saving time. If the conversion
    // fails it is 0, and the result is UTC.
    const long offset = localtime_r(&t, &local) ? local.tm_gmtoff : 0;
    // One microsecond is ten ticks of 100 ns, so results move in steps of 10 ticks.
    const std::int64_t unixTicks = duration_cast<microseconds>(now.time_since_epoch()).count() * 10;
    return kUnixEpochTicks + unixTicks + std::int64_t{offset} * kTicksPerSecond;
}

// The sum is taken in 64 bits, so the largest t does not wrap. With an offset of 0, t = 0 gives
// 621356256000000000 ticks, which is 1970-01-01 08:00.
std::int64_t GlobalData::UnixTimeToDateTime(std::uint32_t t) {
    constexpr std::int64_t kUtc8 = 28800;
    return kUnixEpochTicks + (std::int64_t{t} + kUtc8) * kTicksPerSecond +
           serviceTimeDiff.load(std::memory_order_relaxed);
}

// The offset is added to the device's local wall clock, so unlike UnixTimeToDateTime this follows
// the device's zone. The relaxed load is enough to read one number, but orders no other data.
std::int64_t GlobalData::GetAdjustedNow() {
    return LocalNowTicks() + serviceTimeDiff.load(std::memory_order_relaxed);
}

// ---- Rename tables --------------------------------------------------------------------------

std::u16string GlobalData::MapMsgKey(std::u16string_view n) {
    return mapName(RenameSection::Msgs, n);
}
std::u16string GlobalData::MapIntName(std::u16string_view n) {
    return mapName(RenameSection::Ints, n);
}
std::u16string GlobalData::MapObjectName(std::u16string_view n) {
    return mapName(RenameSection::Objects, n);
}
std::u16string GlobalData::MapStringName(std::u16string_view n) {
    return mapName(RenameSection::Strings, n);
}
std::u16string GlobalData::MapBoolName(std::u16string_view n) {
    return mapName(RenameSection::Bools, n);
}
std::u16string GlobalData::MapFloatName(std::u16string_view n) {
    return mapName(RenameSection::Floats, n);
}
std::u16string GlobalData::MapMapIntName(std::u16string_view n) {
    return mapName(RenameSection::MapInts, n);
}
std::u16string GlobalData::MapMapTimeName(std::u16string_view n) {
    return mapName(RenameSection::MapTimes, n);
}

// Empties each table but keeps the sections; from then on a name maps to itself.
void GlobalData::ClearRenameTables() {
    for (RenameTable& t : renameTables()) t.clear();
}

// Replaces all sections at once. Values already stored keep the key they had at that time: if "a"
// was saved as "b" and the new tables no longer rename it, a lookup of "a" misses the value and
// gives the default.
void GlobalData::SetRenameTables(RenameTables tables) {
    renameTables() = std::move(tables);
}

// ---- Binding ------------------------------------------------------------------------------

namespace {

using S = std::u16string;

// Names from scripts may be null; the platform's maps refuse a null key.
std::u16string_view nameOf(const Ref<String>& name) {
    // Throws before the view is taken. The view points into the script's string, so it may be used
    // only while that reference is held, as it is during a bound call.
    if (!name) throwArgumentError(ErrorKind::ArgumentNull, shell::msg::kNullName, u"key");
    return name->view();
}

// Adapts a function that takes a view to the nullable string reference scripts pass. The function
// pointer is captured by value, since the returned lambda outlives this call.
template <class Fn>
auto mapper(Fn fn) {
    return [fn](const Ref<String>& name) { return fn(nameOf(name)); };
}

// Names arrive as string references and not as plain text so that nameOf can see a null one. A new
// method that takes a name should go through nameOf or mapper as well.
void bindNamedValues(TypeBuilder<GlobalData>& b) {
    b.method(u"GetString", [](const GlobalData& g, const Ref<String>& n,
                              S d) { return g.GetString(nameOf(n), d); })
        .method(u"SetString",
                [](GlobalData& g, const Ref<String>& n, S v) { g.SetString(nameOf(n), v); })
        .method(u"GetInt", [](const GlobalData& g, const Ref<String>& n,
                              std::int32_t d) { return g.GetInt(nameOf(n), d); })
        .method(u"SetInt",
                [](GlobalData& g, const Ref<String>& n, std::int32_t v) { g.SetInt(nameOf(n), v); })
        .method(u"GetFloat", [](const GlobalData& g, const Ref<String>& n,
                                float d) { return g.GetFloat(nameOf(n), d); })
        .method(u"SetFloat",
                [](GlobalData& g, const Ref<String>& n, float v) { g.SetFloat(nameOf(n), v); })
        .method(u"GetObject", [](const GlobalData& g, const Ref<String>& n,
                                 Var d) { return g.GetObject(nameOf(n), d); })
        .method(u"SetObject",
                [](GlobalData& g, const Ref<String>& n, Var v) { g.SetObject(nameOf(n), v); })
        .method(u"ClearStore", &GlobalData::ClearStore)
        .method(
            u"GetThreadObject",
            [](const GlobalData& g, const Ref<String>& n) { return g.GetThreadObject(nameOf(n)); })
        .method(u"SetThreadObject",
                [](GlobalData& g, const Ref<String>& n, Var v) { g.SetThreadObject(nameOf(n), v); })
        .method(u"GetRpcMask", &GlobalData::GetRpcMask)
        .staticMethod(u"MapMsgKey", mapper(&GlobalData::MapMsgKey))
        .staticMethod(u"MapIntName", mapper(&GlobalData::MapIntName))
        .staticMethod(u"MapObjectName", mapper(&GlobalData::MapObjectName))
        .staticMethod(u"MapStringName", mapper(&GlobalData::MapStringName))
        .staticMethod(u"MapBoolName", mapper(&GlobalData::MapBoolName))
        .staticMethod(u"MapFloatName", mapper(&GlobalData::MapFloatName))
        .staticMethod(u"MapMapIntName", mapper(&GlobalData::MapMapIntName))
        .staticMethod(u"MapMapTimeName", mapper(&GlobalData::MapMapTimeName));
}

// The lambdas hold their text arguments by value, which keeps the views passed on valid for the
// whole call. loadCsv is a template with no single address to bind, so it is registered once for
// each count of key columns, one to four. Vectors and pairs are wrapped by hostList or hostMap,
// and the returns call after such a method names the matching host type; the two must agree on the
// element type.
void bindTables(TypeBuilder<GlobalData>& b) {
    b.method(u"Initialize", &GlobalData::Initialize)
        .method(u"GetLocalString", [](GlobalData& g, S k) { return g.GetLocalString(k); })
        .method(u"LoadLocalization", [](GlobalData& g, S f) { g.LoadLocalization(f); })
        .method(u"LoadConstValues", [](GlobalData& g, S f) { g.LoadConstValues(f); })
        .method(u"GetConstString", [](const GlobalData& g, S k) { return g.GetConstString(k); })
        .method(u"GetConstInt", [](const GlobalData& g, S k) { return g.GetConstInt(k); })
        .method(u"loadCsv", [](GlobalData& g, S f, S k) { g.loadCsv(f, k); })
        .method(u"loadCsv", [](GlobalData& g, S f, S k, S k2) { g.loadCsv(f, k, k2); })
        .method(u"loadCsv", [](GlobalData& g, S f, S k, S k2, S k3) { g.loadCsv(f, k, k2, k3); })
        .method(u"loadCsv",
                [](GlobalData& g, S f, S k, S k2, S k3, S k4) { g.loadCsv(f, k, k2, k3, k4); })
        .method(u"GetCsv", [](const GlobalData& g, S f) { return g.GetCsv(f); })
        .method(u"GetKeysAsInt",
                [](const GlobalData& g, S f) { return hostList(g.GetKeysAsInt(f)); })
        .returns(hostListType<std::int32_t>())
        .method(u"GetKeyPairs", [](const GlobalData& g, S f) { return hostMap(g.GetKeyPairs(f)); })
        .returns(hostMapType<std::int32_t, std::int32_t>())
        .method(u"GetCsvString",
                [](const GlobalData& g, S f, S k, S c) { return g.GetCsvString(f, k, c); })
        .method(u"GetCsvInt",
                [](const GlobalData& g, S f, S k, S c) { return g.GetCsvInt(f, k, c); })
        .method(u"GetCsvBool",
                [](const GlobalData& g, S f, S k, S c) { return g.GetCsvBool(f, k, c); })
        .method(u"GetCsvFloat",
                [](const GlobalData& g, S f, S k, S c) { return g.GetCsvFloat(f, k, c); })
        .method(u"GetCsvIntList", [](const GlobalData& g, S f, S k,
                                     S c) { return hostList(g.GetCsvIntList(f, k, c)); })
        .returns(hostListType<std::int32_t>())
        .method(u"GetCsvFloatList", [](const GlobalData& g, S f, S k,
                                       S c) { return hostList(g.GetCsvFloatList(f, k, c)); })
        .returns(hostListType<float>())
        .method(u"GetCsvStringList", [](const GlobalData& g, S f, S k,
                                        S c) { return hostList(g.GetCsvStringList(f, k, c)); })
        .returns(hostListType<std::u16string>())
        .method(u"GetCsvRect", [](const GlobalData& g, S f, S k,
                                  S c) { return make<engine::Rect>(g.GetCsvRect(f, k, c)); })
        .method(u"GetCsvVector2List", [](const GlobalData& g, S f, S k,
                                         S c) { return hostList(g.GetCsvVector2List(f, k, c)); })
        .returns(hostListType<engine::Vector2>())
        .method(u"GetCsvVector3List", [](const GlobalData& g, S f, S k,
                                         S c) { return hostList(g.GetCsvVector3List(f, k, c)); })
        .returns(hostListType<engine::Vector3>());
}

// The quoted text is the name scripts use, so a member can be renamed in C++ as long as its text
// stays. The mask table, the loaded tables and the named-value maps are not bound as fields;
// scripts reach them through methods.
void bindFields(TypeBuilder<GlobalData>& b) {
    b.field(u"tcpClient", &GlobalData::tcpClient)
        .field(u"gContext", &GlobalData::gContext)
        .field(u"netPlayer", &GlobalData::netPlayer)
        .field(u"loginService", &GlobalData::loginService)
        .field(u"gLocalization", &GlobalData::gLocalization)
        .field(u"gConstValue", &GlobalData::gConstValue)
        .field(u"scriptTextA", &GlobalData::scriptTextA)
        .field(u"scriptTextB", &GlobalData::scriptTextB)
        .field(u"acctType", &GlobalData::acctType)
        .field(u"serverID", &GlobalData::serverID)
        .field(u"horseLightMsgList", &GlobalData::horseLightMsgList)
        .field(u"horseLightMsgListLoop", &GlobalData::horseLightMsgListLoop)
        .field(u"marqueeMessages", &GlobalData::marqueeMessages)
        .field(u"serverHost", &GlobalData::serverHost)
        .field(u"serverPort", &GlobalData::serverPort)
        .field(u"serverURL", &GlobalData::serverURL)
        .field(u"loginURL", &GlobalData::loginURL)
        .field(u"serverStateURL", &GlobalData::serverStateURL)
        .staticField(u"DESIGN_WIDTH", &GlobalData::DESIGN_WIDTH)
        .staticField(u"DESIGN_HEIGHT", &GlobalData::DESIGN_HEIGHT);
}

}  // namespace

// Describes the class once, on the first call. The lambda sits inside a member function because
// bindHelpers is private, while the other binders need public members only.
const HostType& GlobalData::staticType() {
    static const HostType type =
        describe<GlobalData>(u"", u"GlobalData", [](TypeBuilder<GlobalData>& b) {
            // A default-constructed instance takes its endpoints from the current process
            // settings.
            b.ctor<>();
            bindFields(b);
            bindNamedValues(b);
            bindTables(b);
            bindHelpers(b);
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(GlobalData::staticType())

}  // namespace zoka
