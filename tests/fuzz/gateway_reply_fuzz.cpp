// The gateway reply over any text: a record or a reply error. Every entry
// of the record is a usable patch entry, a maintenance reply holds nothing
// else, and the servers fill both tables consistently.

#include <set>

#include "login/gateway_reply.h"
#include "tests/fuzz/login_fuzz_support.h"

using namespace zoka;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::dropEngineLog();
    fuzz::useTemporaryFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    login::GatewayReply r;
    try {
        r = login::readGatewayReply(fuzz::inputText(fuzz::bytes(data, size)));
    } catch (const login::ReplyError&) {
        return 0;
    }
    if (r.maintain) {
        ZOKA_FUZZ_CHECK(r.servers.empty() && r.cs.empty() && r.ints.empty());
        return 0;
    }
    for (const auto* list : {&r.cs, &r.csv, &r.actors, &r.images, &r.bgDownloads})
        for (const Ref<login::AssetContent>& e : *list) fuzz::checkEntry(*e);
    for (const Ref<login::AssetContent>& e : r.bgDownloads)
        ZOKA_FUZZ_CHECK(e->rt != login::AssetKind::MAX);
    login::ServerTables tables;
    tables.replace(r.servers);
    std::set<std::int32_t> ids;
    for (const auto& s : r.servers) ids.insert(s->Id);
    ZOKA_FUZZ_CHECK(tables.byId().size() == ids.size());
    std::size_t grouped = 0;
    for (const auto& [group, members] : tables.byGroup()) grouped += members.size();
    ZOKA_FUZZ_CHECK(grouped == ids.size());
    ZOKA_FUZZ_CHECK(ids.empty() == !tables.pick(0));
    return 0;
}
