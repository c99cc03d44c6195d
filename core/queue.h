#pragma once
// System.Collections.Generic.Queue<T>: first in, first out; enumerates from
// the oldest element.

#include <cstdint>
#include <deque>

#include "core/enumeration.h"
#include "core/host_type.h"

namespace zoka {

class Queue final : public Object, public Enumerable {
public:
    explicit Queue(const HostType& type) : type_(&type) {}

    const HostType& hostType() const override { return *type_; }
    static const HostType& definition();
    static const HostType& staticType() { return definition(); }
    static const HostType& typeOf(const HostType& element);

    std::size_t size() const noexcept { return items_.size(); }
    void enqueue(Var v);
    // InvalidOperationException "Queue empty." when there is nothing.
    Var dequeue();
    const Var& peek() const;
    bool contains(const Var& v) const;
    void clear();
    const std::deque<Var>& items() const noexcept { return items_; }

    std::unique_ptr<Enumerator> enumerate() const override;
    void visitRefs(RefVisitor& v) const override;
    void clearRefs() override;

private:
    const HostType* type_;
    std::deque<Var> items_;
    std::uint32_t version_ = 0;
};

}  // namespace zoka
