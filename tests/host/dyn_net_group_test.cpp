// DynNetGroup: groups from server tables and JSON texts shaped like the
// server's and the gateway's replies, and the list operations.

#include "host/dyn_net_group.h"

#include "tests/host/host_fixtures.h"

namespace zoka {
namespace {

using engine::LogSeverity;
using test::errorOf;
using test::jsonTable;
using test::str;
using test::table;
using test::text;

// Builds groups from server tables and from JSON texts, then checks which entries join, which
// objects end up in the registry and what is logged. Registration cannot be read directly, so the
// fixture probes it by sending an update and comparing the object that comes back. Warnings are
// read from the captured log, which the looping tests clear before each case so that a case sees
// only its own lines.
class DynNetGroupTest : public test::HostData {
protected:
    // Whether the registry holds `o`: an update for its id and class merges.
    static bool registered(const Ref<DynNetObject>& o) {
        // The probe carries only an id and a class, so merging it changes nothing in a registered
        // object. If `o` is not registered, the probe itself is registered under that id, so a
        // false answer changes the registry.
        Ref<Dictionary> probe =
            table({{u"RPCNetID", Var(o->RPCNetID)}, {u"ClassID", Var(o->ClassID)}});
        return DynNetObject::CreateOrUpdate(probe, true) == o;
    }
    std::vector<std::string> warnings() const { return lines(LogSeverity::Warning); }
};

// A command result carrying a list of role objects, one without an id.
constexpr std::u16string_view kRoleReply =
    uR"({"ret":0,"cmd":"roleList","roles":[)"
    uR"({"RPCNetID":"3,101","ClassID":12,"Name":"Ann","Level":30,"PRCMask":"1,7"},)"
    uR"(null,)"
    uR"({"ClassID":12,"Name":"NoId","Level":1}]})";

TEST_F(DynNetGroupTest, FromATableWithCreateOnlyObjectsWithAnIdJoinAndAreRegistered) {
    // Creating is the default here. Of the three entries the null is skipped and the role without
    // an id yields no object, so one is left.
    DynNetGroup group(jsonTable(kRoleReply), u"roles");
    ASSERT_EQ(group.Count(), 1);
    Ref<DynNetObject> ann = group.GetChild(0);
    EXPECT_EQ(ann->GetString(u"Name", {})->toUtf8(), "Ann");
    EXPECT_TRUE(ann->HasPRCMask(7));
    EXPECT_TRUE(registered(ann));
    EXPECT_TRUE(warnings().empty());
}

TEST_F(DynNetGroupTest, FromATableWithoutCreateEveryTableJoinsUnregistered) {
    // Without creating, the role that lacks an id joins too and keeps a null id. The null entry is
    // still skipped, which gives two.
    DynNetGroup group(jsonTable(kRoleReply), u"roles", false);
    ASSERT_EQ(group.Count(), 2);
    EXPECT_EQ(group.GetChild(1)->RPCNetID, nullptr);
    EXPECT_EQ(group.GetChild(1)->GetInt(u"Level", 0), 1);
    EXPECT_FALSE(registered(group.GetChild(0)));
}

TEST_F(DynNetGroupTest, EntriesThatAreNoListOfTables) {
    Ref<Dictionary> reply = jsonTable(
        uR"({"none":null,"obj":{"a":1},"text":"x","empty":[],"numbers":[1,2],"mixed":[{"RPCNetID":"1,1"},"x"]})");
    struct Case {
        const char16_t* name;
        bool warned;
        std::optional<ErrorKind> error;
    };
    // A missing key gives an empty group silently, while a present value that is no list also logs
    // a warning. In a real list an entry that is no table raises an error: in "mixed" the first
    // entry is fine and "x" fails the whole construction.
    const Case cases[] = {
        {u"missing", false, std::nullopt},
        {u"none", true, std::nullopt},
        {u"obj", true, std::nullopt},
        {u"text", true, std::nullopt},
        {u"empty", false, std::nullopt},
        {u"numbers", false, ErrorKind::InvalidCast},
        {u"mixed", false, ErrorKind::InvalidCast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf16ToUtf8(c.name));
        capture_.clear();
        // Stays empty when the constructor throws, so the count is compared only in the cases
        // without an error.
        std::optional<std::int32_t> count;
        EXPECT_EQ(errorOf([&] { count = DynNetGroup(reply, c.name).Count(); }), c.error);
        if (!c.error) {
            EXPECT_EQ(count, 0);
        }
        EXPECT_EQ(warnings(), c.warned ? std::vector<std::string>{"DynNetGroup:ArrayList is null"}
                                       : std::vector<std::string>{});
    }
    EXPECT_EQ(DynNetGroup(Ref<Dictionary>(), u"roles").Count(), 0);
}

// The gateway's notices: one JSON array text.
constexpr std::u16string_view kNotices =
    uR"([{"RPCNetID":"n,1","id":2,"title":"Update","text":"New maps"},)"
    uR"({"id":1,"title":"Welcome","SortName":"0001"}])";

TEST_F(DynNetGroupTest, FromJsonTextObjectsAreNeverRegistered) {
    DynNetGroup notices(str(kNotices));
    ASSERT_EQ(notices.Count(), 2);
    EXPECT_EQ(notices.GetChild(0)->GetString(u"title", {})->toUtf8(), "Update");
    EXPECT_EQ(notices.GetChild(1)->GetInt(u"id", 0), 1);
    EXPECT_FALSE(registered(notices.GetChild(0)));
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(DynNetGroup(str(u"[]")).Count(), 0);
    EXPECT_TRUE(warnings().empty());
    // Valid JSON that is no array, an empty text and a broken text all end the same way: an empty
    // group and one warning.
    for (const char16_t* json : {u"{\"a\":1}", u"null", u"", u"[1,"}) {
        SCOPED_TRACE(utf16ToUtf8(json));
        capture_.clear();
        EXPECT_EQ(DynNetGroup(str(json)).Count(), 0);
        EXPECT_EQ(warnings(), std::vector<std::string>{"DynNetGroup:ArrayList is null"});
    }
    // The array itself is valid, so there is no fallback to an empty group: the number after the
    // first table raises the cast error.
    EXPECT_EQ(errorOf([] { DynNetGroup(str(u"[{\"a\":1},2,\"x\"]")); }), ErrorKind::InvalidCast);
}

TEST_F(DynNetGroupTest, ListOperations) {
    auto a = make<DynNetObject>();
    auto b = make<DynNetObject>();
    DynNetGroup g;
    g.Add(a);
    g.Add(b);
    g.Add(a);
    auto other = make<DynNetGroup>();
    other->Add(b);
    // Adding a group appends the objects it holds, so the list becomes a, b, a, b.
    g.Add(other);
    ASSERT_EQ(g.Count(), 4);
    EXPECT_EQ(g.GetChild(3), b);  // the same object, not a copy
    // An index at or past the end gives null, whereas a negative one is an error.
    EXPECT_EQ(g.GetChild(4), nullptr);
    EXPECT_EQ(g.GetChild(100), nullptr);
    EXPECT_EQ(errorOf([&] { g.GetChild(-1); }), ErrorKind::ArgumentOutOfRange);
    // Only the first match goes: a, b, a, b becomes b, a, b.
    g.Remove(a);
    ASSERT_EQ(g.Count(), 3);
    EXPECT_EQ(g.GetChild(0), b);
    EXPECT_EQ(g.GetChild(1), a);
    g.Remove(make<DynNetObject>());
    EXPECT_EQ(g.Count(), 3);
    EXPECT_EQ(errorOf([&] { g.Add(Ref<DynNetGroup>()); }), ErrorKind::NullReference);
}

TEST_F(DynNetGroupTest, ClearUnregistersOnlyWhenAsked) {
    DynNetGroup group(str(kNotices));
    Ref<DynNetObject> first =
        DynNetObject::CreateOrUpdate(jsonTable(uR"({"RPCNetID":"r,1","ClassID":1})"), true);
    Ref<DynNetObject> second =
        DynNetObject::CreateOrUpdate(jsonTable(uR"({"RPCNetID":"r,2","ClassID":1})"), true);
    DynNetGroup keep;
    keep.Add(first);
    keep.Add(second);
    keep.Clear(false);
    EXPECT_EQ(keep.Count(), 0);
    EXPECT_TRUE(registered(first));
    // An object without an id, in the middle of the backward walk, stops nothing.
    DynNetGroup drop;
    // The list is first, an object without an id, a null, second. Walking from the back, Clear
    // reaches `first` only if it gets past both entries in between.
    drop.Add(first);
    drop.Add(make<DynNetObject>(table({})));
    drop.Add(Ref<DynNetObject>());
    drop.Add(second);
    drop.Clear(true);
    EXPECT_EQ(drop.Count(), 0);
    EXPECT_FALSE(registered(first));
    EXPECT_FALSE(registered(second));
}

TEST_F(DynNetGroupTest, CloneCopiesEveryObjectAndDumpWritesOneLineEach) {
    DynNetGroup group(str(kNotices));
    Ref<DynNetGroup> copy = group.Clone();
    ASSERT_EQ(copy->Count(), 2);
    EXPECT_NE(copy->GetChild(0), group.GetChild(0));
    EXPECT_EQ(copy->GetChild(0)->RPCNetID->toUtf8(), "clone");
    // Changing the clone must leave the source as it was, which shows that each object has a table
    // of its own.
    copy->GetChild(0)->SetString(u"title", str(u"Changed"));
    EXPECT_EQ(group.GetChild(0)->GetString(u"title", {})->toUtf8(), "Update");
    // Level 1 writes warnings, one line per object. The second line lists the keys in the order of
    // the JSON text.
    group.Dump(1);
    EXPECT_EQ(warnings().size(), 2u);
    EXPECT_EQ(warnings()[1], "[id=1][title=Welcome][SortName=0001]");
}

}  // namespace
}  // namespace zoka
