#include "core/object_cycles.h"

#include <mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zoka {
namespace {

struct Buffer {
    std::mutex mutex;
    std::unordered_set<const Object*> objects;
    std::atomic<std::size_t> size{0};
    // Odd while a collection owns the objects it took; a thread dropping a
    // candidate to zero frees it itself only when no collection began since
    // its drop started.
    std::atomic<std::uint64_t> epoch{0};
};

// Made once and never destroyed: objects are dropped while the process exits.
Buffer& buffer() {
    static Buffer* b = new Buffer;
    return *b;
}

// Set while this thread scans: the scan's own reference copies (visitRefs
// hands out temporaries) make no candidates.
thread_local bool tScanning = false;

// The references one object reports.
class Children final : public RefVisitor {
public:
    std::vector<const Object*> found;
    void visit(const Ref<Object>& ref) override {
        if (ref) found.push_back(ref.get());
    }
};

}  // namespace

// ---- The drop paths ----------------------------------------------------------------

void Object::releaseTracked() const noexcept {
    std::uint32_t word = refs_.load(std::memory_order_relaxed);
    for (;;) {
        if (word & kCycleFlags) return releaseFlagged();
        if ((word & kCountMask) == 1 || tScanning) {
            const std::uint32_t old = refs_.fetch_sub(1, std::memory_order_acq_rel);
            if (old == 1)
                delete this;
            else if ((old & kCountMask) == 1)
                releaseLast(old, kNoEpoch);
            return;
        }
        // The flag comes with the drop, while this owner still keeps it alive.
        if (refs_.compare_exchange_weak(word, (word - 1) | kCandidate | kShared,
                                        std::memory_order_acq_rel, std::memory_order_relaxed))
            break;
    }
    CycleCollector::add(this);
}

// A candidate's flag is tested in the step that drops: a collection that
// settles the object between a test and a later decrement would take the
// flag away, and a drop that trusted the stale flag would leave a cycle
// outside the buffer for good. kCollecting is never taken away.
void Object::releaseFlagged() const noexcept {
    std::uint32_t word = refs_.load(std::memory_order_relaxed);
    // A drop that leaves owners frees nothing, so it needs no epoch.
    while ((word & kCycleFlags) == kCandidate && (word & kCountMask) > 1)
        if (refs_.compare_exchange_weak(word, word - 1, std::memory_order_acq_rel,
                                        std::memory_order_relaxed))
            return;
    const std::uint64_t epoch = CycleCollector::epoch();
    word = refs_.load(std::memory_order_relaxed);
    if (word & kCollecting) {
        word = refs_.fetch_sub(1, std::memory_order_acq_rel);
    } else {
        do {
            if (!(word & kCandidate)) return release();
        } while (!refs_.compare_exchange_weak(word, word - 1, std::memory_order_acq_rel,
                                              std::memory_order_relaxed));
    }
    if ((word & kCountMask) == 1) releaseLast(word, epoch);
}

// The count reached zero with flags in `old`.
void Object::releaseLast(std::uint32_t old, std::uint64_t epoch) const noexcept {
    if ((old & kCollecting) || !(old & kCandidate) || CycleCollector::forget(this, epoch))
        delete this;
}

void CycleCollector::add(const Object* o) noexcept {
    Buffer& b = buffer();
    const std::lock_guard lock(b.mutex);
    b.objects.insert(o);
    b.size.store(b.objects.size(), std::memory_order_relaxed);
}

void CycleCollector::suspect(const Object& o) noexcept {
    std::uint32_t word = o.refs_.load(std::memory_order_relaxed);
    do {
        if (word & Object::kCycleFlags) return;
    } while (!o.refs_.compare_exchange_weak(word, word | Object::kCandidate | Object::kShared,
                                            std::memory_order_acq_rel, std::memory_order_relaxed));
    add(&o);
}

std::uint64_t CycleCollector::epoch() noexcept {
    return buffer().epoch.load(std::memory_order_acquire);
}

bool CycleCollector::forget(const Object* o, std::uint64_t epoch) noexcept {
    Buffer& b = buffer();
    const std::lock_guard lock(b.mutex);
    if (epoch % 2 != 0 || b.epoch.load(std::memory_order_relaxed) != epoch) return false;
    const bool found = b.objects.erase(o) == 1;
    b.size.store(b.objects.size(), std::memory_order_relaxed);
    return found;
}

std::size_t CycleCollector::candidates() noexcept {
    return buffer().size.load(std::memory_order_relaxed);
}

// ---- Trial deletion ----------------------------------------------------------------

// The objects reached from the candidates, each with the count it had when
// first reached less the references found inside the graph.
class CycleCollector::Graph {
public:
    struct Node {
        const Object* object;
        std::uint32_t count;
        std::int64_t outside;
        std::uint32_t edgeBegin = 0;
        std::uint32_t edgeEnd = 0;
        bool candidate = false;
        bool live = false;
    };

    void addCandidate(const Object* o) { nodes_[reach(o)].candidate = true; }

    // Every edge found lowers its target's outside count once.
    void walk() {
        Children children;
        while (!pending_.empty()) {
            const std::uint32_t i = pending_.back();
            pending_.pop_back();
            children.found.clear();
            nodes_[i].object->visitRefs(children);
            const auto begin = static_cast<std::uint32_t>(edges_.size());
            for (const Object* c : children.found) {
                const std::uint32_t j = reach(c);
                edges_.push_back(j);
                --nodes_[j].outside;
            }
            nodes_[i].edgeBegin = begin;
            nodes_[i].edgeEnd = static_cast<std::uint32_t>(edges_.size());
        }
    }

    // Live: held from outside the graph, reached from what is, or with a
    // count that moved since it was taken (or a candidate flag another drop
    // set since).
    void markLive() {
        for (std::uint32_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].outside > 0) spread(i);
        for (std::uint32_t i = 0; i < nodes_.size(); ++i) {
            const Node& n = nodes_[i];
            if (n.live) continue;
            const std::uint32_t word = n.object->refs_.load(std::memory_order_acquire);
            if ((word & Object::kCountMask) != n.count ||
                ((word & Object::kCandidate) && !n.candidate))
                spread(i);
        }
    }

    const std::vector<Node>& nodes() const { return nodes_; }

private:
    std::uint32_t reach(const Object* o) {
        const auto [it, added] = index_.try_emplace(o, static_cast<std::uint32_t>(nodes_.size()));
        if (added) {
            const std::uint32_t count =
                o->refs_.load(std::memory_order_acquire) & Object::kCountMask;
            nodes_.push_back({o, count, count});
            pending_.push_back(it->second);
        }
        return it->second;
    }

    void spread(std::uint32_t from) {
        nodes_[from].live = true;
        std::vector<std::uint32_t> stack{from};
        while (!stack.empty()) {
            const Node& n = nodes_[stack.back()];
            stack.pop_back();
            for (std::uint32_t e = n.edgeBegin; e < n.edgeEnd; ++e) {
                Node& c = nodes_[edges_[e]];
                if (c.live) continue;
                c.live = true;
                stack.push_back(edges_[e]);
            }
        }
    }

    std::vector<Node> nodes_;
    std::unordered_map<const Object*, std::uint32_t> index_;
    std::vector<std::uint32_t> edges_;
    std::vector<std::uint32_t> pending_;
};

CycleCollection CycleCollector::collect() {
    Buffer& b = buffer();
    std::vector<const Object*> taken;
    {
        const std::lock_guard lock(b.mutex);
        taken.assign(b.objects.begin(), b.objects.end());
        b.objects.clear();
        b.size.store(0, std::memory_order_relaxed);
        b.epoch.fetch_add(1, std::memory_order_acq_rel);
    }
    CycleCollection result;
    result.candidates = taken.size();

    // Counts are read only between visits, when the scan's copies are gone.
    tScanning = true;
    Graph graph;
    std::vector<const Object*> dropped;
    for (const Object* o : taken) {
        if ((o->refs_.load(std::memory_order_acquire) & Object::kCountMask) == 0)
            dropped.push_back(o);
        else
            graph.addCandidate(o);
    }
    graph.walk();
    graph.markLive();
    tScanning = false;
    result.scanned = graph.nodes().size();

    // Live candidates leave the buffer, but those dropped since their count
    // was taken stay in it (the drop may have left a cycle); those dropped
    // to zero meanwhile are freed.
    std::vector<const Object*> kept;
    auto settle = [&](const Object* o, std::uint32_t count) {
        std::uint32_t word = o->refs_.load(std::memory_order_acquire);
        for (;;) {
            if ((word & Object::kCountMask) == 0) return delete o;
            if ((word & Object::kCountMask) != count) return kept.push_back(o);
            if (o->refs_.compare_exchange_weak(word, word & ~Object::kCandidate,
                                               std::memory_order_acq_rel))
                return;
        }
    };
    for (const Graph::Node& n : graph.nodes())
        if (n.candidate && n.live) settle(n.object, n.count);
    for (const Object* o : dropped) settle(o, 0);
    {
        const std::lock_guard lock(b.mutex);
        b.objects.insert(kept.begin(), kept.end());
        b.size.store(b.objects.size(), std::memory_order_relaxed);
        b.epoch.fetch_add(1, std::memory_order_acq_rel);
    }

    // Garbage: held once more by the collector, every object drops what it
    // holds while all are alive, and each dies by its last drop, the
    // collector's own. Nothing outside reaches garbage, so this thread alone
    // counts it down; kCollecting keeps those drops out of the buffer.
    std::vector<Object*> garbage;
    for (const Graph::Node& n : graph.nodes())
        if (!n.live) garbage.push_back(const_cast<Object*>(n.object));
    for (Object* o : garbage) {
        std::uint32_t word = o->refs_.load(std::memory_order_relaxed);
        while (!o->refs_.compare_exchange_weak(
            word, ((word + 1) | Object::kCollecting) & ~Object::kCandidate,
            std::memory_order_acq_rel, std::memory_order_relaxed)) {
        }
    }
    for (Object* o : garbage) o->clearRefs();
    for (Object* o : garbage) o->release();
    result.freed = garbage.size();
    return result;
}

}  // namespace zoka
