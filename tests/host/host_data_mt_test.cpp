// The data objects from several threads, as script threads and background
// calls use them: the registry under its own lock, bags handed from one
// thread to another, objects made from JSON on many threads at once, and the
// host-type table registered into environments built on several threads.

#include <atomic>
#include <thread>
#include <vector>

#include "host/dyn_net_group.h"
#include "host/dyn_object.h"
#include "host/host_types.h"
#include "script/environment/zls_environment.h"
#include "tests/host/host_fixtures.h"
#include "tests/support/test_environment.h"

namespace zoka {
namespace {

using test::str;
using test::table;
using test::text;

class HostDataThreads : public test::HostData {};

constexpr int kThreads = 4;

Ref<Dictionary> roleTable(int id, int classId, int gold) {
    return table({{u"RPCNetID", text(u"1," + utf8ToUtf16(std::to_string(id)))},
                  {u"ClassID", Var(static_cast<double>(classId))},
                  {u"Gold", Var(static_cast<double>(gold))}});
}

// Each thread updates objects of its own ids, as scripts on different
// threads never share one object at once; the registry's map is what they
// share, with deletions and a thread that empties it now and then.
TEST_F(HostDataThreads, TheRegistryServesSeveralThreadsAtOnce) {
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &go] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < 300; ++i) {
                const int id = 1000 * (t + 1) + i % 10;
                Ref<DynNetObject> o = DynNetObject::CreateOrUpdate(roleTable(id, 1, i), true);
                ASSERT_TRUE(o);
                EXPECT_EQ(o->GetInt(u"Gold", -1), i);
                // Another class under the same id replaces the object.
                if (i % 11 == 0) DynNetObject::CreateOrUpdate(roleTable(id, 2, i), true);
                if (i % 7 == 0) DynNetObject::Delete(o);
                if (i % 50 == 0 && t == 0) DynNetObject::ClearAll();
            }
        });
    }
    go.store(true);
    for (std::thread& t : threads) t.join();
    // The registry is whole: an update of a known id and class merges.
    Ref<DynNetObject> a = DynNetObject::CreateOrUpdate(roleTable(3, 1, 5), true);
    EXPECT_EQ(DynNetObject::CreateOrUpdate(roleTable(3, 1, 6), true), a);
    EXPECT_EQ(a->GetInt(u"Gold", 0), 6);
}

TEST_F(HostDataThreads, ABagHandedToAThreadIsThatThreadsWhileItHasIt) {
    rename(RenameSection::Ints, {{u"hp", u"h"}});
    auto bag = DynObject::NewInstance(DynObjectDataType::DT_ALL);
    bag->SetInt(u"hp", 1);
    std::vector<Ref<DynObject>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread gets its own copy; all read the same rename tables.
        Ref<DynObject> mine = bag->Clone();
        threads.emplace_back([t, mine, &results] {
            for (int i = 0; i < 200; ++i) mine->SetInt(u"hp", mine->GetInt(u"hp", 0) + 1);
            mine->SetString(u"who", String::make(utf8ToUtf16(std::to_string(t))));
            results[static_cast<std::size_t>(t)] = mine;
        });
    }
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(results[static_cast<std::size_t>(t)]->GetInt(u"h", 0), 201);
        EXPECT_EQ(results[static_cast<std::size_t>(t)]->GetString(u"who", {})->toUtf8(),
                  std::to_string(t));
    }
    EXPECT_EQ(bag->GetInt(u"hp", 0), 1);
}

TEST_F(HostDataThreads, ObjectsAndGroupsFromJsonOnManyThreads) {
    Logger::LOG_LEVEL.store(0);
    std::vector<std::thread> threads;
    std::atomic<int> read{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&read] {
            for (int i = 0; i < 100; ++i) {
                auto o =
                    make<DynNetObject>(str(uR"({"Gold":3,"Items":"1,2 3,4","PRCMask":"7,17"})"));
                DynNetGroup g(str(uR"([{"id":1},{"id":2}])"));
                DynNetGroup bad(str(u"{}"));  // logs a warning
                if (o->GetInt(u"Gold", 0) == 3 && o->HasPRCMask(17) && g.Count() == 2 &&
                    bad.Count() == 0)
                    read.fetch_add(1);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(read.load(), kThreads * 100);
}

TEST_F(HostDataThreads, EnvironmentsBuiltOnSeveralThreadsRegisterTheSameTypes) {
    std::vector<std::size_t> registered(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &registered] {
            auto env = make<ZLS_Environment>(make<test::CaptureLogger>(), InfoLog{});
            registered[static_cast<std::size_t>(t)] = registerHostTypes(*env).registered;
            IZLS_Type* objects = env->GetTypeByKeywordQuiet(u"List<DynNetObject>");
            EXPECT_TRUE(objects &&
                        objects->type()->type() == &List::typeOf(DynNetObject::staticType()));
        });
    }
    for (std::thread& t : threads) t.join();
    for (std::size_t n : registered) EXPECT_EQ(n, registered[0]);
    EXPECT_GT(registered[0], 0u);
}

}  // namespace
}  // namespace zoka
