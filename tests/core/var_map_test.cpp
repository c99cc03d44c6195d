#include "core/var_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/string.h"

namespace zoka {
namespace {

// The keys in enumeration order, as "k,k,...,".
std::string order(const VarMap& map) {
    std::string out;
    for (std::size_t i = 0; i < map.slotCount(); ++i)
        if (map.slot(i).used()) out += std::to_string(map.slot(i).key.asInt32()) + ",";
    return out;
}

// The steps of the platform's dictionary order test in the collections
// tests (orders from Mono 6.8), with room made before a chosen step: room
// made at any moment changes no order.
TEST(VarMap, ReserveAtAnyStepKeepsTheOrderAndTheReuseOfFreedSlots) {
    struct Step {
        std::vector<int> add;
        std::vector<int> remove;
        std::string order;  // after the step; empty: not checked
    };
    const Step steps[] = {
        {{0, 1, 2, 3, 4, 5}, {1, 4, 2}, "0,3,5,"},
        {{10}, {}, "0,10,3,5,"},
        {{11}, {}, "0,10,3,11,5,"},
        {{12}, {}, "0,12,10,3,11,5,"},
        {{13}, {0, 13}, "12,10,3,11,5,"},
        {{20, 21, 22}, {}, "21,12,10,3,11,5,20,22,"},
        {{30, 31, 32, 33, 34, 35, 36, 37, 38, 39}, {31, 30}, ""},
        {{41}, {}, "21,12,10,3,11,5,20,22,41,32,33,34,35,36,37,38,39,"},
    };
    for (std::size_t reserveAt = 0; reserveAt <= std::size(steps); ++reserveAt) {
        for (std::size_t room : {1u, 7u, 8u, 40u}) {
            SCOPED_TRACE("room " + std::to_string(room) + " before step " +
                         std::to_string(reserveAt));
            VarMap map;
            for (std::size_t s = 0; s < std::size(steps); ++s) {
                if (s == reserveAt) map.reserve(room);
                for (int k : steps[s].add) map.insert(Var(k), Var(k * 10), true);
                for (int k : steps[s].remove) EXPECT_TRUE(map.erase(Var(k)));
                if (!steps[s].order.empty()) {
                    EXPECT_EQ(order(map), steps[s].order);
                }
            }
            if (reserveAt == std::size(steps)) map.reserve(room);
            EXPECT_EQ(order(map), steps[std::size(steps) - 1].order);
            for (int k : {21, 41, 39, 3}) {
                const std::int32_t slot = map.find(Var(k));
                ASSERT_GE(slot, 0);
                EXPECT_EQ(map.valueAt(slot).asInt32(), k * 10);
            }
        }
    }
}

TEST(VarMap, AdditionsWithinTheReservedRoomKeepTheSlotsInPlace) {
    VarMap map;
    map.insert(Var(1), Var(), true);
    map.reserve(100);
    const VarMap::Slot* first = &map.slot(0);
    for (int k = 2; k <= 100; ++k) map.insert(Var(k), Var(), true);
    EXPECT_EQ(&map.slot(0), first);
    EXPECT_EQ(map.size(), 100u);
    map.reserve(10);  // less than there is: nothing changes
    EXPECT_EQ(&map.slot(0), first);
    map.insert(Var(101), Var(), true);  // past the room: the map grows
    EXPECT_EQ(map.size(), 101u);
    EXPECT_EQ(map.find(Var(1)), 0);
    EXPECT_EQ(map.find(Var(101)), 100);
}

// A replacement keeps the key object first stored, as the platform's
// dictionary does; an insertion that may not replace changes nothing.
TEST(VarMap, ReplacingKeepsTheFirstKeyObject) {
    VarMap map;
    const Ref<String> first = String::make(u"k");
    const Ref<String> second = String::make(u"k");
    EXPECT_TRUE(map.insert(Var(first), Var(1), true));
    EXPECT_FALSE(map.insert(Var(second), Var(2), false));
    EXPECT_EQ(map.valueAt(0).asInt32(), 1);
    EXPECT_TRUE(map.insert(Var(second), Var(3), true));
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.slot(0).key.object(), first.get());
    EXPECT_EQ(map.valueAt(0).asInt32(), 3);
    EXPECT_EQ(second->useCount(), 1);  // the map holds no reference to it
}

// Buckets are the hash modulo a prime slot count: keys whose hashes reach
// the ends of the 32-bit range, strides, negatives and keys apart only in
// their high bits must all be found again, through growth and removal.
TEST(VarMap, FindsEveryKeyOfAPattern) {
    struct Pattern {
        const char* name;
        Var (*key)(std::int64_t i);
    };
    const Pattern patterns[] = {
        {"sequence", [](std::int64_t i) { return Var(static_cast<std::int32_t>(i)); }},
        {"stride 2^20", [](std::int64_t i) { return Var(i << 20); }},
        {"negative", [](std::int64_t i) { return Var(static_cast<std::int32_t>(-i - 1)); }},
        {"top of the hash range",
         [](std::int64_t i) { return Var(static_cast<std::uint32_t>(0xFFFFFFFFu - i)); }},
        {"high bits only", [](std::int64_t i) { return Var(i << 32); }},
        {"text", [](std::int64_t i) { return Var(String::fromUtf8("k" + std::to_string(i))); }},
    };
    constexpr std::int64_t kCount = 700;
    for (const Pattern& p : patterns) {
        SCOPED_TRACE(p.name);
        VarMap map;
        for (std::int64_t i = 0; i < kCount; ++i)
            ASSERT_TRUE(map.insert(p.key(i), Var(static_cast<std::int32_t>(i)), false));
        EXPECT_EQ(map.size(), static_cast<std::size_t>(kCount));
        for (std::int64_t i = 0; i < kCount; i += 3) ASSERT_TRUE(map.erase(p.key(i)));
        for (std::int64_t i = 0; i < kCount; ++i) {
            const std::int32_t slot = map.find(p.key(i));
            if (i % 3 == 0) {
                EXPECT_EQ(slot, -1) << i;
            } else {
                ASSERT_GE(slot, 0) << i;
                EXPECT_EQ(map.valueAt(slot).asInt32(), i);
            }
        }
        EXPECT_EQ(map.find(p.key(kCount)), -1);
    }
}

// A key or value of `kind` (Int32 or Int64; Var maps take Int64 keys and
// Int32 values).
Var valueOf(Kind kind, std::int64_t v) {
    return kind == Kind::Int32 ? Var(static_cast<std::int32_t>(v)) : Var(v);
}

// Random additions, replacements, removals and lookups against a plain
// model of the order rule: new entries take the most recently freed slot,
// else the next unused one. The keys include many that hash to multiples of
// large powers of two, which would crowd a table indexed by their low bits,
// and multiples of 11 * 23 * 47, which share a bucket at the first slot
// counts; their range widens as the steps go on, so the map grows through
// several sizes with removals between. A map of plain int or long keys and
// values has its integer paths (setIntegral, findIntegral) alternate with
// the general ones.
template <class Map>
void runRandomOperations(const char* name, Kind keyKind, Kind valueKind) {
    SCOPED_TRACE(name);
    constexpr bool plainMap = !std::is_same_v<typename Map::Key, Var>;
    const bool wideKeys = keyKind != Kind::Int32;
    struct Entry {
        std::int64_t key;
        std::int32_t value;
        bool used;
    };
    std::mt19937 rng(3);
    Map map(keyKind, valueKind);
    std::vector<Entry> slots;
    std::vector<std::size_t> freed;
    const auto checkSlots = [&] {
        ASSERT_EQ(map.slotCount(), slots.size());
        for (std::size_t i = 0; i < slots.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(map.slot(i).used(), slots[i].used);
            if (!slots[i].used) continue;
            EXPECT_EQ(map.keyAt(i).asSigned(), slots[i].key);
            EXPECT_EQ(map.valueAt(static_cast<std::int32_t>(i)).asSigned(), slots[i].value);
        }
        EXPECT_EQ(map.size(), slots.size() - freed.size());
    };
    for (std::int32_t step = 0; step < 12000; ++step) {
        const std::int64_t small = static_cast<std::int64_t>(rng() % (40 + step / 12)) - 20;
        std::int64_t key = small;
        switch (rng() % 3) {
            case 0:
                if (wideKeys) key = small << 40;
                break;
            case 1:
                key = small * 11 * 23 * 47;
                break;
        }
        const Var keyVar = valueOf(keyKind, key);
        const auto at = std::find_if(slots.begin(), slots.end(),
                                     [&](const Entry& e) { return e.used && e.key == key; });
        const bool present = at != slots.end();
        const auto index = static_cast<std::int32_t>(at - slots.begin());
        const bool integral = plainMap && rng() % 2 == 0;
        switch (rng() % 4) {
            case 0:
            case 1: {
                const bool replace = integral || rng() % 2 == 0;
                if constexpr (plainMap) {
                    if (integral) {
                        using Bits = typename Map::Mapped;
                        EXPECT_TRUE(map.setIntegral(static_cast<std::uint64_t>(key),
                                                    static_cast<Bits>(step)));
                    }
                }
                if (!integral) {
                    EXPECT_EQ(map.insert(keyVar, valueOf(valueKind, step), replace),
                              !present || replace);
                }
                if (present) {
                    if (replace) at->value = step;
                } else if (freed.empty()) {
                    slots.push_back({key, step, true});
                } else {
                    slots[freed.back()] = {key, step, true};
                    freed.pop_back();
                }
                break;
            }
            case 2:
                EXPECT_EQ(map.erase(keyVar), present);
                if (present) {
                    at->used = false;
                    freed.push_back(static_cast<std::size_t>(index));
                }
                break;
            default:
                ASSERT_EQ(map.find(keyVar), present ? index : -1);
                if constexpr (plainMap) {
                    ASSERT_EQ(map.findIntegral(static_cast<std::uint64_t>(key)),
                              present ? index : -1);
                }
                if (present) {
                    EXPECT_EQ(map.valueAt(index).asSigned(), at->value);
                }
                break;
        }
        if (step % 97 == 0) map.reserve(map.slotCount() + rng() % 64);
        if (step % 1000 == 0) checkSlots();
    }
    checkSlots();
}

TEST(VarMap, RandomOperationsMatchAModelOfTheSlots) {
    runRandomOperations<VarMap>("Var keys and values", Kind::None, Kind::None);
    runRandomOperations<HashSlots<std::uint32_t, std::uint32_t>>("int keys, int values",
                                                                 Kind::Int32, Kind::Int32);
    runRandomOperations<HashSlots<std::uint32_t, std::uint64_t>>("int keys, long values",
                                                                 Kind::Int32, Kind::Int64);
    runRandomOperations<HashSlots<std::uint64_t, std::uint32_t>>("long keys, int values",
                                                                 Kind::Int64, Kind::Int32);
    runRandomOperations<HashSlots<std::uint64_t, std::uint64_t>>("long keys, long values",
                                                                 Kind::Int64, Kind::Int64);
}

}  // namespace
}  // namespace zoka
