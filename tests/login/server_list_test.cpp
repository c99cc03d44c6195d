// Server records: the sort key, the two tables in sort order, the host
// names by group, and the server picked for selection.

#include "login/server_list.h"

#include <set>

#include "core/array.h"
#include "core/reflection.h"

#include "tests/login/login_fixtures.h"

namespace zoka::login {
namespace {

using test::u8;

// HostName is left unset because ServerTables::replace fills it in. Host and Port stay as make
// gives them, and the selection test relies on that for its server without ports.
Ref<ServerList> server(std::int32_t id, std::int32_t state = 0, std::int32_t count = 0,
                       std::int32_t group = 1, std::u16string rename = u"") {
    auto s = make<ServerList>();
    s->Id = id;
    s->state = state;
    s->count = count;
    s->group = group;
    s->groupName = u"Dawn";
    s->rename = std::move(rename);
    return s;
}

// byId() walks the servers in sort-key order, not by rising id, so this list shows the sort
// itself.
std::vector<std::int32_t> ids(const ServerTables& t) {
    std::vector<std::int32_t> out;
    for (const auto& s : t.byId()) out.push_back(s->Id);
    return out;
}

class ServerListTest : public test::LoginTest {};

struct Key {
    std::int32_t id, state, count;
    const char* key;
    std::int32_t countAfter;
};

// Below id 9000 the key is a state digit (0 for state 1, 1 for state 2, 2 for state 0), the count
// padded to six digits, then 9000 minus the id padded to four: id 12 in state 1 with count 345
// gives 0, 000345, 8988. From 9000 up it is 999999 and the id padded to five, so those servers
// sort last. A longer count widens the key instead of being cut.
TEST_F(ServerListTest, SortKeys) {
    const Key cases[] = {
        {9001, 1, 7, "99999909001", 7},
        {12, 1, 345, "00003458988", 345},
        {12, 0, 345, "20000008988", 0},
        {12, 2, 345, "10000008988", 0},
        {8999, 1, 1234567, "012345670001", 1234567},
        {-5, 1, 0, "00000009005", 0},
        {9000, 1, 0, "99999909000", 0},
        {123456, 0, 0, "999999123456", 0},
        {1, 1, -3, "0-0000038999", -3},
    };
    for (const Key& c : cases) {
        SCOPED_TRACE(c.key);
        Ref<ServerList> s = server(c.id, c.state, c.count);
        EXPECT_EQ(u8(s->SortString()), c.key);
        // SortString() also writes to the record: below id 9000, states 0 and 2 reset count to 0,
        // while state 1 keeps it.
        EXPECT_EQ(s->count, c.countAfter);
    }
}

TEST_F(ServerListTest, DumpNamesTheServer) {
    Ref<ServerList> s = server(12, 1);
    s->HostName = u"Dawn1组";
    s->Host = u"10.0.0.5";
    EXPECT_EQ(u8(s->Dump()), "Dawn1组id=12state=1IP=10.0.0.5");
}

TEST_F(ServerListTest, TablesFollowTheSortKeys) {
    ServerTables t;
    t.replace({server(12, 1, 5), server(9500), server(7, 2), server(40, 1, 5), server(3, 0, 0, 2)});
    // The keys begin with 0 for 40 and 12, 1 for 7, 2 for 3 and 9 for 9500. With equal counts, 40
    // and 12 are decided by the last digits, 8960 against 8988, so the higher id comes first.
    EXPECT_EQ(ids(t), (std::vector<std::int32_t>{40, 12, 7, 3, 9500}));
    ASSERT_EQ(t.byGroup().size(), 2u);
    std::vector<std::int32_t> group1;
    for (const auto& [id, s] : t.byGroup().at(1)) group1.push_back(id);
    // Inside a group the servers are ordered by id, not by sort key.
    EXPECT_EQ(group1, (std::vector<std::int32_t>{7, 12, 40, 9500}));
    EXPECT_EQ(t.find(3)->group, 2);
    EXPECT_FALSE(t.find(99));
}

// A generated name is groupName, the position in the group and 组. Server 2 keeps its rename but
// still takes position 2, so server 3 becomes Dawn3组; group 2 starts again at 1.
TEST_F(ServerListTest, HostNamesCountEveryServerOfTheGroupByRisingId) {
    ServerTables t;
    t.replace({server(3), server(1), server(2, 0, 0, 1, u"Special"), server(8, 0, 0, 2)});
    EXPECT_EQ(u8(t.find(1)->HostName), "Dawn1组");
    EXPECT_EQ(u8(t.find(2)->HostName), "Special");
    EXPECT_EQ(u8(t.find(3)->HostName), "Dawn3组");
    EXPECT_EQ(u8(t.find(8)->HostName), "Dawn1组");
}

TEST_F(ServerListTest, ALaterReplyReplacesBothTablesAndALaterIdReplacesAnEarlier) {
    ServerTables t;
    t.replace({server(1), server(2), server(3, 0, 0, 5)});
    Ref<ServerList> second = server(2, 1);
    t.replace({server(2), second});
    EXPECT_EQ(ids(t), std::vector<std::int32_t>{2});
    EXPECT_EQ(t.find(2), second);
    EXPECT_FALSE(t.find(1));
    EXPECT_EQ(t.byGroup().size(), 1u);
    EXPECT_EQ(t.byGroup().at(1).size(), 1u);
}

TEST_F(ServerListTest, PickTheStoredServerElseTheFirstInSortOrder) {
    ServerTables t;
    EXPECT_FALSE(t.pick(7));
    t.replace({server(5), server(7)});
    EXPECT_EQ(t.pick(7)->Id, 7);
    EXPECT_EQ(t.pick(0)->Id, 7);  // 7 sorts first: 9000 - 7 > 9000 - 5
    // Id 7 is gone, so asking for it falls back to the first server: the key of 6 ends in 8994,
    // that of 5 in 8995.
    t.replace({server(5), server(6)});
    EXPECT_EQ(t.pick(7)->Id, 6);
    EXPECT_EQ(t.pick(-1)->Id, 6);
    EXPECT_EQ(t.pick(5)->Id, 5);
}

}  // namespace
}  // namespace zoka::login

namespace zoka::login {
namespace {

TEST_F(ServerListTest, SelectingAServerSetsTheTargetAndTheStoredServer) {
    GlobalData& store = *Main::globalData();
    store.serverPort = 1234;
    Ref<ServerList> s = server(12, 1);
    s->HostName = u"Dawn3组";
    s->Host = u"10.0.0.12";
    s->Port = {9001, 9002};
    // The port is drawn from the server's list on each call. Over 64 calls both ports turn up
    // almost surely, and the set also shows that no other value does.
    std::set<std::int32_t> drawn;
    for (int i = 0; i < 64; ++i) {
        applySelectedServer(s.get());
        drawn.insert(store.serverPort);
    }
    EXPECT_EQ(drawn, (std::set<std::int32_t>{9001, 9002}));
    EXPECT_EQ(store.serverHost, u"10.0.0.12");
    EXPECT_EQ(store.serverID, 12);
    EXPECT_EQ(store.GetInt(u"ServerID", 0), 12);
    EXPECT_EQ(Main::ServerId, 12);
    EXPECT_EQ(Main::ServerName, u"Dawn3组");
    // Opened anew on the same file, so the values must have been written out, not just held in
    // memory.
    engine::StoredSettings saved(settings().file());
    EXPECT_EQ(saved.getString(u"vqLastLoginServer"), u"Dawn3组");
    EXPECT_EQ(saved.getInt(u"vqLastLoginServerId"), 12);
    EXPECT_EQ(saved.getInt(u"vqLoginServerId"), 12);

    // An empty Port list leaves the port of the last draw, which may be either one, so the check
    // below is for membership.
    Ref<ServerList> portless = server(5);
    applySelectedServer(portless.get());
    EXPECT_TRUE(drawn.count(store.serverPort));  // kept
    EXPECT_EQ(store.serverHost, u"127.0.0.1");

    applySelectedServer(nullptr);
    EXPECT_EQ(store.serverHost, u"127.0.0.1");
    EXPECT_EQ(store.serverPort, 9000);
    EXPECT_EQ(Main::ServerId, 5);  // unchanged by no server
}

}  // namespace
}  // namespace zoka::login

namespace zoka::login {
namespace {

// Scripts see the Port vector as an Int32 array. Empty and none stand for each other: reading an
// empty list gives none, and writing none clears the list.
TEST(ServerListScript, PortsReadAndWriteAsAnIntArray) {
    const HostType& type = ServerList::staticType();
    const Var server = reflect::createInstance(type);
    const MethodInfo* get = reflect::findMethod(type, u"get_Port");
    ASSERT_NE(get, nullptr);
    // No ports: no array.
    EXPECT_TRUE(reflect::invoke(*get, server, {}).isNone());
    Ref<Array> given = Array::make(*types::scalar(Kind::Int32), 2);
    given->set(0, Var(std::int32_t{9001}));
    given->set(1, Var(std::int32_t{9002}));
    const MethodInfo* set = reflect::findMethod(type, u"set_Port");
    ASSERT_NE(set, nullptr);
    const Var ports[] = {Var(given)};
    reflect::invoke(*set, server, ports);
    EXPECT_EQ(server.as<ServerList>()->Port, (std::vector<std::int32_t>{9001, 9002}));
    const Var read = reflect::invoke(*get, server, {});
    ASSERT_NE(read.as<Array>(), nullptr);
    EXPECT_EQ(read.as<Array>()->length(), 2u);
    EXPECT_EQ(read.as<Array>()->items()[1].asInt32(), 9002);
    const Var none[] = {Var()};
    reflect::invoke(*set, server, none);
    EXPECT_TRUE(server.as<ServerList>()->Port.empty());
}

}  // namespace
}  // namespace zoka::login
