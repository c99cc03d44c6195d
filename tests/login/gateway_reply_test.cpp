// The gateway reply read into its record, and its variants.

#include "login/gateway_reply.h"

#include "tests/login/gateway_fixtures.h"
#include "tests/login/login_fixtures.h"

namespace zoka::login {
namespace {

using test::Lines;
using test::u8;

class GatewayReplyTest : public test::LoginTest {
protected:
    // Replies are written as UTF-8 literals, while the reader takes UTF-16, so the text is
    // converted first.
    static GatewayReply read(const char* text) { return readGatewayReply(utf8ToUtf16(text)); }
};

// Joins the ports with commas for one readable comparison: 9001 and 9002 give "9001,9002", and an
// empty list gives an empty string.
std::string ports(const ServerList& s) {
    std::string out;
    for (std::int32_t p : s.Port) out += (out.empty() ? "" : ",") + std::to_string(p);
    return out;
}

TEST_F(GatewayReplyTest, TheFixtureFillsEveryPartOfTheRecord) {
    const GatewayReply r = read(test::kGatewayReply);
    EXPECT_FALSE(r.maintain);
    EXPECT_EQ(u8(*r.newNotice), R"([{"maxLoginNum":3,"title":"Welcome"},{"maxLoginNum":5}])");
    EXPECT_EQ(r.horseLights,
              (std::vector<std::u16string>{u"Double drops tonight", u"Maintenance at 04:00"}));
    // The fixture has two Version elements and the first one counts, while both HorseLight texts
    // above are kept.
    EXPECT_EQ(*r.version, u"2.4.1");
    const std::vector<std::pair<std::u16string, std::int32_t>> ints = {
        {u"ShowLoginName", 1},           {u"needUpdate", 0},    {u"ShowLoadPercent", 1},
        {u"needRemindDownloadSize", 50}, {u"Num", 271828},      {u"Num2", -4},
        {u"specialCDNImage", 1},         {u"isTestMaxLevel", 0}};
    // Comparing vectors fixes the order of the pairs as well as their values. Blanks and a plus
    // sign are accepted: " 0 " reads as 0 and "+1" as 1.
    EXPECT_EQ(r.ints, ints);
    EXPECT_EQ(*r.latestInstaller, u"https://dl.example/game.apk");
    EXPECT_EQ(*r.imagePath, u"https://img.example/");

    // Stops the test on a wrong count, since the checks below index up to the fourth server.
    ASSERT_EQ(r.servers.size(), 4u);
    const ServerList& s12 = *r.servers[0];
    EXPECT_EQ(s12.Id, 12);
    // The element names do not match the fields: Server_Name fills name, the element called name
    // fills groupName, and rname fills rename.
    EXPECT_EQ(u8(s12.name), "s12");
    EXPECT_EQ(u8(s12.groupName), "Dawn");
    EXPECT_EQ(s12.group, 1);
    EXPECT_EQ(u8(s12.Host), "10.0.0.12");
    EXPECT_EQ(ports(s12), "9001,9002");
    EXPECT_EQ(s12.state, 1);
    EXPECT_EQ(s12.count, 5);
    // A server without an address gets the loopback address as its host, whereas one without ports
    // keeps an empty port list.
    EXPECT_EQ(u8(r.servers[1]->Host), "127.0.0.1");  // no address
    EXPECT_EQ(ports(*r.servers[1]), "9007");
    EXPECT_EQ(u8(r.servers[2]->rename), "Star");
    EXPECT_EQ(r.servers[2]->group, 2);
    EXPECT_TRUE(r.servers[2]->Port.empty());
    EXPECT_EQ(r.servers[3]->state, 0);  // "up" is no number: the default

    // The entry without a bar is dropped, and so is the second one with a proper size, other.ab:
    // the list ends up with scripts.ab alone.
    EXPECT_EQ(test::RecordingLoaders::entries(r.cs), "scripts.ab:1024");
    EXPECT_EQ(test::RecordingLoaders::entries(r.csv), "tables.ab:2048");
    EXPECT_EQ(test::RecordingLoaders::entries(r.actors), "hero.ab:300");
    EXPECT_EQ(test::RecordingLoaders::entries(r.images), "bg.ab:400");
    EXPECT_EQ(test::RecordingLoaders::entries(r.bgDownloads), "bgm.ab:1024,fx.ab:10");
    EXPECT_EQ(r.bgDownloads[0]->rt, AssetKind::Sound);
    EXPECT_EQ(r.bgDownloads[1]->rt, AssetKind::Effect);

    // The order is part of the check: servers are read first, then the script entries, the patch
    // links and the background downloads. The unknown element Other inside PatchLink passes
    // without a warning, unlike Bogus among the background downloads.
    EXPECT_EQ(warnings(),
              (Lines{"gateway value is no integer, default kept: Server_State=up",
                     "format invalid url=no bar",
                     "patch entry size invalid, skipped: https://cdn.example/a/bad.ab|x",
                     "no asset kind, entry skipped: Bogus"}));
}

TEST_F(GatewayReplyTest, AMaintenanceReplyHoldsOnlyItsText) {
    const GatewayReply r = read(test::kMaintenanceReply);
    EXPECT_EQ(*r.maintain, u"Back at 06:00");
    // The text does contain a server, but the maintenance notice takes precedence over it.
    EXPECT_TRUE(r.servers.empty());
}

TEST_F(GatewayReplyTest, AReplyWithoutServersHasNone) {
    const GatewayReply r = read("<r><Version>1</Version></r>");
    EXPECT_TRUE(r.servers.empty());
    EXPECT_EQ(*r.version, u"1");
    EXPECT_TRUE(r.cs.empty());
    EXPECT_TRUE(r.actors.empty());
}

TEST_F(GatewayReplyTest, BadIntegersKeepTheirDefaultsWithAWarning) {
    const GatewayReply r = read(
        "<r><needUpdate>yes</needUpdate><Num>99999999999</Num><Num2>3</Num2>"
        "<Server><Server_Id>x1</Server_Id><group>2</group><Server_Port>80,,x,81</Server_Port></"
        "Server></r>");
    // A value that fails to parse is left out of the list instead of being entered as 0, so
    // whoever reads the list keeps its own default. 99999999999 fails because it does not fit in
    // 32 bits.
    EXPECT_EQ(r.ints, (std::vector<std::pair<std::u16string, std::int32_t>>{{u"Num2", 3}}));
    ASSERT_EQ(r.servers.size(), 1u);
    EXPECT_EQ(r.servers[0]->Id, 0);
    EXPECT_EQ(r.servers[0]->group, 2);
    // Ports are judged one by one: in "80,,x,81" the empty part and "x" each give a warning and
    // are skipped, while 80 and 81 stay.
    EXPECT_EQ(ports(*r.servers[0]), "80,81");
    EXPECT_EQ(warnings(), (Lines{"gateway value is no integer, default kept: needUpdate=yes",
                                 "gateway value is no integer, default kept: Num=99999999999",
                                 "gateway value is no integer, default kept: Server_Id=x1",
                                 "gateway value is no integer, default kept: Server_Port=",
                                 "gateway value is no integer, default kept: Server_Port=x"}));
}

TEST_F(GatewayReplyTest, TextThatIsNoDocumentIsAReplyError) {
    // Covers empty and plain text, a wrongly closed element, two roots, text before or after the
    // root, and a byte order mark followed by an unclosed element.
    for (const char* text : {"", "failed", "<r><Version>1</r>", "<r/><r/>", "text<r/>", "<r/>tail",
                             "\xEF\xBB\xBF<r>"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(read(text), ReplyError);
    }
}

TEST_F(GatewayReplyTest, ElementsAreFoundAnywhereAndTheirTextIsAllTextBelowThem) {
    const GatewayReply r =
        read("<a><b><Version>1.<i>2</i><![CDATA[.3]]></Version></b><HorseLight/></a>");
    // Text is gathered in document order through child elements and CDATA: "1." + "2" + ".3" gives
    // "1.2.3".
    EXPECT_EQ(*r.version, u"1.2.3");
    // An empty element still counts as one entry with an empty text.
    EXPECT_EQ(r.horseLights, std::vector<std::u16string>{u""});
}

TEST_F(GatewayReplyTest, PatchLinkWithOnlyAnImageHasNoActors) {
    const GatewayReply r = read("<r><PatchLink><Image>https://h/i.ab|1</Image></PatchLink></r>");
    EXPECT_TRUE(r.actors.empty());
    EXPECT_EQ(test::RecordingLoaders::entries(r.images), "i.ab:1");
}

// A reader that called itself once per level would need 200,000 nested calls here and could
// overflow the stack, so the reading and the clean-up of the tree must both manage without such
// recursion.
TEST_F(GatewayReplyTest, DeepNestingIsReadWithoutExhaustingTheStack) {
    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    deep += "<Version>7</Version>";
    for (int i = 0; i < 200000; ++i) deep += "</a>";
    EXPECT_EQ(*read(deep.c_str()).version, u"7");
}

}  // namespace
}  // namespace zoka::login
