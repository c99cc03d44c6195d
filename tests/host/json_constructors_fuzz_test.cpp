// The JSON constructors of DynNetObject and DynNetGroup, and the table forms
// fed with whatever the JSON reader makes of damaged replies: each gives an
// object, a group, or a host error of the kinds the Parts name; never a
// crash, and never a table that is not there.

#include <random>

#include "host/dyn_net_group.h"
#include "tests/host/host_fixtures.h"

namespace zoka {
namespace {

using test::str;

class JsonConstructorsFuzz : public test::HostData {
protected:
    void SetUp() override { Logger::LOG_LEVEL.store(0); }  // thousands of warnings

    static void expectKnownError(const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::Format) || e.is(ErrorKind::Overflow) ||
                    e.is(ErrorKind::InvalidCast))
            << e.what();
    }

    // Every constructor over one text; the accessors of what they made work.
    void check(std::u16string_view json) {
        const Ref<String> text = str(json);
        try {
            auto o = make<DynNetObject>(text);
            o->SetInt(u"probe", 1);
            EXPECT_EQ(o->GetInt(u"probe", 0), 1);
            o->Dump(0);
        } catch (const HostError& e) {
            expectKnownError(e);
        }
        try {
            DynNetGroup g(text);
            for (std::int32_t i = 0; i < g.Count(); ++i) ASSERT_TRUE(g.GetChild(i));
        } catch (const HostError& e) {
            expectKnownError(e);
        }
        JsonEx::Result r;
        try {
            r = JsonEx::read(json);
        } catch (const HostError& e) {
            expectKnownError(e);
            return;
        }
        auto* table = r.value.as<Dictionary>();
        if (!table) return;
        const Ref<Dictionary> ht(table);
        try {
            DynNetObject::CreateOrUpdate(ht, true);
            DynNetObject::CreateOrUpdate(ht, false);
            for (const char16_t* name : {u"a", u"f", u"roles"}) {
                DynNetGroup g(ht, name);
                g.Clear(true);
            }
        } catch (const HostError& e) {
            expectKnownError(e);
        }
    }
};

TEST_F(JsonConstructorsFuzz, DamagedRepliesGiveObjectsGroupsOrHostErrors) {
    const std::u16string reply =
        uR"({"ret":0,"RPCNetID":"3,9","ClassID":4,"a":[1,2],"f":[{"RPCNetID":"1,2","ClassID":1},)"
        uR"({"x":"y"},null],"roles":[{"RPCNetID":"5,5","ClassID":"2","Name":"A\u00e9"}],"m":{"1":2}})";
    const std::u16string notices = uR"([{"RPCNetID":"n,1","id":2},{"id":1,"t":"x"},null])";
    const std::u16string alphabet = u"{}[]:,\"\\u0123456789abcdefnrtRPCNetID.-+eE \t\r\n";
    std::mt19937 rng(2024);
    for (const std::u16string& seed : {reply, notices}) {
        for (std::size_t n = 0; n <= seed.size(); ++n)
            check(std::u16string_view(seed).substr(0, n));
        for (int round = 0; round < 1500; ++round) {
            std::u16string text = seed;
            for (int edits = 1 + rng() % 4; edits > 0; --edits)
                text[rng() % text.size()] = alphabet[rng() % alphabet.size()];
            check(text);
        }
    }
    for (int round = 0; round < 500; ++round) {
        std::u16string noise(rng() % 48, u' ');
        for (char16_t& c : noise) c = static_cast<char16_t>(rng() % 0x10000);
        check(noise);
    }
}

}  // namespace
}  // namespace zoka
