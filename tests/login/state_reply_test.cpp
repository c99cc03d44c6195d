// The server-state reply: notice, refusal, or patch entries by kind.

#include "login/state_reply.h"

#include "tests/login/gateway_fixtures.h"
#include "tests/login/login_fixtures.h"

namespace zoka::login {
namespace {

using test::u8;
using Kind = StateReply::Kind;

class StateReplyTest : public test::LoginTest {};

struct Case {
    const char16_t* text;
    Kind kind;
    const char16_t* tip;
};

// A refusal's tip is what follows "failed" and one separator, ":" or "|". When nothing is left, as
// in "failed", "failed:" and "failedX", the tip is MSG_SERVER_MAINTENANCE. The notice, spelled
// "faild_open", carries no tip.
TEST_F(StateReplyTest, NoticesAndRefusals) {
    const Case cases[] = {
        {u"faild_open", Kind::Notice, u""},
        {u"failed:Server is full", Kind::Refusal, u"Server is full"},
        {u"failed|MSG_SERVER_BUSY", Kind::Refusal, u"MSG_SERVER_BUSY"},
        {u"failed", Kind::Refusal, u"MSG_SERVER_MAINTENANCE"},
        {u"failed:", Kind::Refusal, u"MSG_SERVER_MAINTENANCE"},
        {u"failedX", Kind::Refusal, u"MSG_SERVER_MAINTENANCE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u8(c.text));
        const StateReply r = readStateReply(c.text);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.tip, c.tip);
        EXPECT_TRUE(r.patches.empty());
    }
}

TEST_F(StateReplyTest, PatchLinksFillTheListsOfTheirKindsInDocumentOrder) {
    const StateReply r = readStateReply(utf8ToUtf16(test::kStatePatches));
    EXPECT_EQ(r.kind, Kind::Patches);
    ASSERT_EQ(r.patches.size(), 2u);
    EXPECT_EQ(test::RecordingLoaders::entries(r.patches.at(AssetKind::Interface)),
              "main.ab:1000,more.ab:5");
    EXPECT_EQ(test::RecordingLoaders::entries(r.patches.at(AssetKind::Sound)), "a.ab:20");
    // An unknown kind costs only its own entry: a warning is logged, the other entries are kept,
    // and the total below is 1000 + 5 + 20 = 1025.
    EXPECT_EQ(warnings(), test::Lines{"no asset kind, entry skipped: Mystery"});
    EXPECT_EQ(missingBytes(r.patches), 1025);
}

// Kind::Patches does not promise any work: the map can be empty, so callers must not expect a list
// for a kind.
TEST_F(StateReplyTest, AnEmptyPatchLinkGivesNoEntries) {
    const StateReply r = readStateReply(u"<root><PatchLink/></root>");
    EXPECT_EQ(r.kind, Kind::Patches);
    EXPECT_TRUE(r.patches.empty());
}

// None of these is a notice, a refusal or well-formed XML: "faild" alone matches neither word, and
// the last text never closes PatchLink.
TEST_F(StateReplyTest, ShortOrMalformedTextIsAReplyError) {
    for (const char16_t* text : {u"", u"ok", u"faild", u"<r><PatchLink></r>"}) {
        SCOPED_TRACE(u8(text));
        EXPECT_THROW((void)readStateReply(text), ReplyError);
    }
}

}  // namespace
}  // namespace zoka::login
