#pragma once
// Call sites' shortcuts into host members. A method whose binding block
// gives it a shortcut (MethodInfo::shortcut, the bound function called
// without the general path's checks) is called through it, skipping the
// lookups, conversions and argument lists of the general path, when the site
// meets what it resolved the member for: the same environment, the object's
// record with the same handle, the object of the same exact host type, and
// each argument non-null and of its parameter's exact type, so that every
// check of the general path passes and no conversion changes anything. On
// any other call the site changes nothing and the node takes the general
// path, with its errors.

#include <memory>
#include <span>

#include "script/runtime/detail/node_support.h"

namespace zoka {

class RegHelper_TypeFunction;

// Whether an argument passes to a parameter of type `param` as it is: non-null
// and of exactly that type.
// (Var::runtimeType read inline.)
inline bool passesAsItIs(const HostType& param, const Var& arg) noexcept {
    switch (arg.kind()) {
        case Kind::None:
            return false;
        case Kind::Object:
            return &arg.object()->hostType() == &param;
        case Kind::Enum:
            return &arg.enumType() == &param;
        default:
            return types::scalar(arg.kind()) == &param;
    }
}

// a.f(...) on a host object through a call site's filled cache (which already
// matched the environment, the surface and every record's handle): the result
// record when the cached method has a shortcut, was resolved without
// conversions for the object's own type, and takes the arguments as they
// are; else none.
ValueRef callThroughShortcut(const MethodCache& cache, const Value& object, Params args);
inline ValueRef callByShortcut(const MethodCache& cache, const Value& object, Params args) {
    if (!cache.info->shortcut || cache.slow) return nullptr;
    return callThroughShortcut(cache, object, args);
}
// The same for an object and arguments given by their values, whose handles
// the cache matched, for a cache whose method has a shortcut and is not slow.
ValueRef callThroughShortcut(const MethodCache& cache, const Var& object,
                             std::span<const Var* const> args);

// An indexer or property site's member: what it resolved for one
// environment, record handle and object type, with its shortcut if it has
// one. What a site learns is published whole, so threads making a site's
// first calls at once each read one whole member; a site keeps the few it
// learnt, and after that answers what it holds and leaves the rest to the
// general path.
class HostShortcut {
public:
    // Whether the shortcut answered for the object `object` held under
    // `handle` and `args` (in the member's parameter order), with the
    // member's result in `result`.
    bool answer(const ZLS_Content& content, const ZLType* handle, const Var& object,
                std::span<const Var* const> args, Var& result) const {
        const Learnt* l = learnt_.place();
        return l && l->answer(content, handle, object, args, result);
    }
    // Whether the site keeps a member with a shortcut, so that reading the
    // arguments for answer() may pay.
    bool armed() const noexcept {
        const Learnt* l = learnt_.place();
        return l && l->fast.shortcut;
    }
    class Armed;
    // The member the site keeps, read once, for a read or write whose
    // children are read in place only when it has a shortcut.
    inline Armed arm() const noexcept;

    // The record of a read's answer, or none.
    ValueRef read(const ZLS_Content& content, const ZLType* handle, const Var& object,
                  std::span<const Var* const> args) const {
        const ZLType* type = nullptr;
        Var result;
        if (!read(content, handle, object, args, type, result)) return nullptr;
        return Value::make(type, std::move(result));
    }
    // A read's answer as the handle and value its record would hold.
    bool read(const ZLS_Content& content, const ZLType* handle, const Var& object,
              std::span<const Var* const> args, const ZLType*& type, Var& result) const {
        const Learnt* l = learnt_.place();
        if (!l || !l->answer(content, handle, object, args, result)) return false;
        type = l->fast.result;
        return true;
    }

    // After a general indexer read, write or property read through
    // `surface` for `object`: keeps the member it went through, unless the
    // site already keeps one for this object's kind. A surface of another
    // type than the object's own, or a member without a shortcut, keeps none.
    void learnIndexGet(const ZLS_Content& content, const Value& object, IZLS_TypeFunction& surface);
    void learnIndexSet(const ZLS_Content& content, const Value& object, IZLS_TypeFunction& surface);
    void learnPropertyGet(const ZLS_Content& content, const Value& object,
                          IZLS_TypeFunction& surface, std::u16string_view name);

private:
    // One kind of object and its member (no shortcut for a member without
    // one); never changed once published. Indexer and property sites give
    // at most a key and a value, and the member's parameters are kept
    // inline.
    struct Learnt {
        HostFast fast;
        const MethodInfo* member = nullptr;

        bool answer(const ZLS_Content& content, const ZLType* objectHandle, const Var& object,
                    std::span<const Var* const> args, Var& out) const {
            if (!fast.shortcut || !fast.receives(content, objectHandle, object) ||
                args.size() != fast.params.arity)
                return false;
            for (std::size_t i = 0; i < args.size(); ++i)
                if (!fast.params.passes(i, *args[i])) return false;
            return fast.shortcut(object, args, out);
        }
    };

    // A member for the object's kind, with the host surface of the object's
    // own type (none for a surface of another type); none when the site
    // keeps what it resolved for this kind already.
    std::unique_ptr<Learnt> relearnFor(const ZLS_Content& content, const Value& object,
                                       IZLS_TypeFunction& surface, RegHelper_TypeFunction*& host);
    // Publishes `fresh`, keeping `member` (none for no shortcut) in it.
    void keep(std::unique_ptr<Learnt> fresh, const MethodInfo* member, const ZLType* result);

    KeptPlaces<Learnt> learnt_;
};

// A site's member with a shortcut, read once: what HostShortcut's read and
// answer do, for a read by one key and a write of one key and value.
class HostShortcut::Armed {
public:
    explicit operator bool() const noexcept { return fast_ != nullptr; }
    bool read(const ZLS_Content& content, const ZLType* handle, const Var& object, const Var& key,
              const ZLType*& type, Var& out) const {
        const Var* args[] = {&key};
        return fast_->params.arity == 1 && fast_->receives(content, handle, object) &&
               fast_->params.passes(0, key) &&
               fast_->answer(object, std::span<const Var* const>(args), type, out);
    }
    // read through the member's integer form, for a key it takes: the
    // result's handle, value and width.
    bool readInteger(const ZLS_Content& content, const ZLType* handle, const Var& object,
                     const Var& key, const ZLType*& type, std::int64_t& value, bool& wide) const {
        if (!fast_->integer || fast_->params.arity != 1 ||
            !fast_->receives(content, handle, object) || !fast_->takesInteger(0, key))
            return false;
        const std::int64_t args[] = {key.asSigned()};
        if (!fast_->integer(*object.object(), args, value, wide)) return false;
        type = fast_->result;
        return true;
    }
    // The member itself, for a caller that reads one key (`arity` 1) or
    // writes one key and value (2) through its integer form in `content`'s
    // environment, checking the rest of readInteger's or writeInteger's
    // guards each time; none for a member without one.
    const HostFast* integerMember(const ZLS_Content& content, std::size_t arity) const noexcept {
        return fast_ && fast_->integer && fast_->params.arity == arity &&
                       fast_->env == &content.environment()
                   ? fast_
                   : nullptr;
    }
    // write through the member's integer form, of an integer value (and
    // whether it is a long) to a key it takes.
    bool writeInteger(const ZLS_Content& content, const ZLType* handle, const Var& object,
                      const Var& key, std::int64_t value, bool wide) const {
        if (!fast_->integer || fast_->params.arity != 2 ||
            !fast_->receives(content, handle, object) || !fast_->takesInteger(0, key) ||
            fast_->params.scalars[1] != (wide ? Kind::Int64 : Kind::Int32))
            return false;
        const std::int64_t args[] = {key.asSigned(), value};
        std::int64_t none = 0;
        bool noneWide = false;
        return fast_->integer(*object.object(), args, none, noneWide);
    }
    bool write(const ZLS_Content& content, const ZLType* handle, const Var& object, const Var& key,
               const Var& value) const {
        const Var* args[] = {&key, &value};
        Var none;
        return fast_->params.arity == 2 && fast_->receives(content, handle, object) &&
               fast_->params.passes(0, key) && fast_->params.passes(1, value) &&
               fast_->shortcut(object, std::span<const Var* const>(args), none);
    }

private:
    friend class HostShortcut;
    explicit Armed(const HostFast* fast) noexcept : fast_(fast) {}
    const HostFast* fast_;
};

HostShortcut::Armed HostShortcut::arm() const noexcept {
    const Learnt* l = learnt_.place();
    return Armed(l && l->fast.shortcut ? &l->fast : nullptr);
}

}  // namespace zoka
