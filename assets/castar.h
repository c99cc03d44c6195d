#pragma once
// CAStar: a way between two cells of a grid of walkable and blocked cells,
// by A* with the Manhattan distance as estimate and a step of 1 between side
// neighbours. Only scripts use it.
//
// The map text holds (maxX + 1) x (maxY + 1) characters, rows without
// separators, the first row the highest y: cell (x, y) reads character
// x + (maxX + 1) x (maxY - y). A cell is walkable when its character is
// above '0'. A position (x, y) names cell (maxX + 1) x y + x, so an x outside
// 0..maxX with an index inside the grid names another cell; an index outside
// the grid is an index-out-of-range error, as is a map text too short.
//
// The search keeps its open set as a list scanned in full for the cell of
// least F (the last of equal ones wins), so the ways it finds are the ones
// the deployed scripts expect; the maps are small.

#include <cstdint>
#include <vector>

#include "core/collections.h"
#include "core/string.h"
#include "engine/vector_int.h"

namespace zoka {

class CAStar final : public Object {
    ZOKA_HOST_CLASS(CAStar)

public:
    CAStar(const String& map, std::int32_t maxX, std::int32_t maxY);

    // Empties `ways`, then fills it with the way from start to end
    // inclusive; false (and `ways` empty) when there is none.
    bool getWay(const engine::Vec2Int& start, const engine::Vec2Int& end);

    // The cells of `ways`, "(x, y)" each, nothing between them.
    Ref<String> toString() const override;

    // List<Vec2Int>: the last way found.
    const Ref<List> ways;

private:
    struct Point {
        std::int32_t x = 0, y = 0;
        std::int32_t fromStart = 0, toEnd = 0, f = 0;
        bool canTo = false, inOpen = false, inClosed = false;
        std::int32_t last = -1;  // the cell it is reached from
    };

    std::int32_t pointIndex(const engine::Vec2Int& pos) const;
    void reset();
    void refresh(std::int32_t cell, std::int32_t cost, std::int32_t from,
                 const engine::Vec2Int& end);
    std::int32_t findMinPointF() const;
    void expand(std::int32_t cell, const engine::Vec2Int& end);
    void passed(std::int32_t cell);

    std::int32_t maxX_, maxY_;
    std::vector<Point> points_;
    std::vector<std::int32_t> open_, closed_;
};

}  // namespace zoka
