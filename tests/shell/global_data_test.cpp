#include "shell/global_data.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <map>
#include <random>

#include "codec/cipher.h"
#include "core/exception.h"
#include "tests/shell/table_sources.h"
#include "tests/support/comma_locale.h"
#include "tests/support/temp_dir.h"

namespace zoka {
namespace {

using engine::LogSeverity;

constexpr std::uint32_t kMask = 0x00001F7F;

// A rename asset as the script-bundle tool makes it: the eight lengths, then
// each section enciphered under `mask` with the default key.
std::vector<std::uint8_t> renameAsset(const std::array<std::string, 8>& sections,
                                      std::uint32_t mask = kMask) {
    std::vector<std::uint8_t> out;
    for (const std::string& s : sections)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<std::uint8_t>(s.size() >> shift));
    const BlockCipher cipher;
    for (const std::string& s : sections) {
        std::vector<std::uint8_t> bytes(s.begin(), s.end());
        cipher.encrypt(bytes, mask);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

void setLength(std::vector<std::uint8_t>& asset, std::size_t section, std::int32_t length) {
    for (int i = 0; i < 4; ++i)
        asset[4 * section + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(length) >> (8 * i));
}

ClientSettings testSettings() {
    ClientSettings s;
    s.renameTableMask = kMask;
    return s;
}

class GlobalDataTest : public test::TableSources {
protected:
    GlobalDataTest() { GlobalData::ClearRenameTables(); }
    ~GlobalDataTest() override { GlobalData::ClearRenameTables(); }

    void scriptBundle(const std::vector<std::uint8_t>& asset) {
        engine::BundleWriter w;
        w.add(std::string(GlobalData::kRenameAssetName), engine::AssetType::Text, asset);
        LoadedBundles::exchangeScript(engine::Bundle::openBytes(w.bytes()));
    }

    GlobalData store{testSettings()};
};

// Network objects of the test's own, as the network layer's factory makes
// the real ones.
class FakeClient final : public TcpClientLink {
public:
    bool isConnected() const override { return true; }
};
class FakePlayer final : public PlayerLink {
public:
    std::uint32_t classId() const override { return 7; }
};
class FakeLoginService final : public LoginServiceLink {};

TEST(GlobalDataNetwork, TheInstalledFactoryMakesTheNetworkObjects) {
    installNetworkFactory({
        .tcpClient = [] { return Ref<TcpClientLink>(make<FakeClient>()); },
        .player = [] { return Ref<PlayerLink>(make<FakePlayer>()); },
        .loginService = [] { return Ref<LoginServiceLink>(make<FakeLoginService>()); },
    });
    GlobalData store{ClientSettings{}};
    installNetworkFactory({});
    ASSERT_NE(store.tcpClient, nullptr);
    EXPECT_TRUE(store.tcpClient->isConnected());
    EXPECT_EQ(store.netPlayer->classId(), 7u);
    EXPECT_NE(store.loginService, nullptr);
    EXPECT_EQ(store.gContext->sessionId.socketId, 0u);

    // Without a factory the store holds none of them.
    GlobalData bare{ClientSettings{}};
    EXPECT_EQ(bare.tcpClient, nullptr);
    EXPECT_EQ(bare.netPlayer, nullptr);
    EXPECT_EQ(bare.loginService, nullptr);
    EXPECT_NE(bare.gContext, nullptr);
}

TEST_F(GlobalDataTest, ConstructionSetsTheEndpoints) {
    EXPECT_EQ(store.serverHost, u"127.0.0.1");
    EXPECT_EQ(store.serverPort, 10000);
    EXPECT_EQ(store.serverURL, u"https://localhost:9999/GatewayVQ2022.php");
    EXPECT_EQ(store.loginURL, u"https://localhost:9999/Service.asmx/");
    EXPECT_EQ(store.serverStateURL, u"https://localhost:9999/ServerStateVQ2022.php");
    EXPECT_EQ(GlobalData::DESIGN_WIDTH, 1280);
    EXPECT_EQ(GlobalData::DESIGN_HEIGHT, 720);
    EXPECT_EQ(store.marqueeMessages->size(), 0u);
}

TEST_F(GlobalDataTest, NamedValuesOfEachKindAreSeparateAndClearStoreEmptiesThem) {
    EXPECT_EQ(store.GetInt(u"n", 5), 5);
    store.SetInt(u"n", 7);
    store.SetString(u"n", u"text");
    store.SetFloat(u"n", 1.5f);
    store.SetObject(u"n", Var(String::make(u"obj")));
    EXPECT_EQ(store.GetInt(u"n", 5), 7);
    EXPECT_EQ(store.GetString(u"n", u"d"), u"text");
    EXPECT_EQ(store.GetFloat(u"n", 0), 1.5f);
    EXPECT_EQ(store.GetObject(u"n", Var()).as<String>()->text(), u"obj");
    store.SetInt(u"n", 8);
    EXPECT_EQ(store.GetInt(u"n", 5), 8);

    store.SetThreadObject(u"n", Var(true));
    store.ClearStore();
    EXPECT_EQ(store.GetInt(u"n", 5), 5);
    EXPECT_EQ(store.GetString(u"n", u"d"), u"d");
    EXPECT_EQ(store.GetFloat(u"n", 2.0f), 2.0f);
    EXPECT_TRUE(store.GetObject(u"n", Var()).isNone());
    EXPECT_TRUE(store.GetThreadObject(u"n").asBool());  // not part of the store's four maps
}

TEST_F(GlobalDataTest, RpcMasksDefaultToZero) {
    store.gSecretMap[2880] = 0x1234;
    EXPECT_EQ(store.GetRpcMask(2880), 0x1234u);
    EXPECT_EQ(store.GetRpcMask(2881), 0u);
}

TEST(GlobalDataMasks, AreReadFromTheFileTheSettingsName) {
    test::TempDir dir;
    const auto file = dir.path() / "masks.txt";
    std::ofstream(file) << "2880 0x9B9B132D\n35595 7\n";
    ClientSettings settings;
    settings.rpcMaskFile = file.string();
    const GlobalData store(settings);
    EXPECT_EQ(store.GetRpcMask(2880), 0x9B9B132Du);
    EXPECT_EQ(store.GetRpcMask(35595), 7u);
    EXPECT_EQ(store.GetRpcMask(2566), 0u);
}

TEST(GlobalDataMasks, AFileThatCannotBeUsedLeavesNoneWithAWarning) {
    test::TempDir dir;
    const auto file = dir.path() / "masks.txt";
    std::ofstream(file) << "2880 0x9B9B132D\n2880 1\n";
    engine::CaptureLogSink capture;
    engine::ScopedLogSink guard(capture);
    for (const std::string& path : {file.string(), (dir.path() / "missing.txt").string()}) {
        ClientSettings settings;
        settings.rpcMaskFile = path;
        EXPECT_TRUE(GlobalData(settings).gSecretMap.empty());
    }
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(
        entries[0].text.starts_with("no RPC cipher masks, every frame goes plain: the mask file " +
                                    file.string() + ": line 2: RPC id 2880 appears twice at "));
    EXPECT_TRUE(entries[1].text.find("missing.txt: cannot read the file at ") != std::string::npos);
}

TEST_F(GlobalDataTest, ServerTimeIsShownOnTheUtc8WallClock) {
    const std::int64_t saved = GlobalData::serviceTimeDiff.load();
    GlobalData::serviceTimeDiff = 0;
    // 1970-01-01 08:00:00 in the platform's ticks.
    EXPECT_EQ(GlobalData::UnixTimeToDateTime(0), 621'356'256'000'000'000);
    GlobalData::serviceTimeDiff = 5 * GlobalData::kTicksPerSecond;
    EXPECT_EQ(GlobalData::UnixTimeToDateTime(1), 621'356'256'000'000'000 + 6 * 10'000'000);
    const std::int64_t before = GlobalData::LocalNowTicks();
    const std::int64_t adjusted = GlobalData::GetAdjustedNow();
    EXPECT_GE(adjusted - before, 5 * GlobalData::kTicksPerSecond);
    EXPECT_LT(adjusted - before, 6 * GlobalData::kTicksPerSecond);
    GlobalData::serviceTimeDiff = saved;
}

TEST_F(GlobalDataTest, TheRenameAssetMapsNamesOfEachKind) {
    scriptBundle(renameAsset({"Caption=MSG_A\nx=k\ny=k\n", "gold=i1\n", "acct=o1\n", "nick=s1",
                              "flag=b1\n", "speed=f1\n", "bag=m1\n", "cd=t1\n"}));
    tableBundle("st_localization", "MSG_KEY,MSG_CONTENT\nCaption,Hello\n");
    store.LoadLocalization(u"ST_Localization");
    EXPECT_EQ(GlobalData::MapMsgKey(u"MSG_A"), u"Caption");
    EXPECT_EQ(GlobalData::MapMsgKey(u"k"), u"x");  // the first line for a name wins
    EXPECT_EQ(GlobalData::MapIntName(u"i1"), u"gold");
    EXPECT_EQ(GlobalData::MapObjectName(u"o1"), u"acct");
    EXPECT_EQ(GlobalData::MapStringName(u"s1"), u"nick");
    EXPECT_EQ(GlobalData::MapBoolName(u"b1"), u"flag");
    EXPECT_EQ(GlobalData::MapFloatName(u"f1"), u"speed");
    EXPECT_EQ(GlobalData::MapMapIntName(u"m1"), u"bag");
    EXPECT_EQ(GlobalData::MapMapTimeName(u"t1"), u"cd");
    EXPECT_EQ(GlobalData::MapIntName(u"s1"), u"s1");  // another kind's table
    EXPECT_EQ(store.GetLocalString(u"MSG_A"), u"Hello");

    // A renamed integer meets script code that uses the mapped key.
    store.SetInt(u"i1", 40);
    EXPECT_EQ(store.GetInt(u"gold", 0), 40);
    EXPECT_TRUE(logTexts(LogSeverity::Error).empty());
}

TEST_F(GlobalDataTest, RenameLinesNeedExactlyOneEqualsSignAndKeepACarriageReturn) {
    RenameTable table;
    addRenameLines(u"a=b=c\nplain\n=e\nf=\nv=w\r\nv2=w\n", table);
    EXPECT_EQ(table.size(), 4u);
    EXPECT_EQ(table.at(u"e"), u"");
    EXPECT_EQ(table.at(u""), u"f");
    EXPECT_EQ(table.at(u"w\r"), u"v");
    EXPECT_EQ(table.at(u"w"), u"v2");
}

TEST_F(GlobalDataTest, AnAssetOfOnlyAHeaderWithZeroLengthsIsEmptyWithoutAnError) {
    const RenameAssetResult r = readRenameAsset(std::vector<std::uint8_t>(32, 0), kMask);
    EXPECT_TRUE(r.ok());
    for (const RenameTable& t : r.tables) EXPECT_TRUE(t.empty());
}

TEST_F(GlobalDataTest, ALengthBelowOneTakesNoBytes) {
    std::vector<std::uint8_t> asset = renameAsset({"", "c=d\n", "", "e=f\n", "", "", "", ""});
    setLength(asset, 0, -5);
    setLength(asset, 2, INT32_MIN);
    const RenameAssetResult r = readRenameAsset(asset, kMask);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.tables[0].empty());
    EXPECT_EQ(r.tables[1].at(u"d"), u"c");
    EXPECT_TRUE(r.tables[2].empty());
    EXPECT_EQ(r.tables[3].at(u"f"), u"e");
}

TEST_F(GlobalDataTest, AShortOrCorruptAssetGivesAnErrorAndEmptyTables) {
    std::vector<std::uint8_t> past = renameAsset({"a=b\n", "c=d\n", "", "", "", "", "", ""});
    setLength(past, 1, 5);  // one byte more than the asset holds
    std::vector<std::uint8_t> huge = past;
    setLength(huge, 0, 0x7fffffff);
    struct Case {
        std::vector<std::uint8_t> asset;
        std::string error;
    };
    const Case cases[] = {
        {{}, "rename table asset is shorter than its 32-byte header: 0"},
        {std::vector<std::uint8_t>(31, 0),
         "rename table asset is shorter than its 32-byte header: 31"},
        {past, "rename table asset section runs past the end of the asset: section 1"},
        {huge, "rename table asset section runs past the end of the asset: section 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        GlobalData::SetRenameTables({RenameTable{{u"stale", u"x"}}});
        scriptBundle(c.asset);
        log_.clear();
        store.LoadLocalization(u"ST_Localization");
        EXPECT_EQ(GlobalData::MapMsgKey(u"stale"), u"stale");
        EXPECT_EQ(GlobalData::MapIntName(u"d"), u"d");
        const auto errors = logTexts(LogSeverity::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].starts_with(c.error + " at ")) << errors[0];
    }
}

TEST_F(GlobalDataTest, MissingScriptBundleOrAssetIsLoggedAndLeavesTheTablesEmpty) {
    GlobalData::SetRenameTables({RenameTable{{u"stale", u"x"}}});
    store.LoadLocalization(u"ST_Localization");
    EXPECT_EQ(GlobalData::MapMsgKey(u"stale"), u"stale");
    engine::BundleWriter w;
    w.addText("other", "x");
    LoadedBundles::exchangeScript(engine::Bundle::openBytes(w.bytes()));
    store.LoadLocalization(u"ST_Localization");
    const auto errors = logTexts(LogSeverity::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("sourceBundle==null at "));
    EXPECT_TRUE(errors[1].starts_with("textAss==null at "));
}

TEST_F(GlobalDataTest, RandomAndTruncatedAssetsNeverReadPastTheEnd) {
    const std::vector<std::uint8_t> good =
        renameAsset({"a=b\nc=d\n", "e=f", "", "long line=with text\n", "", "z=y", "", "q=r\n"});
    std::mt19937 rng(99);
    for (std::size_t n = 0; n <= good.size(); ++n) {
        const RenameAssetResult r = readRenameAsset(std::span(good).first(n), kMask);
        EXPECT_EQ(r.ok(), n == good.size()) << n;
    }
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> bytes = good;
        for (int i = 1 + rng() % 3; i > 0; --i)
            bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        bytes.resize(rng() % (bytes.size() + 8), 0xAB);
        const RenameAssetResult r = readRenameAsset(bytes, kMask);
        if (!r.ok()) {
            for (const RenameTable& t : r.tables) EXPECT_TRUE(t.empty());
        }
    }
}

TEST_F(GlobalDataTest, LocalisedTextsShowTheMappedKeyWhenMissingOrEmpty) {
    writeResource("CSV/ST_Localization.csv", "MSG_KEY,MSG_CONTENT\nMSG_OK,OK\nMSG_EMPTY,\n");
    writeResource("CSV/ST_ValueConst.csv", "name,value\nmax,12\nlabel,abc\n");
    GlobalData::SetRenameTables({RenameTable{{u"MSG_RENAMED", u"MSG_OK"}, {u"MSG_X", u"MSG_Y"}}});
    // The first lookup loads both tables.
    EXPECT_EQ(store.GetLocalString(u"MSG_OK"), u"OK");
    EXPECT_EQ(store.GetLocalString(u"MSG_RENAMED"), u"OK");
    EXPECT_EQ(store.GetLocalString(u"MSG_EMPTY"), u"MSG_EMPTY");
    EXPECT_EQ(store.GetLocalString(u"MSG_X"), u"MSG_Y");
    EXPECT_EQ(store.GetConstInt(u"max"), 12);
    EXPECT_EQ(store.GetConstString(u"label"), u"abc");
    EXPECT_EQ(store.GetConstString(u"none"), u"");
    EXPECT_EQ(store.GetConstInt(u"none"), 0);
    EXPECT_THROW((void)store.GetConstInt(u"label"), HostError);
}

TEST_F(GlobalDataTest, NoConstantsTableGivesTheDefaults) {
    EXPECT_EQ(store.GetConstString(u"max"), u"");
    EXPECT_EQ(store.GetConstInt(u"max"), 0);
}

class CsvAccessTest : public GlobalDataTest {
protected:
    CsvAccessTest() {
        writeResource("CSV/T.csv",
                      "id,v\n"
                      "rect4,1|2|3|4\nrect3,1|2|3\nempty,\nint,42\nzero,0\ntwo,2\nbad,x\n"
                      "floats,1.5|-2|3e2\ntrailing,1|2|\nvec2,1:2|3.5:4\nvec3,1:2:3\nshort,1\n"
                      "texts,a||b\ndict,1:2|3:4:5\nfloat,2.25\n");
        store.loadCsv(u"T", u"id");
    }
};

template <class F>
ErrorKind errorOf(F f) {
    try {
        f();
    } catch (const HostError& e) {
        for (ErrorKind k : {ErrorKind::Format, ErrorKind::IndexOutOfRange, ErrorKind::Overflow})
            if (e.is(k)) return k;
    }
    return ErrorKind::Exception;
}

TEST_F(CsvAccessTest, TextsNumbersAndBooleans) {
    EXPECT_EQ(store.GetCsvString(u"T", u"int", u"v"), u"42");
    EXPECT_EQ(store.GetCsvInt(u"T", u"int", u"v"), 42);
    EXPECT_EQ(store.GetCsvInt(u"T", u"empty", u"v"), 0);
    EXPECT_FALSE(store.GetCsvBool(u"T", u"zero", u"v"));
    EXPECT_TRUE(store.GetCsvBool(u"T", u"two", u"v"));
    EXPECT_FALSE(store.GetCsvBool(u"T", u"empty", u"v"));
    EXPECT_EQ(store.GetCsvFloat(u"T", u"float", u"v"), 2.25f);
    EXPECT_EQ(store.GetCsvFloat(u"T", u"empty", u"v"), 0.0f);
    EXPECT_EQ(errorOf([&] { (void)store.GetCsvInt(u"T", u"bad", u"v"); }), ErrorKind::Format);
    EXPECT_EQ(errorOf([&] { (void)store.GetCsvBool(u"T", u"bad", u"v"); }), ErrorKind::Format);
    EXPECT_EQ(errorOf([&] { (void)store.GetCsvFloat(u"T", u"bad", u"v"); }), ErrorKind::Format);
}

TEST_F(CsvAccessTest, RectanglesAndLists) {
    EXPECT_EQ(store.GetCsvRect(u"T", u"rect4", u"v"), engine::Rect(1, 2, 3, 4));
    EXPECT_EQ(store.GetCsvRect(u"T", u"rect3", u"v"), engine::Rect(0, 0, 1, 1));
    EXPECT_EQ(store.GetCsvRect(u"T", u"empty", u"v"), engine::Rect(0, 0, 1, 1));
    EXPECT_EQ(store.GetCsvFloatList(u"T", u"floats", u"v"), (std::vector<float>{1.5f, -2, 300}));
    EXPECT_EQ(store.GetCsvIntList(u"T", u"rect4", u"v"), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(store.GetCsvStringList(u"T", u"texts", u"v"),
              (std::vector<std::u16string>{u"a", u"", u"b"}));
    EXPECT_EQ(store.GetCsvVector2List(u"T", u"vec2", u"v"),
              (std::vector<engine::Vector2>{{1, 2}, {3.5f, 4}}));
    EXPECT_EQ(store.GetCsvVector3List(u"T", u"vec3", u"v"),
              (std::vector<engine::Vector3>{{1, 2, 3}}));
    EXPECT_EQ(store.GetCsvDictionaryList(u"T", u"dict", u"v"),
              (std::vector<std::vector<std::int32_t>>{{1, 2}, {3, 4, 5}}));
    EXPECT_EQ(store.GetCsvDictionaryListFloat(u"T", u"vec2", u"v"),
              (std::vector<std::vector<float>>{{1, 2}, {3.5f, 4}}));
    for (auto* cell : {u"empty", u"missing"}) {
        EXPECT_TRUE(store.GetCsvIntList(u"T", cell, u"v").empty());
        EXPECT_TRUE(store.GetCsvStringList(u"T", cell, u"v").empty());
        EXPECT_TRUE(store.GetCsvVector2List(u"T", cell, u"v").empty());
        EXPECT_TRUE(store.GetCsvDictionaryList(u"T", cell, u"v").empty());
    }
    EXPECT_EQ(errorOf([&] { (void)store.GetCsvIntList(u"T", u"trailing", u"v"); }),
              ErrorKind::Format);
    EXPECT_EQ(errorOf([&] { (void)store.GetCsvVector2List(u"T", u"short", u"v"); }),
              ErrorKind::IndexOutOfRange);
    EXPECT_EQ(errorOf([&] { (void)store.GetCsvVector3List(u"T", u"vec2", u"v"); }),
              ErrorKind::IndexOutOfRange);
}

TEST_F(CsvAccessTest, AFileNeverLoadedGivesTheDefaults) {
    EXPECT_EQ(store.GetCsv(u"Nope"), nullptr);
    EXPECT_EQ(store.GetCsvString(u"Nope", u"int", u"v"), u"");
    EXPECT_EQ(store.GetCsvInt(u"Nope", u"int", u"v"), 0);
    EXPECT_FALSE(store.GetCsvBool(u"Nope", u"two", u"v"));
    EXPECT_EQ(store.GetCsvRect(u"Nope", u"rect4", u"v"), engine::Rect(0, 0, 1, 1));
    EXPECT_TRUE(store.GetKeysAsInt(u"Nope").empty());
    EXPECT_TRUE(store.GetKeyPairs(u"Nope").empty());
    EXPECT_TRUE(store.GetCsvFloatList(u"Nope", u"floats", u"v").empty());
}

TEST_F(CsvAccessTest, LoadCsvReplacesATableOfTheSameName) {
    Ref<CsvTable> first = store.GetCsv(u"T");
    writeResource("CSV/T.csv", "id,v\nint,43\n");
    store.loadCsv(u"T", u"id");
    EXPECT_NE(store.GetCsv(u"T"), first);
    EXPECT_EQ(store.GetCsvInt(u"T", u"int", u"v"), 43);
}

TEST_F(CsvAccessTest, NumbersReadWithAPointUnderACommaLocale) {
    ZOKA_ENTER_COMMA_LOCALE(locale);
    EXPECT_EQ(store.GetCsvFloat(u"T", u"float", u"v"), 2.25f);
    EXPECT_EQ(store.GetCsvFloatList(u"T", u"floats", u"v"), (std::vector<float>{1.5f, -2, 300}));
    EXPECT_EQ(store.GetCsvVector2List(u"T", u"vec2", u"v")[1], engine::Vector2(3.5f, 4));
}

}  // namespace
}  // namespace zoka
