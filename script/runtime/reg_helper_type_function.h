#pragma once
// RegHelper_TypeFunction: the callable surface of a host type. It resolves
// by name, at run time, what a script writes after a host value or a host
// type's keyword: constructors; static and instance methods with overloads,
// optional parameters and generic methods (Name<K1,K2>); static methods of
// base types and methods of interfaces; fields, properties and events;
// indexers. Script values reach parameter and member types through the
// ConvertTo of the value's own type.
//
// Lookups are slow next to an evaluation step, so each level keeps what it
// found: a call site keeps its method in its MethodCache, and a surface keeps
// its overload lists, its concrete generic methods, its member lookups and
// its indexer methods. Host types never change, so nothing is invalidated; a
// MethodCache used on another type's surface resolves again.
//
// RegHelper_Function offers one host delegate to scripts as a global
// function.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/delegate.h"
#include "script/runtime/interfaces.h"

namespace zoka {

class RegHelper_TypeFunction : public IZLS_TypeFunction {
public:
    // What a member name means for reads or for writes, settled on first use.
    struct MemberValueCache {
        static constexpr std::int32_t kField = 1;
        static constexpr std::int32_t kProperty = 2;
        static constexpr std::int32_t kEvent = 3;
        static constexpr std::int32_t kNone = -1;

        std::int32_t type = kNone;
        const FieldInfo* finfo = nullptr;
        const MethodInfo* minfo = nullptr;  // the accessor
        const EventInfo* einfo = nullptr;   // reads only
    };

    explicit RegHelper_TypeFunction(const HostType& type);
    RegHelper_TypeFunction(const RegHelper_TypeFunction&) = delete;
    RegHelper_TypeFunction& operator=(const RegHelper_TypeFunction&) = delete;
    virtual ~RegHelper_TypeFunction();

    const HostType& type() const noexcept { return *type_; }

    ValueRef New(ZLS_Content& environment, Params params) override;
    ValueRef StaticCall(ZLS_Content& environment, std::u16string_view function, Params params,
                        MethodCache* cache) override;
    ValueRef StaticCallCache(ZLS_Content& environment, Params params, MethodCache& cache) override;
    ValueRef StaticValueGet(ZLS_Content& environment, std::u16string_view valuename) override;
    bool StaticValueSet(ZLS_Content& environment, std::u16string_view valuename,
                        const Var& value) override;
    bool hasMemberCall(std::u16string_view func) override;
    ValueRef MemberCall(ZLS_Content& environment, const Var& object_this, std::u16string_view func,
                        Params params, MethodCache* cache) override;
    ValueRef MemberValueGet(ZLS_Content& environment, const Var& object_this,
                            std::u16string_view valuename) override;
    ValueRef MemberCallCache(ZLS_Content& environment, const Var& object_this, Params params,
                             MethodCache& cache) override;
    bool MemberValueSet(ZLS_Content& environment, const Var& object_this,
                        std::u16string_view valuename, const Var& value) override;
    ValueRef IndexGet(ZLS_Content& environment, const Var& object_this, const Var& key) override;
    void IndexSet(ZLS_Content& environment, const Var& object_this, const Var& key,
                  const Var& value) override;

    // What indexer reads and writes and a property read go through, settled
    // as they settle it, for call sites that keep it (host_shortcut.h): the
    // read method and the handle of its result records; the write method,
    // with `keyFirst` false for the array form (value, index); the getter of
    // property `name`, none when the name is a field, an event or nothing.
    const MethodInfo& indexGetter(const ZLType*& result);
    const MethodInfo& indexSetter(bool& keyFirst);
    const MethodInfo* propertyGetter(std::u16string_view name, const ZLType*& result);

    // The generic lookup for a call written Name<K1,..,Kn>: the concrete
    // generic method of this type for the type keywords and the argument
    // records, or none.
    const MethodInfo* FindTMethod(ZLS_Content& content, std::u16string_view func, Params params);
    // The slow search over the overloads of `funcname` (the static ones when
    // `bStatic`): the first whose parameters take the arguments after
    // conversion, with defaults for the missing ones; `params` then holds the
    // converted values and the appended defaults. `types` are the argument
    // types, none for a null argument.
    const MethodInfo* GetMethodSlow(ZLS_Content& content, bool bStatic,
                                    std::u16string_view funcname,
                                    std::span<const HostType* const> types,
                                    std::vector<Var>& params);

private:
    struct CallArgs;
    struct Resolution;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view s) const noexcept {
            return std::hash<std::u16string_view>{}(s);
        }
    };
    template <class V>
    using ByName = std::unordered_map<std::u16string, V, Hash, std::equal_to<>>;

    Resolution resolveStatic(ZLS_Content& content, std::u16string_view function, CallArgs& args,
                             MethodCache* cache);
    Resolution resolveInBase(ZLS_Content& content, const HostType& base,
                             std::u16string_view function, CallArgs& args, MethodCache* cache);
    Resolution resolveMember(ZLS_Content& content, std::u16string_view function, CallArgs& args);
    const MethodInfo* findOnInterfaces(std::u16string_view function, const CallArgs& args) const;
    [[noreturn]] void throwMissing(std::u16string_view function, bool bStatic,
                                   const CallArgs& args) const;
    // The call of the cached method, with the arguments converted as its
    // resolution converted them; none where one no longer converts so, and
    // the caller resolves afresh.
    ValueRef callThroughCache(ZLS_Content& content, const Var& target, Params params,
                              const MethodCache& cache);
    const MemberValueCache& readLookup(std::u16string_view name);
    const MemberValueCache& writeLookup(std::u16string_view name);
    void settleIndexGet();
    void settleIndexSet();

    const HostType* type_;
    // Concrete generic methods by their key text (the text itself, so that
    // two keys never share an entry).
    ByName<const MethodInfo*> cacheT;
    // Overloads by name, statics under "s=" + name; built on the first slow
    // search.
    std::optional<ByName<std::vector<const MethodInfo*>>> slowCache;
    ByName<MemberValueCache> memberValuegetCaches;
    ByName<MemberValueCache> memberValuesetCaches;
    const MethodInfo* indexGetCache = nullptr;
    const HostType* indexGetCachetypeindex = nullptr;
    const HostType* indexGetCacheType = nullptr;
    const ZLType* indexGetCacheHandle = nullptr;  // of indexGetCacheType
    const MethodInfo* indexSetCache = nullptr;
    const HostType* indexSetCachetype1 = nullptr;
    const HostType* indexSetCachetype2 = nullptr;
    bool indexSetCachekeyfirst = false;
};

// A host delegate offered to scripts as a global function.
class RegHelper_Function final : public IZLS_Function {
public:
    // The keyword is `setkeyword`, or the name of the delegate's method.
    explicit RegHelper_Function(Ref<Delegate> dele,
                                std::optional<std::u16string_view> setkeyword = std::nullopt);

    const std::u16string& keyword() const override { return keyword_; }
    void setKeyword(std::u16string k) { keyword_ = std::move(k); }
    // Arguments converted to the parameter types, defaults for the missing
    // ones, extra ones ignored.
    ValueRef Call(ZLS_Content& content, Params param) override;
    void visitRefs(RefVisitor& v) const override;

    Ref<Delegate> dele;
    // The default of each parameter; none for a parameter without one.
    std::vector<std::optional<Var>> defvalues;
    std::vector<const HostType*> paramtype;
    const HostType* returntype;

private:
    std::u16string keyword_;
};

}  // namespace zoka
