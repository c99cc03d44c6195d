/*
 * Turns a text map into a flat vector of cells and searches it for a shortest way on request. The
 * constructor builds the cells once. A getWay call resets their search marks, opens the start
 * cell, then repeatedly takes the cell of least F and expands it until the end cell comes up or
 * nothing is open. Cells are passed around as indexes into `points_`, whose size stays fixed after
 * construction, and the finished way is read backwards through `last`.
 */
#include "assets/castar.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/binder.h"
#include "core/exception.h"

namespace zoka {

using engine::Vec2Int;

namespace {

// Stands for a cell not reached yet; as the largest int it makes the first cost offered to a cell
// win in refresh.
constexpr std::int32_t kNoWay = std::numeric_limits<std::int32_t>::max();

}  // namespace

CAStar::CAStar(const String& map, std::int32_t maxX, std::int32_t maxY)
    : ways(List::make(Vec2Int::staticType())), maxX_(maxX), maxY_(maxY) {
    // Negative sizes give no cells; a grid larger than the text is refused
    // before anything is allocated for it.
    const std::int64_t width = std::int64_t{maxX} + 1, height = std::int64_t{maxY} + 1;
    const std::int64_t count = width > 0 && height > 0 ? width * height : 0;
    const std::u16string_view text = map.view();
    if (count > static_cast<std::int64_t>(text.size())) throwError(ErrorKind::IndexOutOfRange);
    points_.resize(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        Point& p = points_[static_cast<std::size_t>(i)];
        p.x = static_cast<std::int32_t>(i % width);
        p.y = static_cast<std::int32_t>(i / width);
        p.fromStart = kNoWay;
        // Text rows run downwards while y runs upwards. With maxX 2 and maxY 1 the text has six
        // characters: cell (0, 0) reads character 3 and cell (0, 1) reads character 0.
        p.canTo = text[static_cast<std::size_t>(p.x + width * (maxY - p.y))] > u'0';
    }
}

std::int32_t CAStar::pointIndex(const Vec2Int& pos) const {
    // Worked out in 64 bits, so a far-off position cannot wrap round to an index that looks valid.
    const std::int64_t i = (std::int64_t{maxX_} + 1) * pos.y + pos.x;
    if (i < 0 || i >= static_cast<std::int64_t>(points_.size()))
        throwError(ErrorKind::IndexOutOfRange);
    return static_cast<std::int32_t>(i);
}

// `f` and `last` keep old values here, which is harmless because refresh writes both on a cell's
// first visit, before anything reads them.
void CAStar::reset() {
    open_.clear();
    closed_.clear();
    for (Point& p : points_) {
        p.fromStart = kNoWay;
        p.toEnd = 0;
        p.inOpen = p.inClosed = false;
    }
}

// Opens the cell if needed and records the way to it through `from` when `cost` is no worse than
// the known one. An equal cost also replaces `last`, so ties go to the later neighbour. Reached at
// cost 1 with the end two steps away, a cell gets F 3.
void CAStar::refresh(std::int32_t cell, std::int32_t cost, std::int32_t from, const Vec2Int& end) {
    Point& p = points_[static_cast<std::size_t>(cell)];
    if (!p.inOpen) {
        open_.push_back(cell);
        p.inOpen = true;
    }
    p.toEnd = std::abs(end.x - p.x) + std::abs(end.y - p.y);
    if (p.fromStart < cost) return;
    p.last = from;
    p.fromStart = cost;
    p.f = p.toEnd + cost;
}

// The open list must not be empty. For F values 4, 3, 3 the third cell is returned.
std::int32_t CAStar::findMinPointF() const {
    std::int32_t best = open_.front();
    for (const std::int32_t cell : open_)
        if (points_[static_cast<std::size_t>(cell)].f <= points_[static_cast<std::size_t>(best)].f)
            best = cell;
    return best;
}

void CAStar::expand(std::int32_t cell, const Vec2Int& end) {
    const Point& p = points_[static_cast<std::size_t>(cell)];
    const std::int32_t cost = p.fromStart + 1;
    const std::int32_t x = p.x, y = p.y;
    const std::int32_t around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& [nx, ny] : around) {
        // Checked by coordinate, since x = maxX + 1 would otherwise give the index of the first
        // cell in the next row.
        if (nx < 0 || nx > maxX_ || ny < 0 || ny > maxY_) continue;
        const std::int32_t n = (maxX_ + 1) * ny + nx;
        const Point& q = points_[static_cast<std::size_t>(n)];
        if (!q.inClosed && q.canTo) refresh(n, cost, cell, end);
    }
    // Closed only after its neighbours are done; `cell` must still be in `open_`, as passed erases
    // what the search finds there.
    passed(cell);
}

void CAStar::passed(std::int32_t cell) {
    closed_.push_back(cell);
    open_.erase(std::find(open_.begin(), open_.end(), cell));
    Point& p = points_[static_cast<std::size_t>(cell)];
    p.inOpen = false;
    p.inClosed = true;
}

bool CAStar::getWay(const Vec2Int& start, const Vec2Int& end) {
    ways->clear();
    if (points_.empty()) return false;
    const std::int32_t from = pointIndex(start), to = pointIndex(end);
    reset();
    // The start is opened without looking at `canTo`, so a way may begin on a blocked cell. With
    // itself as `from`, it ends the walk back. When start and end are the same cell, the way holds
    // that one cell.
    refresh(from, 0, from, end);
    while (!open_.empty()) {
        const std::int32_t cell = findMinPointF();
        if (cell != to) {
            expand(cell, end);
            continue;
        }
        // Back from the end to the start cell itself (it points to itself).
        std::vector<std::int32_t> way;
        for (std::int32_t c = to;; c = points_[static_cast<std::size_t>(c)].last) {
            way.push_back(c);
            if (c == from) break;
        }
        for (auto it = way.rbegin(); it != way.rend(); ++it) {
            const Point& p = points_[static_cast<std::size_t>(*it)];
            ways->add(make<Vec2Int>(p.x, p.y));
        }
        return true;
    }
    return false;
}

Ref<String> CAStar::toString() const {
    std::u16string text;
    for (const Var& v : ways->copyItems())
        if (const auto* cell = dynamic_cast<const Vec2Int*>(v.object()))
            text += cell->toString()->view();
    return String::make(std::move(text));
}

const HostType& CAStar::staticType() {
    static const HostType type = describe<CAStar>(u"", u"CAStar", [](TypeBuilder<CAStar>& b) {
        b.ctor([](const String& map, std::int32_t maxX, std::int32_t maxY) {
             return make<CAStar>(map, maxX, maxY);
         }).args(u"strMap", u"maxX", u"maxY");
        b.property(u"ways", [](const CAStar& a) {
             return a.ways;
         }).returns(List::typeOf(engine::Vec2Int::staticType()));
        b.method(u"GetWay", &CAStar::getWay).args(u"startPos", u"endPos");
        b.method(u"ToString", [](const CAStar& a) { return a.toString(); });
    });
    return type;
}

}  // namespace zoka

ZOKA_DESCRIBE_AT_START(zoka::CAStar::staticType())
