// The grid path finder: found ways as text, no way, the cell a position
// names, bad positions and maps, and a second search on the same finder.

#include "assets/castar.h"

#include <gtest/gtest.h>

#include <string>

#include "core/exception.h"
#include "core/utf.h"

namespace zoka {
namespace {

using engine::Vec2Int;

Ref<CAStar> finder(const char16_t* map, std::int32_t maxX, std::int32_t maxY) {
    return make<CAStar>(*String::make(map), maxX, maxY);
}

std::string text(const CAStar& a) {
    return utf16ToUtf8(a.toString()->view());
}

struct WayCase {
    const char16_t* map;
    std::int32_t maxX, maxY;
    Vec2Int start, end;
    bool found;
    const char* way;
};

class Ways : public testing::TestWithParam<WayCase> {};

TEST_P(Ways, FindTheExpectedWay) {
    const WayCase& c = GetParam();
    const Ref<CAStar> a = finder(c.map, c.maxX, c.maxY);
    EXPECT_EQ(a->getWay(c.start, c.end), c.found);
    EXPECT_EQ(text(*a), c.way);
    EXPECT_EQ(a->ways->size() == 0, !c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Ways,
    testing::Values(
        // Around the blocked centre.
        WayCase{u"111101111", 2, 2, {0, 0}, {2, 2}, true, "(0, 0)(0, 1)(0, 2)(1, 2)(2, 2)"},
        // The first text row is the highest y.
        WayCase{u"100111", 2, 1, {0, 1}, {2, 0}, true, "(0, 1)(0, 0)(1, 0)(2, 0)"},
        // Walled off.
        WayCase{u"110111011101", 3, 2, {0, 0}, {3, 0}, false, ""},
        WayCase{u"1111", 1, 1, {0, 0}, {1, 1}, true, "(0, 0)(0, 1)(1, 1)"},
        WayCase{u"11", 1, 0, {0, 0}, {1, 0}, true, "(0, 0)(1, 0)"},
        // Start and end alike: that one cell.
        WayCase{u"1111", 1, 1, {1, 0}, {1, 0}, true, "(1, 0)"},
        // A blocked end; a blocked start still searches from itself.
        WayCase{u"1110", 1, 1, {0, 1}, {1, 0}, false, ""},
        WayCase{u"0111", 1, 1, {0, 1}, {1, 0}, true, "(0, 1)(0, 0)(1, 0)"},
        // Every character above '0' is walkable, '0' and below block.
        WayCase{u"1a/1", 1, 1, {0, 1}, {1, 0}, true, "(0, 1)(1, 1)(1, 0)"},
        // x = 3 on a grid of width 3 names the cell (0, 1); the way starts
        // there (the walk back stops at that cell, not at the position).
        WayCase{u"111111", 2, 1, {3, 0}, {2, 0}, true, "(0, 1)(0, 0)(1, 0)(2, 0)"},
        // Negative sizes give no cells: never a way.
        WayCase{u"1", -1, 0, {0, 0}, {0, 0}, false, ""}));

TEST(CAStar, ASecondSearchStartsClean) {
    const Ref<CAStar> a = finder(u"111101111", 2, 2);
    ASSERT_TRUE(a->getWay({0, 0}, {2, 2}));
    EXPECT_TRUE(a->getWay({2, 0}, {2, 1}));
    EXPECT_EQ(text(*a), "(2, 0)(2, 1)");
    EXPECT_FALSE(a->getWay({0, 0}, {1, 1}));
    EXPECT_EQ(a->ways->size(), 0u);
}

TEST(CAStar, PositionsOutsideTheGridAreIndexErrors) {
    const Ref<CAStar> a = finder(u"1111", 1, 1);
    for (const Vec2Int& bad : {Vec2Int{0, 2}, Vec2Int{-1, 0}, Vec2Int{2, 1}}) {
        try {
            a->getWay({0, 0}, bad);
            ADD_FAILURE() << "no error for (" << bad.x << ", " << bad.y << ")";
        } catch (const HostError& e) {
            EXPECT_TRUE(e.is(ErrorKind::IndexOutOfRange)) << e.what();
        }
        EXPECT_THROW(a->getWay(bad, {0, 0}), HostError);
    }
}

TEST(CAStar, AMapShorterThanTheGridIsAnIndexError) {
    EXPECT_THROW(finder(u"111", 1, 1), HostError);
    EXPECT_THROW(finder(u"1", 0x7fffffff, 0x7fffffff), HostError);
}

}  // namespace
}  // namespace zoka
