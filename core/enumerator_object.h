#pragma once
// IEnumerator and IEnumerable as scripts see them: GetEnumerator() of a
// collection gives an EnumeratorObject over the one iteration protocol of
// core/enumeration.h, with MoveNext, Current and Reset.

#include <memory>

#include "core/enumeration.h"
#include "core/host_type.h"

namespace zoka {

class EnumeratorObject final : public Object {
    ZOKA_HOST_CLASS(EnumeratorObject)

public:
    // An enumerator over `collection`, which must be enumerable.
    explicit EnumeratorObject(Var collection);

    // The interfaces System.Collections.IEnumerator and IEnumerable.
    static const HostType& enumeratorInterface();
    static const HostType& enumerableInterface();
    // GetEnumerator() of any enumerable value.
    static Ref<EnumeratorObject> of(const Var& collection);

    bool moveNext();
    // Before the first MoveNext and after the last one this is an
    // invalid-operation error, as on the platform.
    const Var& current() const;
    void reset();

    void visitRefs(RefVisitor& v) const override;
    void clearRefs() override;

private:
    enum class State { Before, On, After };

    Var collection_;
    std::unique_ptr<Enumerator> enumerator_;
    Var current_;
    State state_ = State::Before;
};

}  // namespace zoka
