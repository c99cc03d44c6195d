#pragma once
// The records of script classes, call sites and callables: the class
// record SType with its function and member records, the script object
// SInstance, the call-site cache MethodCache, the method value DeleFunction and
// the host event value DeleEvent. The marker type of "var" is
// ZLS_Type_Var::varMarker() (builtin_types.h).

#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/delegate.h"
#include "script/runtime/builtin_types.h"
#include "script/runtime/call_guard.h"
#include "script/runtime/content.h"
#include "script/runtime/detail/integer_pass.h"
#include "script/runtime/expression.h"
#include "script/runtime/ident.h"
#include "script/runtime/interfaces.h"
#include "script/runtime/lookup_hint.h"
#include "script/runtime/messages.h"
#include "script/runtime/ordered_map.h"
#include "script/runtime/token.h"

namespace zoka {

// Host delegates made for script functions, by function name and delegate
// type, so that equal requests give the same delegate.
using DelegateCache =
    std::map<std::u16string, std::map<const HostType*, Ref<Delegate>>, std::less<>>;

class SInstance;
class DirectCall;

// The arguments of a constructor call that only stores (SType::NewStoring):
// each one's value where the stores read it, and the records the call is
// handed, made only if the stores cannot stand in for it after all.
class StoredArguments {
public:
    std::span<const Var* const> values;
    virtual std::span<ValueRef> records() = 0;

protected:
    ~StoredArguments() = default;
};

// The members of a script instance by name, in the order the names were
// first set. Instances are made often and all instances of a class have the
// same names in the same order, so tables share one index of the names,
// which their class keeps alive (a table copies it before adding a name of
// its own), and each holds only its members, the first few inline: making
// an instance builds no index, counts no holder of one and, for a small
// class, allocates no list. A member's type and value sit in the table
// itself until a reader may keep it (find, at): from then on it is a shared
// record, as a captured variable is, so that every holder sees every write.
class MemberTable {
public:
    using Index = OrderedMap<std::size_t>;

    // A member: its type and value in `own` until something may keep its
    // record, then `shared`. fill's maker gives one whole, so that it is
    // made where it sits.
    struct Slot {
        Value own;
        ValueRef shared;

        Slot(const ZLType* type, const Var& value) noexcept {
            own.type = type;
            own.value = value;
        }
        Slot(const ZLType* type, Var&& value) noexcept {
            own.type = type;
            own.value = std::move(value);
        }
        // A member that is the shared record `record` from the start.
        explicit Slot(ValueRef record) noexcept : shared(std::move(record)) {}
        Slot(Slot&& o) noexcept
            : own(o.own.type, std::move(o.own.value)), shared(std::move(o.shared)) {}
    };

    MemberTable() = default;
    MemberTable(MemberTable&& o) noexcept { *this = std::move(o); }
    ~MemberTable() { destroyInline(); }

    MemberTable& operator=(MemberTable&& o) noexcept;

    // The record of `name`, shared from now on; none when absent.
    ValueRef* find(std::u16string_view name);
    // The same, trying first where `hint` found the name last time; `slot`
    // gets where the member sits.
    ValueRef* find(std::u16string_view name, LookupHint& hint, std::size_t& slot);
    // The names index; a name's slot in it never changes.
    const Index* index() const noexcept { return index_; }
    // The record of the member at `slot` of the index, shared from now on.
    ValueRef& at(std::size_t slot) {
        Slot& s = data()[slot];
        if (!s.shared) [[unlikely]]
            share(s);
        return s.shared;
    }
    // The member at `slot` where it is now, in the table or its shared
    // record: only for a reader or writer done with it before any code runs.
    Value& peek(std::size_t slot) noexcept {
        Slot& s = data()[slot];
        return s.shared ? *s.shared : s.own;
    }
    const Value& peek(std::size_t slot) const noexcept {
        return const_cast<MemberTable&>(*this).peek(slot);
    }
    // The same by name; none when absent.
    const Value* peek(std::u16string_view name) const noexcept;
    // Sets the record of `name`, adding it at the end when new.
    ValueRef& set(std::u16string_view name, ValueRef record);
    // Makes an empty table hold the members of `index`'s names, in its
    // order, each as `initial()` gives it; `index` outlives the table.
    template <class Make>
    void fill(const Index& index, Make&& initial) {
        index_ = &index;
        const std::size_t n = index.size();
        if (n > kInline) spilled_.reserve(n);
        // Counted one by one: a failing initial() leaves the table whole.
        for (std::size_t i = 0; i < n; ++i) {
            if (n <= kInline)
                new (inlineSlots() + i) Slot(initial());
            else
                spilled_.emplace_back(initial());
            size_ = i + 1;
        }
    }
    std::size_t size() const noexcept { return size_; }
    // Reports the objects the members hold, as visitRecord does a record's.
    void visitRefs(RefVisitor& v) const;

private:
    static constexpr std::size_t kInline = 4;

    // The inline slots; those below size_ are made while none is spilled.
    Slot* inlineSlots() noexcept { return std::launder(reinterpret_cast<Slot*>(inline_)); }
    const Slot* inlineSlots() const noexcept {
        return std::launder(reinterpret_cast<const Slot*>(inline_));
    }
    Slot* data() noexcept { return spilled_.empty() ? inlineSlots() : spilled_.data(); }
    const Slot* data() const noexcept { return spilled_.empty() ? inlineSlots() : spilled_.data(); }
    void destroyInline() noexcept {
        if (spilled_.empty())
            for (std::size_t i = 0; i < size_; ++i) inlineSlots()[i].~Slot();
    }
    // Makes the member's record, moving its value there.
    static void share(Slot& s);
    // A new member at the end.
    Slot& push(Slot slot);

    const Index* index_ = nullptr;  // a class's, or own_
    std::unique_ptr<Index> own_;    // the table's own index, once it added a name
    std::size_t size_ = 0;
    // By the index's slot numbers: inline while they fit, else all spilled.
    // The inline ones are made only as members are added.
    alignas(Slot) unsigned char inline_[kInline * sizeof(Slot)];
    std::vector<Slot> spilled_;
};

class IntegerFunction;

// A call site's linked function (see SType::link).
struct LinkedCall;
using CallLink = KeptPlaces<LinkedCall>;

class SType final : public Object, public IZLS_TypeFunction {
    ZOKA_HOST_CLASS(SType)

public:
    struct Function {
        bool bPublic = false;
        bool bStatic = false;
        TypeRef _returntype;
        ExprRef expr_runtime;  // the body; none for a declaration without body

        // The parameters in order: names interned once, when the function is
        // built, and parallel types.
        const std::vector<Ident>& paramNames() const noexcept { return paramNames_; }
        const std::vector<TypeRef>& paramTypes() const noexcept { return paramTypes_; }
        // The handle of parameter i's type.
        const ZLType* paramHandle(std::size_t i) const noexcept { return paramHandles_[i]; }
        std::span<const ZLType* const> paramHandles() const noexcept { return paramHandles_; }
        void addParameter(Ident name, TypeRef type);
        // Replaces the parameters; `names` and `types` are parallel.
        void setParameters(std::vector<Ident> names, std::vector<TypeRef> types);
        // Whether each argument record can become its parameter as it is:
        // no parameter has a host delegate type (a lambda or a script
        // function given for one becomes the delegate) and no name repeats
        // (its second definition fails).
        bool plainParameters() const noexcept { return plain_; }
        // Changes whenever the parameters do.
        std::uint32_t parametersVersion() const noexcept { return parametersVersion_; }

        // The return type's keyword (nothing for void), then "," + each
        // parameter type's keyword.
        std::u16string GetParamSign() const;

        // `name`, the name the function was found under, interned. Calls need
        // it for their contents, so it is interned on the first call and
        // again only when a call gives another name.
        Ident nameIdent(std::u16string_view name) const;

    private:
        std::vector<Ident> paramNames_;
        std::vector<TypeRef> paramTypes_;
        std::vector<const ZLType*> paramHandles_;
        bool plain_ = true;
        std::uint32_t parametersVersion_ = 0;
        mutable Ident name_;
    };

    struct Member {
        TypeRef type;
        bool bPublic = false;
        bool bStatic = false;
        bool bReadOnly = false;
        ExprRef expr_defvalue;  // the initialiser, or none
    };

    SType(std::u16string keyword, std::u16string _namespace, std::u16string filename,
          bool bInterface);
    ~SType() override;

    // The class's handle.
    const ZLType* handle() const noexcept { return handle_; }
    std::u16string FullName() const { return Namespace + u"." + Name; }
    void EmbDebugToken(TokenList tokens) { tokenlist = std::move(tokens); }

    // ---- The callable surface (script classes). ----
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

    // A call of `f`, the function found in `functions` under `name`: what
    // StaticCall (for a static function) or MemberCall on `self` does once
    // it found it, without looking it up again. The caller hands its
    // argument records over: one that nothing else holds becomes the
    // parameter's record itself instead of being copied.
    ValueRef CallFound(ZLS_Content& parent, SInstance* self, Ident name, const Function& f,
                       std::span<ValueRef> handed);
    // The same for what MemberCall does once it found `f` on `self`'s class;
    // `callerHoldsSelf`: the caller keeps `self` until the call returns.
    ValueRef MemberCallFound(ZLS_Content& parent, SInstance* self, Ident name, const Function& f,
                             std::span<ValueRef> handed, bool callerHoldsSelf = false);
    // Links `site`, whose `arguments` argument nodes found `f` here by name,
    // to `f` while the functions stay as they are (their version), when a
    // call can put its arguments straight into the parameters: `f` takes
    // exactly that many, plainly (Function::plainParameters), and is no
    // interface's. A site always has the same argument nodes, so the link
    // holds while `f`'s parameters stay as they were (their version). A site
    // calling on `self` keeps the member arithmetic that answers `f` there
    // too (ArithmeticInPlace), when there is one; a site by bare name keeps
    // the integer form it read for `f` (IntegerFunction), when there is one.
    void link(CallLink& site, const Function& f, std::size_t arguments, SInstance* self = nullptr,
              const IntegerFunction* integer = nullptr);
    // The function `site` is linked to here, while a look-up by name would
    // still find it and the link still holds; else none.
    const Function* linked(const CallLink& site) const noexcept;
    // The constructor, or none.
    const Function* constructor();
    // New with the records `call` evaluated, whose constructor `ctor` is
    // linked here: what NewHanded does with them. The new instance is made
    // in `instance`, which the caller made before `call`, so that `call`
    // borrows it for the constructor's whole call, a failed one included.
    ValueRef NewDirect(ZLS_Content& environment, DirectCall& call, const Function& ctor,
                       Ref<SInstance>& instance);
    // New with argument records the caller hands over, as for CallFound.
    ValueRef NewHanded(ZLS_Content& environment, std::span<ValueRef> handed);
    // Whether constructor `ctor`'s body is only stores of its parameters
    // into instance members of their own type (`x = a;`), for the class's
    // functions and members as they are now.
    bool constructorOnlyStores(const Function& ctor) {
        if (stores_.holdsFor(*this, ctor)) [[likely]]
            return stores_.only;
        return settleStores(ctor);
    }
    // New with the arguments the caller read for the linked constructor
    // `ctor`, which only stores: the stores go straight into the new
    // instance's records while that still holds; else their records are
    // handed to the constructor's call, as for NewHanded. `storesHeld`: no
    // code ran since constructorOnlyStores(ctor) was true and the caller
    // found the link holding, so neither needs testing again.
    ValueRef NewStoring(ZLS_Content& environment, const Function& ctor, StoredArguments& arguments,
                        bool storesHeld = false);

    // The result of a call of instance function `f`, linked here, on `self`,
    // an instance of this class, where `f` is only member arithmetic
    // (MemberArithmetic) that the integer pass answers for `self` and the
    // call would pass its depth guard: the record the call would give back,
    // made without the call. Else none, with nothing done.
    ValueRef ArithmeticWithoutCall(ZLS_Content& caller, SInstance& self, const Function& f);
    // ArithmeticWithoutCall's answer without the record: the handle and
    // value it would hold, in `type` and `out`; false, with nothing done,
    // where that gives none.
    bool ArithmeticInPlace(ZLS_Content& caller, SInstance& self, const Function& f,
                           const ZLType*& type, Var& out);
    // The same for a call without arguments through `site` on `self`, an
    // instance of this class, while the site's link holds. The site keeps
    // the arithmetic with its link, so that a warm site tests the link and
    // the settled body in one guard.
    bool ArithmeticInPlace(ZLS_Content& caller, SInstance& self, const CallLink& site,
                           const ZLType*& type, Var& out);

    // The names index new instances get, while it is still the one for
    // the members as they are now; else none.
    const MemberTable::Index* newInstanceIndex() const noexcept {
        return layout_ && instanceIndexVersion_ == members.version() ? &layout_->index : nullptr;
    }

    // Makes the static storage once, running the static initialisers.
    void NewStatic(IZLS_Environment& env);

    void visitRefs(RefVisitor& v) const override;
    void clearRefs() override;

    std::u16string filename;
    bool bInterface;
    TokenList tokenlist;  // kept only when compiled with debug tokens
    std::u16string Namespace;
    const std::u16string Name;
    Ref<ZLS_Content> contentMemberCalc;
    OrderedMap<Function> functions;
    OrderedMap<Member> members;
    DelegateCache deles;
    // One record per static member; absent until NewStatic.
    std::optional<OrderedMap<ValueRef>> staticMemberInstance;

private:
    friend struct LinkedCall;  // keeps a site's member arithmetic

    template <class Args>
    ValueRef newInstance(ZLS_Content& environment, Args args);
    // A new instance whose members have their initial records.
    Ref<SInstance> blankInstance(ZLS_Content& environment);
    // `callerHoldsSelf`: the caller keeps `self` until the call returns.
    template <class Args>
    ValueRef callMember(ZLS_Content& parent, SInstance* self, Ident name, const Function& f,
                        Args args, bool callerHoldsSelf = false);
    const Function* findFunction(std::u16string_view name, MethodCache* cache) const;
    ValueRef functionValue(SInstance* self, std::u16string_view name);
    // How a new instance's members start, in the order of its names index
    // (shared by the instances), for the members as they were at one
    // version. A member without initialiser whose type's default is no
    // object starts as that handle and default, read off the type once (a
    // type's default does not change); any other is made per instance.
    struct InstanceLayout {
        struct Start {
            TypeRef type;
            ExprRef init;  // the initialiser, or none
            const ZLType* handle = nullptr;
            Var value;           // the default, when `fixed`
            bool fixed = false;  // made from handle and value alone
        };
        MemberTable::Index index;
        std::vector<Start> members;
        bool runsCode = false;  // some member is not `fixed`
    };
    // The layout for the members as they are now; made again when they may
    // have changed since (their version).
    const InstanceLayout& instanceLayout();
    // instanceLayout once it must be made.
    const InstanceLayout& makeInstanceLayout();
    // Whether two layouts start the same members in the same order.
    static bool sameStarts(const InstanceLayout& a, const InstanceLayout& b) noexcept;

    // What a form read off one function's body rests on: the function, its
    // body and parameters' version, and the class's functions and members
    // versions. Settled again in place, as the layout is made again: a class
    // is used by one thread at a time (the script lock), and nothing holds
    // it across code that could settle it.
    struct SettledBody {
        const Function* function = nullptr;
        const IZLS_Expression* body = nullptr;
        std::uint32_t parametersVersion = 0;
        std::uint64_t functionsVersion = 0;
        std::uint64_t membersVersion = 0;
        const MemberTable::Index* index = nullptr;  // the layout's, when settled
        bool only = false;                          // the body is of the form

        bool holdsFor(const SType& cls, const Function& f) const noexcept {
            return function == &f && body == f.expr_runtime.get() &&
                   parametersVersion == f.parametersVersion() &&
                   functionsVersion == cls.functions.version() &&
                   membersVersion == cls.members.version();
        }
        // Starts settling for `f` of `cls` as they are now, not of the form.
        void begin(const SType& cls, const Function& f, const MemberTable::Index* layoutIndex);
    };
    // A constructor body of `member = parameter;` statements: the stores in
    // order, as the member's slot in the layout's index and the parameter's
    // place.
    struct ParameterStores : SettledBody {
        static constexpr std::uint32_t kNoParameter = ~std::uint32_t{0};
        struct Store {
            std::uint32_t slot;
            std::uint32_t parameter;
        };
        std::vector<Store> stores;
        // By slot: the parameter whose value the member holds once the
        // stores ran (the last store into it), else kNoParameter.
        std::vector<std::uint32_t> sources;
    };
    // An instance function without parameters whose body is only `return
    // E;`, E integer arithmetic the integer pass reads (IntegerPass) over
    // the class's instance members of int or long type and constants: the
    // pass's steps bound to the members' slots in the layout's index.
    // The steps are bound to the records of the instance called on at each
    // call, in place (one thread at a time), and used only during it.
    struct MemberArithmetic : SettledBody {
        struct Read {
            std::uint32_t step;
            std::uint32_t slot;
        };
        IntegerPass::Bound steps;
        // Where the steps leave their result; like the reads, used only
        // during one answer.
        Value result;
        Read reads[IntegerPass::kMaxBoundSteps];
        std::size_t readCount = 0;
        IntegerTypes types;
    };
    // The most instance functions whose arithmetic is kept settled.
    static constexpr std::size_t kMemberArithmetics = 8;
    // constructorOnlyStores once `stores_` is for another constructor or
    // versions.
    bool settleStores(const Function& ctor);
    // The arithmetic kept for `f`, settled again when it no longer holds
    // (on `self`, an instance with the current layout's index); none when
    // there is no room.
    MemberArithmetic* memberArithmetic(const Function& f, SInstance& self) {
        for (const std::unique_ptr<MemberArithmetic>& a : arithmetics_)
            if (a->holdsFor(*this, f)) [[likely]]
                return a.get();
        return settledArithmetic(f, self);
    }
    // memberArithmetic once `f`'s is missing or no longer holds.
    MemberArithmetic* settledArithmetic(const Function& f, SInstance& self);
    // The arithmetic that answers `f` on `self`, an instance with the
    // current layout's index; else none.
    MemberArithmetic* answeringArithmetic(const Function& f, SInstance& self);
    // What `a`, settled for the function called and holding for `self`,
    // answers, when the environment's integer types and the call's depth
    // guard let it stand in for the call. Inline at the sites' guard.
    [[gnu::always_inline]] static bool answer(ZLS_Content& caller, SInstance& self,
                                              MemberArithmetic& a, const ZLType*& type, Var& out);
    // Whether a script call made here would pass its call-depth guard, with
    // room to spare on the stack: only then may work stand in for the call.
    static bool callWouldFit() noexcept;
    // ArithmeticInPlace through a site whose place `p` keeps no arithmetic
    // that holds, once the link was found holding.
    bool arithmeticMissed(ZLS_Content& caller, SInstance& self, const LinkedCall& p,
                          const ZLType*& type, Var& out);
    void settleArithmetic(MemberArithmetic& a, const Function& f, SInstance& self);
    // The stores of `ctor` made into `instance`, new from the current
    // layout, with the argument records `handed` (true); false, nothing
    // done, where the call would not be the same.
    bool storeParameters(SInstance& instance, const Function& ctor,
                         std::span<const Var* const> values);
    // A new instance whose members start with what the stores of `ctor`
    // leave in them, made where no initialiser runs code and the stores
    // stand in for the call; else none, with nothing done. `storesHeld` as
    // for NewStoring.
    Ref<SInstance> storedInstance(const Function& ctor, std::span<const Var* const> values,
                                  bool storesHeld);

    const ZLType* handle_;
    const Ident nameIdent_;  // Name interned: what the constructor is found under
    std::unique_ptr<const InstanceLayout> layout_;
    std::uint64_t instanceIndexVersion_ = 0;  // of `members`, when layout_ was made
    // The layouts layout_ replaced: their instances still use their names
    // index, and an initialiser running when it was replaced its starts.
    std::vector<std::unique_ptr<const InstanceLayout>> retiredLayouts_;
    LookupHint constructor_;
    ParameterStores stores_;
    std::vector<std::unique_ptr<MemberArithmetic>> arithmetics_;  // at most kMemberArithmetics
};

// The function a site found in the class whose handle it was (never
// another class's), while the class's functions had that version: the same
// table at the same version holds the same functions in the same places.
// Its parameters had `parametersVersion` then, when they took the site's
// arguments plainly. A site calling on an instance may keep the class's
// member arithmetic for the function too, which is settled again in place
// as the class changes, so it is tested before each use. A site by bare name
// may keep the function's integer form, read for this link and kept by the
// site.
struct LinkedCall {
    const ZLType* classHandle;
    std::uint64_t version;
    const SType::Function* function;
    std::uint32_t parametersVersion;
    SType::MemberArithmetic* arithmetic;
    const IntegerFunction* integer;
};

inline const SType::Function* SType::linked(const CallLink& site) const noexcept {
    const LinkedCall* p = site.place();
    if (!p || p->classHandle != handle_ || p->version != functions.version()) return nullptr;
    // What can change in place is read again.
    const Function* f = p->function;
    return f->parametersVersion() == p->parametersVersion ? f : nullptr;
}

// A script function call whose arguments are evaluated straight into the
// new call's content: a call site linked to its function (SType::link)
// makes one, evaluates its arguments and, while the link still holds, runs
// the function; else it takes the records back for its look-up by name.
class DirectCall {
public:
    explicit DirectCall(ZLS_Content& parent) : parent_(parent), call_(parent) {}

    // Evaluates `arguments` in the caller, in order, as a call evaluates
    // them before it looks its function up. A failure leaves the call's
    // content unseen, as if it had not been made.
    [[gnu::always_inline]] void evaluate(std::span<const ExprRef> arguments) {
        for (const ExprRef& a : arguments)
            call_->PushArgument(evaluateRequired(*a, parent_, msg::kWhatArgument));
    }
    // evaluate for the parameters of `f`, where `integer(argument, caller,
    // type, value, wide)` gives, running no code, the type and value of an
    // argument that is an int or a long (`wide`) it knows without evaluating
    // it (false for any other, with nothing evaluated): that integer is
    // pushed as its parameter at once. True when every argument was such a
    // value of its parameter's own type: no code ran, so the link still
    // holds, and the parameters are as NameArguments would leave them.
    template <class Integer>
    [[gnu::always_inline]] bool evaluateFor(const SType::Function& f,
                                            std::span<const ExprRef> arguments, Integer&& integer) {
        bool named = true;
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            IZLS_Expression& a = *arguments[i];
            const ZLType* type = nullptr;
            std::int64_t value = 0;
            bool wide = false;
            if (integer(a, parent_, type, value, wide)) {
                named = named && type == f.paramHandle(i);
                call_->PushInteger(f.paramNames()[i], type, value, wide);
            } else {
                named = false;
                call_->PushArgument(evaluateRequired(a, parent_, msg::kWhatArgument));
            }
        }
        named_ = named;
        return named;
    }
    // What CallFound (MemberCallFound for an instance function) of `f` of
    // `cls` does with the evaluated records handed over; `f` takes them
    // plainly.
    // Inline: every linked call runs it.
    ValueRef run(SType& cls, SInstance* self, Ident name, const SType::Function& f,
                 bool callerHoldsSelf = false);
    // The same for constructor `f` on `self`, which the caller keeps; the
    // result goes unused.
    [[gnu::always_inline]] void construct(SType& cls, SInstance* self, Ident name,
                                          const SType::Function& f) {
        runBody(cls, self, name, f, true);
    }
    // The evaluated records, in order, for a call that looks its function
    // up after all.
    std::vector<ValueRef> release();

private:
    // run up to the body's result as it came.
    ValueRef runBody(SType& cls, SInstance* self, Ident name, const SType::Function& f,
                     bool callerHoldsSelf);

    ZLS_Content& parent_;
    CallContent call_;
    bool named_ = false;  // the parameters are named and typed already
};

namespace detail {
// The calling thread's free list of instance blocks: object-heavy code
// makes and drops an instance as often as a record. stype.cpp frees it when
// the thread ends.
using InstancePool = BlockPool<256>;
inline constinit thread_local InstancePool instancePool{};
}  // namespace detail

class SInstance final : public Object {
    ZOKA_HOST_CLASS(SInstance)

public:
    SInstance() = default;
    explicit SInstance(Ref<SType> of) noexcept : type(std::move(of)) {}

    // Instances come from the calling thread's free list; the common case
    // is inline.
    static void* operator new(std::size_t size) {
        if (size == sizeof(SInstance))
            if (void* b = detail::instancePool.take()) return b;
        return ::operator new(size);
    }
    static void operator delete(void* p) noexcept {
        if (!detail::instancePool.keep(p)) deallocate(p);
    }

    void visitRefs(RefVisitor& v) const override;
    void clearRefs() override;

    // The delegates made for the instance's functions; the table is made
    // when first asked for, as most instances never have a delegate.
    DelegateCache& delegates() {
        if (!delegates_) delegates_ = std::make_unique<DelegateCache>();
        return *delegates_;
    }

    Ref<SType> type;
    MemberTable member;

private:
    // operator delete when the list is not in use yet, full or gone.
    static void deallocate(void* p) noexcept;

    std::unique_ptr<DelegateCache> delegates_;
};

// The script instance `value` holds, or none. The class is final, so an exact
// type test does what a dynamic cast would, for less; it has a key function
// (visitRefs), so its type's descriptor is one object, compared by address.
inline SInstance* instanceIn(const Var& value) noexcept {
    Object* o = value.object();
    return o && &typeid(*o) == &typeid(SInstance) ? static_cast<SInstance*>(o) : nullptr;
}

// The script class behind a callable surface, or none; as instanceIn, an
// exact type test by the descriptor's address, the class being final with
// virtual functions defined out of line (its descriptor is one object).
inline SType* stypeIn(IZLS_TypeFunction& surface) noexcept {
    return &typeid(surface) == &typeid(SType) ? static_cast<SType*>(&surface) : nullptr;
}

// The per-call-site cache of a resolved host method.
class MethodCache {
public:
    const MethodInfo* info = nullptr;
    // Set by a script class's call: the site must resolve every time.
    bool cachefail = false;
    // `info` came from the slow search: calls convert arguments and append
    // defaults.
    bool slow = false;
    // The host type the site was resolved for and the name it called: a call
    // through the cache on another type's surface resolves again.
    const HostType* resolvedFor = nullptr;
    std::u16string function;
    // The handle of `info`'s result type, so that calls need not look it up.
    const ZLType* resultType = nullptr;
    // Where a script class keeps the function the site calls. Only a guess,
    // checked before use, so a new resolution of the site keeps it.
    LookupHint scriptFunction;
};

// A method of a script class as a value; a new one for every read of a
// method name.
class DeleFunction final : public Object {
    ZOKA_HOST_CLASS(DeleFunction)

public:
    DeleFunction(Ref<SType> stype, Ref<SInstance> _this, std::u16string function)
        : calltype(std::move(stype)), callthis(std::move(_this)), function(std::move(function)) {}

    void visitRefs(RefVisitor& v) const override;

    Ref<SType> calltype;
    Ref<SInstance> callthis;  // none in a static context
    std::u16string function;
};

// An event of a host object as a value (null source for a static event).
class DeleEvent final : public Object {
    ZOKA_HOST_CLASS(DeleEvent)

public:
    DeleEvent(Var source, const EventInfo& event) : source(std::move(source)), _event(&event) {}

    void visitRefs(RefVisitor& v) const override;

    Var source;
    const EventInfo* _event;
};

inline bool SType::ArithmeticInPlace(ZLS_Content& caller, SInstance& self, const CallLink& site,
                                     const ZLType*& type, Var& out) {
    const LinkedCall* p = site.place();
    if (!p || p->classHandle != handle_ || p->version != functions.version()) return false;
    // A kept arithmetic that holds is for a function without parameters,
    // which a call without arguments takes plainly: the link holds too.
    const Function& f = *p->function;
    MemberArithmetic* a = p->arithmetic;
    if (a && !f.bStatic && a->only && a->membersVersion == members.version() &&
        a->functionsVersion == p->version && a->parametersVersion == f.parametersVersion() &&
        a->body == f.expr_runtime.get() && a->index == self.member.index()) [[likely]]
        return answer(caller, self, *a, type, out);
    return arithmeticMissed(caller, self, *p, type, out);
}

inline bool SType::callWouldFit() noexcept {
    constexpr std::uintptr_t kMargin = 16 * 1024;
    char here;
    const std::uintptr_t limit = detail::callStackLimit;
    return detail::callDepth < CallDepthGuard::kMaxDepth && limit != detail::kStackLimitUnknown &&
           reinterpret_cast<std::uintptr_t>(&here) >= limit + kMargin;
}

inline bool SType::answer(ZLS_Content& caller, SInstance& self, MemberArithmetic& a,
                          const ZLType*& type, Var& out) {
    // The pass's guards, as the body's run checks them: the environment's
    // int and long types, then each member's record at the read.
    if (!a.types.hold(caller) || !callWouldFit()) return false;
    for (std::size_t i = 0; i < a.readCount; ++i)
        a.steps.read(a.reads[i].step, &self.member.peek(a.reads[i].slot));
    if (!a.steps.compute(a.result)) return false;
    type = a.result.type;
    storeNumber(out, a.result.value);
    return true;
}

inline Value* ZLS_Content::keptMember(const MemberHints& hints) const {
    const InstanceSlot::Place* p = hints.slot.place();
    if (!p || !CallType || !CallThis) return nullptr;
    const SType& type = *CallType;
    if (p->classHandle != type.handle() || p->classVersion != type.members.version() ||
        p->index != CallThis->member.index())
        return nullptr;
    return CallThis->member.at(p->slot).get();
}

inline ValueRef ZLS_Content::Get(Ident name, SlotHint& slot, MemberHints& hints) {
    if (!(name == thisName()))
        if (Value* v = guessedVariable(name, slot)) return ValueRef(v);
    return getMissed(name, slot, hints);
}

inline Value* ZLS_Content::FindMember(Ident name, MemberHints* hints) const {
    if (hints)
        if (Value* m = keptMember(*hints)) return m;
    return findMember(name, hints);
}

inline Value* ZLS_Content::FindMemberQuiet(Ident name, MemberHints& hints) const {
    if (Value* m = keptMember(hints)) return m;
    return CallThis ? findMember(name, &hints) : nullptr;
}

// The inline parts of the call contents' round trip (content.h), here with
// the class records they release.
inline void ZLS_Content::clearForReuse() noexcept {
    // The first variable's record goes to the next call's first parameter
    // when no one else can see it (swapped with the empty kept record, so
    // nothing is released).
    if (!slots_.empty() && !keptRecord_) {
        ValueRef& first = slots_.front().record;
        if (first && first->useCount() == 1 && !first->value.isObject()) keptRecord_.swap(first);
    }
    slots_.clear();
    freeSlot_ = -1;
    // The next call's parameters are pushed past addVariable, which keeps
    // the absent name true: no name is known absent.
    absentName_ = Ident::none();
    if (tablesUsed_) [[unlikely]]
        clearTables();
    function = Ident();
    CallType = nullptr;
    CallThis = nullptr;
    environment_ = nullptr;
}

[[gnu::always_inline]] inline CallContent::~CallContent() {
    // Only this holder left: nobody can see the content any more.
    detail::SpareContents& spare = detail::spareContents;
    ZLS_Content& c = *content_;
    if (detail::kPooledContents && c.useCount() == 1 && spare.size < spare.room &&
        c.worthReusing()) {
        c.clearForReuse();
        spare.spare[spare.size++] = content_;
        return;
    }
    leave();
}

// Runs `body` in `call`, a fresh content nested in `parent`, once `define`
// defined the parameters.
namespace detail {
// A call's result as `decl` gives it back: a lambda or a script function
// given back by a function declared to return a host delegate type becomes
// that delegate.
ValueRef returned(ZLS_Content& parent, const SType::Function& decl, ValueRef result);

// The body's run in `call`, under the depth guard. Its result is made in
// place: every step up to the caller returns that one object.
[[gnu::always_inline]] inline ValueRef runGuarded(ZLS_Content& call, IZLS_Expression& body) {
    CallDepthGuard guard;
    ValueRef result = body.ComputeValue(call);
    call.setFlow(kBlockNormal);
    return result;
}

template <class Define>
[[gnu::always_inline]] inline ValueRef runCall(ZLS_Content& parent, ZLS_Content& call,
                                               const IZLS_Expression* body, Define&& define) {
    try {
        define();
        if (!body) return nullptr;
        return runGuarded(call, *const_cast<IZLS_Expression*>(body));
    } catch (...) {
        // Only a failed call is left on the caller's nested-call stack (for
        // the caller's dump, until a try unwinds it); one that ends normally
        // would be taken off again at once, so it is never put there.
        parent.InStack(call);
        throw;
    }
}

// Makes a finished call's result its caller's to own, in place (the
// caller returns the one result object it has). The call's content lets
// its variables go first when nothing else holds it (it is given back or
// freed next), so a returned parameter or local is handed on as it is; a
// record something else still holds (a member, a captured variable) is
// copied, so that a write into it reaches no one else.
[[gnu::always_inline]] inline void handOn(ZLS_Content& call, ValueRef& result) {
    if (!result || result->useCount() == 1) return;
    if (call.useCount() == 1) call.dropVariables();
    if (result->useCount() == 1) return;
    result = Value::make(result->type, result->value);
}
}  // namespace detail

[[gnu::always_inline]] inline void CallContent::bind(const ZLS_Content& caller, SType& type,
                                                     SInstance* self, bool callerHoldsSelf) {
    // A spare or new content refers to no class or instance yet.
    if (callerHoldsSelf || self == caller.CallThis.get())
        content_->CallThis.lendToEmpty(self);
    else
        content_->CallThis = Ref<SInstance>(self);
    // The instance, held by the caller or by the call, holds its class.
    if (&type == caller.CallType.get() || (self && &type == self->type.get()))
        content_->CallType.lendToEmpty(&type);
    else
        content_->CallType = Ref<SType>(&type);
}

[[gnu::always_inline]] inline ValueRef DirectCall::runBody(SType& cls, SInstance* self, Ident name,
                                                           const SType::Function& f,
                                                           bool callerHoldsSelf) {
    // As CallFound: a static function runs on no instance, with the static
    // storage made first, before the call's content is seen.
    if (f.bStatic) {
        self = nullptr;
        if (!cls.contentMemberCalc || !cls.staticMemberInstance)
            cls.NewStatic(parent_.environment());
    }
    call_.bind(parent_, cls, self, callerHoldsSelf);
    ZLS_Content& c = *call_;
    c.function = name;
    return detail::runCall(parent_, c, f.expr_runtime.get(), [&] {
        if (!named_) c.NameArguments(f.paramNames(), f.paramHandles());
    });
}

[[gnu::always_inline]] inline ValueRef DirectCall::run(SType& cls, SInstance* self, Ident name,
                                                       const SType::Function& f,
                                                       bool callerHoldsSelf) {
    ValueRef result = runBody(cls, self, name, f, callerHoldsSelf);
    // A lambda or script function value holds an object or nothing: other
    // results (numbers, booleans) are what the function gave back.
    if (result && (result->value.isObject() || result->value.isNone()))
        result = detail::returned(parent_, f, std::move(result));
    detail::handOn(*call_, result);
    return result;
}

}  // namespace zoka
