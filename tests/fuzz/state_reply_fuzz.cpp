// The server-state reply over any text: a notice, a refusal with a tip, or
// patch lists whose entries sit under their own kind; else a reply error.

#include "login/state_reply.h"
#include "tests/fuzz/login_fuzz_support.h"

using namespace zoka;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::dropEngineLog();
    fuzz::useTemporaryFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    login::StateReply r;
    try {
        r = login::readStateReply(fuzz::inputText(fuzz::bytes(data, size)));
    } catch (const login::ReplyError&) {
        return 0;
    }
    using Kind = login::StateReply::Kind;
    ZOKA_FUZZ_CHECK(r.kind != Kind::Refusal || !r.tip.empty());
    ZOKA_FUZZ_CHECK(r.kind == Kind::Patches || r.patches.empty());
    for (const auto& [kind, entries] : r.patches) {
        ZOKA_FUZZ_CHECK(!entries.empty());
        for (const Ref<login::AssetContent>& e : entries) {
            ZOKA_FUZZ_CHECK(e->rt == kind);
            fuzz::checkEntry(*e);
        }
    }
    return 0;
}
