#include "login/server_list.h"

#include <algorithm>
#include <cstdlib>

#include "core/array.h"
#include "core/binder.h"
#include "core/text_compare.h"
#include "core/utf.h"
#include "engine/random_source.h"
#include "engine/stored_settings.h"
#include "shell/main.h"

namespace zoka::login {
namespace {

// Decimal text with at least `width` digits, the sign before them.
std::u16string padded(std::int64_t value, std::size_t width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    if (value < 0) digits.insert(0, 1, '-');
    return utf8ToUtf16(digits);
}

std::u16string decimal(std::int32_t value) {
    return utf8ToUtf16(std::to_string(value));
}

}  // namespace

std::u16string ServerList::SortString() {
    if (Id > 8999) return u"999999" + padded(Id, 5);
    if (state != 1) count = 0;
    const std::u16string rank = state == 1 ? u"0" : state == 0 ? u"2" : u"1";
    return rank + padded(count, 6) + padded(std::int64_t{9000} - Id, 4);
}

std::u16string ServerList::Dump() const {
    return HostName + u"id=" + decimal(Id) + u"state=" + decimal(state) + u"IP=" + Host;
}

Ref<ServerList> ServerTables::find(std::int32_t id) const {
    for (const Ref<ServerList>& s : list_)
        if (s->Id == id) return s;
    return nullptr;
}

void ServerTables::clear() {
    list_.clear();
    groups_.clear();
}

void ServerTables::replace(const std::vector<Ref<ServerList>>& servers) {
    clear();
    for (const Ref<ServerList>& s : servers) {
        auto same = std::find_if(list_.begin(), list_.end(),
                                 [&](const Ref<ServerList>& t) { return t->Id == s->Id; });
        if (same != list_.end()) {
            *same = s;
        } else {
            list_.push_back(s);
        }
    }
    std::vector<std::pair<std::u16string, Ref<ServerList>>> keyed;
    for (const Ref<ServerList>& s : list_) keyed.emplace_back(s->SortString(), s);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return text::compareCulture(a.first, b.first) < 0;
    });
    list_.clear();
    for (auto& [key, s] : keyed) {
        list_.push_back(s);
        groups_[s->group][s->Id] = s;
    }
    for (auto& [group, members] : groups_) {
        std::int32_t k = 1;
        for (auto& [id, s] : members) {
            s->HostName = s->rename.empty() ? s->groupName + decimal(k) + u"组" : s->rename;
            ++k;
        }
    }
}

Ref<ServerList> ServerTables::pick(std::int32_t lastId) const {
    if (lastId > 0)
        if (Ref<ServerList> s = find(lastId)) return s;
    return list_.empty() ? nullptr : list_.front();
}

ServerTables& serverTables() {
    static ServerTables tables;
    return tables;
}

void applySelectedServer(const ServerList* server) {
    GlobalData& store = *Main::globalData();
    if (!server) {
        store.serverHost = u"127.0.0.1";
        store.serverPort = 9000;
        return;
    }
    Main::ServerName = server->HostName;
    Main::ServerId = server->Id;
    engine::StoredSettings& settings = engine::storedSettings();
    settings.setString(u"vqLastLoginServer", Main::ServerName);
    settings.setInt(u"vqLastLoginServerId", Main::ServerId);
    store.SetInt(u"ServerID", server->Id);
    settings.setInt(u"vqLoginServerId", server->Id);
    settings.save();
    store.serverHost = server->Host;
    store.serverID = server->Id;
    if (!server->Port.empty()) {
        const auto count = static_cast<std::int32_t>(server->Port.size());
        store.serverPort =
            server->Port[static_cast<std::size_t>(engine::randomSource().range(0, count))];
    }
}

namespace {

// Scripts see the ports as an int array, none when the server names none.
Ref<Array> portArray(const std::vector<std::int32_t>& ports) {
    if (ports.empty()) return {};
    Ref<Array> array = Array::make(*types::scalar(Kind::Int32), ports.size());
    for (std::size_t i = 0; i < ports.size(); ++i)
        array->set(static_cast<std::int64_t>(i), Var(ports[i]));
    return array;
}

std::vector<std::int32_t> portsOf(const Array* array) {
    std::vector<std::int32_t> ports;
    if (!array) return ports;
    for (const Var& v : array->items()) ports.push_back(FromVar<std::int32_t>::get(v));
    return ports;
}

}  // namespace

const HostType& ServerList::staticType() {
    static const HostType type =
        describe<ServerList>(u"", u"ServerList", [](TypeBuilder<ServerList>& b) {
            b.ctor<>()
                .property(
                    u"Port", [](const ServerList& s) { return portArray(s.Port); },
                    [](ServerList& s, const Array* ports) { s.Port = portsOf(ports); })
                .params({&HostType::arrayOf(*types::scalar(Kind::Int32))})
                .field(u"Host", &ServerList::Host)
                .field(u"HostName", &ServerList::HostName)
                .field(u"name", &ServerList::name)
                .field(u"rename", &ServerList::rename)
                .field(u"groupName", &ServerList::groupName)
                .field(u"Id", &ServerList::Id)
                .field(u"state", &ServerList::state)
                .field(u"count", &ServerList::count)
                .field(u"group", &ServerList::group)
                .property(u"SortString", &ServerList::SortString)
                .property(u"Dump", &ServerList::Dump);
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(ServerList::staticType())

}  // namespace zoka::login
