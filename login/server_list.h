#pragma once
// ServerList: one game server of the gateway's list, and the two tables the
// login screen keeps them in: by id in sort order, and by group, then id.
//
// The tables are process-wide (they outlive the login panel, as the store's
// do) and live here rather than in GlobalData, whose layer cannot name this
// record. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/object.h"

namespace zoka::login {

class ServerList final : public Object {
    ZOKA_HOST_CLASS(ServerList)

public:
    std::vector<std::int32_t> Port;  // empty: the server names no ports
    std::u16string Host = u"127.0.0.1";
    std::u16string HostName;
    std::u16string name;
    std::u16string rename;
    std::u16string groupName;
    std::int32_t Id = 0;
    std::int32_t state = 0;
    std::int32_t count = 0;
    std::int32_t group = 0;

    // The sort key: ids above 8999 as "999999" + the id in five digits;
    // others as a rank digit (state 1 "0", state 0 "2", else "1"), the count
    // in six digits and 9000 - id in four (at least that many digits each).
    // Reading it zeroes `count` unless the state is 1.
    std::u16string SortString();
    std::u16string Dump() const;
};

class ServerTables {
public:
    // Servers by id, in the order entered.
    const std::vector<Ref<ServerList>>& byId() const noexcept { return list_; }
    // Groups by number, each by id.
    const std::map<std::int32_t, std::map<std::int32_t, Ref<ServerList>>>& byGroup()
        const noexcept {
        return groups_;
    }
    Ref<ServerList> find(std::int32_t id) const;

    // Both tables become the servers given: a later server of an id
    // replaces an earlier one; they are ordered by SortString (which zeroes
    // the count of servers not in state 1) and given their host names: the
    // `rename` when set, else the group name + the server's place in its
    // group (by rising id, counting every server) + "组".
    void replace(const std::vector<Ref<ServerList>>& servers);
    void clear();

    // The server to select: the first with `lastId` when it is above 0,
    // else (or when none has it) the first in sort order; none for no servers.
    Ref<ServerList> pick(std::int32_t lastId) const;

private:
    std::vector<Ref<ServerList>> list_;
    std::map<std::int32_t, std::map<std::int32_t, Ref<ServerList>>> groups_;
};

// The process-wide tables (gServerList and gServers).
ServerTables& serverTables();

// What selecting a server changes outside the login screen's labels: the
// last server in Main and in the stored settings ("vqLastLoginServer",
// "vqLastLoginServerId", "vqLoginServerId", saved), the store's int
// "ServerID", and the game-server target (host, id, and one of its ports
// drawn by the engine's random source; a server without ports keeps the
// port). No server aims the target at 127.0.0.1:9000 and stores nothing.
void applySelectedServer(const ServerList* server);

}  // namespace zoka::login
