#pragma once
// What the call, creation, indexer and member nodes share: argument lists
// that allocate nothing for the usual few arguments, the object read with
// its "call on a null object" error, and the caches a node keeps of what it
// resolved, each checked against the environment and type handle it was
// resolved for.

#include <memory>
#include <new>
#include <span>
#include <vector>

#include "script/runtime/expression.h"
#include "script/runtime/lookup_hint.h"
#include "script/runtime/stype.h"

namespace zoka {

class Delegate;

// A list that keeps up to N entries inline and moves to the heap beyond.
// Call sites make one per evaluation, so the inline part is left unmade
// until an entry is pushed.
template <class T, std::size_t N = 4>
class InlineList {
public:
    InlineList() noexcept {}
    InlineList(const InlineList&) = delete;
    InlineList& operator=(const InlineList&) = delete;
    ~InlineList() {
        std::destroy_n(data_, size_);
        if (data_ != inline_) std::allocator<T>().deallocate(data_, capacity_);
    }

    void push(T item) {
        if (size_ == capacity_) grow();
        new (data_ + size_) T(std::move(item));
        ++size_;
    }
    std::span<const T> view() const noexcept { return {data_, size_}; }
    // The entries themselves, for a callee they are handed over to.
    std::span<T> items() noexcept { return {data_, size_}; }
    std::size_t size() const noexcept { return size_; }

private:
    void grow() {
        const std::size_t capacity = 2 * capacity_;
        T* moved = std::allocator<T>().allocate(capacity);
        std::uninitialized_move_n(data_, size_, moved);
        std::destroy_n(data_, size_);
        if (data_ != inline_) std::allocator<T>().deallocate(data_, capacity_);
        data_ = moved;
        capacity_ = capacity;
    }

    union {
        T inline_[N];
    };
    T* data_ = inline_;
    std::size_t size_ = 0;
    std::size_t capacity_ = N;
};

using ArgList = InlineList<ValueRef>;

// Evaluates the children of `node` from `first` on into `args`, skipping
// empty slots. An argument that yields no record is an error: no callee can
// read a missing record.
void evaluateArguments(const ZLS_Expression& node, std::size_t first, ZLS_Content& content,
                       ArgList& args);

// Whether every child of `node` from `first` on is there (no empty slot):
// a site links its function only then, since its arguments are then its
// children from `first` on.
bool noEmptySlot(const ZLS_Expression& node, std::size_t first);

// Evaluates child 0 of `node`, the object of a member or indexer access;
// no record fails with "调用空对象的方法:" + the child's text + ":" + the
// node's text.
ValueRef evaluateObject(const ZLS_Expression& node, ZLS_Content& content);

// Invokes a host delegate with the records' values; the result record has
// the handle of the returned object's run-time type, none for none.
ValueRef invokeHostDelegate(const Delegate& d, Params args);

// The callable surface of a type; no type, or a type without a surface,
// fails as a null object.
IZLS_TypeFunction& surfaceOf(IZLS_Type* type);

// The keyword of a node's type, for its text ("" for none).
std::u16string keywordOf(const TypeRef& type);

// A member that the surface of `type` does not have.
[[noreturn]] void throwNoMember(const ZLType* type, Ident name);

// The script type of the handle a node last met, found through the
// environment; a different environment or handle looks it up again. What it
// found is published whole, so threads sharing a node read it whole.
class TypeCache {
public:
    IZLS_Type& get(ZLS_Content& content, const ZLType* handle) {
        const Found* f = found_.place();
        if (f && &content.environment() == f->env && handle == f->handle) return *f->type;
        return resolve(content, handle);
    }

private:
    struct Found {
        const IZLS_Environment* env;
        const ZLType* handle;
        TypeRef type;  // held, so a re-registration cannot leave it dangling
    };
    IZLS_Type& resolve(ZLS_Content& content, const ZLType* handle);

    KeptPlaces<Found> found_;
};

// The surface a member node works on for an object record: the instance's
// own class for a typed record holding a script instance, so that a value
// held under an interface or base class reaches its real class; else the
// surface of the record's type.
IZLS_TypeFunction& receiverSurface(ZLS_Content& content, const Value& object, TypeCache& cache);

// A bound member's parameters kept inline for a shortcut's checks: each
// one's type and the scalar kind it is (None for no scalar type).
struct InlineParams {
    static constexpr std::size_t kMost = 2;
    std::size_t arity = 0;
    const HostType* types[kMost] = {};
    Kind scalars[kMost] = {};
    bool takesAny[kMost] = {};  // an object parameter that takes any non-null argument

    // Keeps `m`'s parameters, with `anyToObject` for an invoker that passes
    // any non-null argument to an object parameter as it is; false for a
    // member with more than kMost.
    bool keep(const MethodInfo& m, bool anyToObject) noexcept;
    // Whether every parameter is an int or a long.
    bool integers() const noexcept {
        for (std::size_t i = 0; i < arity; ++i)
            if (scalars[i] != Kind::Int32 && scalars[i] != Kind::Int64) return false;
        return true;
    }
    // Whether `arg` passes to parameter `i` as it is: non-null and of exactly
    // its type (passesAsItIs without the descriptor table). A scalar of the
    // parameter's own kind, the usual argument, is told by one comparison.
    [[gnu::always_inline]] bool passes(std::size_t i, const Var& arg) const noexcept {
        const Kind k = arg.kind();
        if (k == scalars[i]) return k != Kind::None;
        switch (k) {
            case Kind::None:
                return false;
            case Kind::Object:
                return takesAny[i] || &arg.object()->hostType() == types[i];
            case Kind::Enum:
                return takesAny[i] || &arg.enumType() == types[i];
            default:
                return takesAny[i];
        }
    }
};

// What a host member site learnt to answer through its member's shortcut
// (MethodInfo::shortcut): for an object of exactly `type` held under
// `handle` in `env` (which fixes the surface the member came from, a script
// instance never being of a host type) and arguments that pass to the
// member's parameters as they are, every check of the general path passes
// and changes nothing, so the shortcut answers as it would. Each evaluation
// tests these words and calls the shortcut; anything else takes the general
// path, which may learn again.
struct HostFast {
    const IZLS_Environment* env = nullptr;
    const ZLType* handle = nullptr;
    const HostType* type = nullptr;
    Shortcut shortcut = nullptr;
    const ZLType* result = nullptr;  // the result record's handle
    InlineParams params;
    // The argument handles a call site's method was chosen by; an indexer or
    // property has one member and tests none.
    bool byHandles = false;
    const ZLType* argHandles[InlineParams::kMost] = {};
    // The member's integer form (MethodInfo::integerShortcut), for a member
    // whose parameters are all ints or longs; none otherwise. It answers a
    // call that the shortcut would, with arguments taken by takesInteger.
    IntegerShortcut integer = nullptr;

    // Sets `integer` from `m`, whose parameters `params` keeps.
    void keepInteger(const MethodInfo& m) noexcept {
        integer = params.integers() ? m.integerShortcut : nullptr;
    }

    // Whether `object`, held under `objectHandle`, is of the kind learnt.
    [[gnu::always_inline]] bool receives(const ZLS_Content& content, const ZLType* objectHandle,
                                         const Var& object) const noexcept {
        if (objectHandle != handle || &content.environment() != env) return false;
        const Object* o = object.object();
        return o && &o->hostType() == type;
    }
    // Whether argument `i`, held under `argHandle`, passes as it is.
    [[gnu::always_inline]] bool takes(std::size_t i, const ZLType* argHandle,
                                      const Var& arg) const noexcept {
        return (!byHandles || argHandle == argHandles[i]) && params.passes(i, arg);
    }
    // Whether argument `i` goes to the integer form as it is: an int or a
    // long of its parameter's own kind.
    [[gnu::always_inline]] bool takesInteger(std::size_t i, const Var& arg) const noexcept {
        return arg.kind() == params.scalars[i];
    }
    // The shortcut's answer for a received object and taken arguments: the
    // result's handle in `resultType` and its value in `out`; false where it
    // declines (nothing has changed then).
    bool answer(const Var& object, std::span<const Var* const> args, const ZLType*& resultType,
                Var& out) const {
        if (!shortcut(object, args, out)) return false;
        resultType = result;
        return true;
    }
};

// A call site's cache of a resolved host method, kept with what it was
// resolved for: the environment, the surface, the receiver's handle and the
// argument handles. A script class marks it failed, so its sites resolve by
// name every time; an empty cache (a failed resolution) resolves again.
// Threads share a site: a resolution fills a cache of its own, published
// whole when the call it was made for ends and never changed after.
class CallSite {
    struct Resolved {
        const IZLS_Environment* env;
        const IZLS_TypeFunction* surface;
        const ZLType* receiver;
        std::vector<const ZLType*> argTypes;
        // Surfaces take caches by reference; they only read one filled for
        // them (its function guess is atomic).
        mutable MethodCache cache;
        // Set when it is published, for a method whose shortcut takes the
        // arguments in place (no shortcut otherwise).
        HostFast fast;
    };

public:
    // The filled cache when it was resolved for exactly these, else none.
    // A surface only reads a cache filled for it.
    MethodCache* hit(const ZLS_Content& content, const IZLS_TypeFunction& surface,
                     const ZLType* receiver, Params args) const;

    // The shortcut of the resolution published last, none before the first
    // resolution, for a failed one or a method without a usable shortcut.
    const HostFast* shortcut() const noexcept {
        const Resolved* r = resolved_.place();
        return r && r->fast.shortcut ? &r->fast : nullptr;
    }

    // A new resolution for these: an empty cache, published when it goes,
    // unless it was left empty.
    class Fresh {
    public:
        Fresh(CallSite& site, const ZLS_Content& content, const IZLS_TypeFunction& surface,
              const ZLType* receiver, Params args);
        ~Fresh();
        Fresh(const Fresh&) = delete;
        Fresh& operator=(const Fresh&) = delete;

        MethodCache* cache() noexcept;

    private:
        CallSite& site_;
        std::unique_ptr<Resolved> resolved_;
    };

    // The cache published last, none before the first resolution.
    const MethodCache* cache() const noexcept {
        const Resolved* r = resolved_.place();
        return r ? &r->cache : nullptr;
    }

private:
    // Whether `r` was resolved for exactly these.
    template <class Handles>
    static bool madeFor(const Resolved& r, const ZLS_Content& content,
                        const IZLS_TypeFunction& surface, const ZLType* receiver, Handles args);

    KeptPlaces<Resolved> resolved_;
};

}  // namespace zoka
