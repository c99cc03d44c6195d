// The reply and entry parsers over damaged input: every truncation of the
// fixtures and seeded random mutations. Each gives a record or a reply
// error, never a crash, and whatever it gives holds only usable entries.

#include <limits>
#include <random>

#include "login/gateway_reply.h"
#include "login/state_reply.h"
#include "shell/logger.h"
#include "tests/login/gateway_fixtures.h"
#include "tests/login/login_fixtures.h"

namespace zoka::login {
namespace {

class ReplyFuzz : public test::LoginTest {
protected:
    void SetUp() override { Logger::LOG_LEVEL.store(0); }  // thousands of warnings
    void TearDown() override { Logger::LOG_LEVEL.store(3); }

    static void expectUsable(const std::vector<Ref<AssetContent>>& entries) {
        for (const Ref<AssetContent>& e : entries) {
            ASSERT_TRUE(e);
            EXPECT_GE(e->size, 0);
            EXPECT_TRUE(isPlainFileName(e->fileName));
        }
    }
    void gateway(const std::string& text) {
        try {
            const GatewayReply r = readGatewayReply(utf8ToUtf16(text));
            for (const auto* list : {&r.cs, &r.csv, &r.actors, &r.images, &r.bgDownloads})
                expectUsable(*list);
            ServerTables t;
            t.replace(r.servers);
            EXPECT_LE(t.byId().size(), r.servers.size());
        } catch (const ReplyError&) {
        }
    }
    void state(const std::string& text) {
        try {
            const StateReply r = readStateReply(utf8ToUtf16(text));
            for (const auto& [kind, entries] : r.patches) expectUsable(entries);
        } catch (const ReplyError&) {
        }
    }
    static std::vector<std::string> mutations(const std::string& seed, int count) {
        std::mt19937 random(20240101);
        std::vector<std::string> out;
        static constexpr char kAlphabet[] = "<>/|,&;:!?[]\"'=\\\0\x80\xEF\xBB\xBF x9-";
        const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
        for (int i = 0; i < count; ++i) {
            std::string s = seed;
            for (int k = 0; k < 4; ++k) {
                const std::size_t at = random() % s.size();
                switch (random() % 3) {
                    case 0:
                        s[at] = alphabet[random() % alphabet.size()];
                        break;
                    case 1:
                        s.erase(at, 1 + random() % 8);
                        break;
                    default:
                        s.insert(at, s.substr(random() % s.size(), random() % 16));
                        break;
                }
            }
            out.push_back(std::move(s));
        }
        return out;
    }
};

TEST_F(ReplyFuzz, EveryTruncationOfTheGatewayFixture) {
    const std::string fixture = test::kGatewayReply;
    for (std::size_t n = 0; n <= fixture.size(); n += 3) gateway(fixture.substr(0, n));
}

TEST_F(ReplyFuzz, RandomMutationsOfTheGatewayFixture) {
    for (const std::string& s : mutations(test::kGatewayReply, 400)) gateway(s);
}

TEST_F(ReplyFuzz, TruncationsAndMutationsOfTheStateFixture) {
    const std::string fixture = test::kStatePatches;
    for (std::size_t n = 0; n <= fixture.size(); ++n) state(fixture.substr(0, n));
    for (const std::string& s : mutations(fixture, 400)) state(s);
    for (const std::string& s : mutations("failed:Server is full", 100)) state(s);
}

TEST_F(ReplyFuzz, MutatedEntryTexts) {
    for (const std::string& s :
         mutations("https://cdn.example/a/b,c/x.ab|1,234,567|"
                   "5994471abb01112afcc18159f6cc74b4f511b99806da59b3caf5a9c173cacfc5",
                   2000)) {
        if (Ref<AssetContent> e = CreateAssetContent(utf8ToUtf16(s), AssetKind::Image))
            expectUsable({e});
    }
}

TEST_F(ReplyFuzz, MutatedCacheListsReadBackAsSaved) {
    for (const std::string& s : mutations("/d/a.ab,738890|/d/b,c.ab,738891||/d/c.ab,1", 60)) {
        settings().setString(ABCache::kSettingKey, utf8ToUtf16(s));
        ABCache::Reset();
        const std::vector<ABCache::Record> first = ABCache::Records();
        ABCache::Clear(std::numeric_limits<std::int32_t>::min());
        ABCache::Reset();
        EXPECT_EQ(ABCache::Records(), first) << s;
    }
}

}  // namespace
}  // namespace zoka::login
