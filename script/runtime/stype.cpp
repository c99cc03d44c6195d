#include "script/runtime/stype.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/binder.h"
#include "core/exception.h"
#include "core/messages.h"
#include "core/reflection.h"
#include "script/runtime/call_guard.h"
#include "script/runtime/class_type.h"
#include "script/runtime/content.h"
#include "script/runtime/expression.h"
#include "script/runtime/messages.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_flow.h"
#include "script/runtime/nodes_operator.h"
#include "script/runtime/script_callables.h"

namespace zoka {

// ---- Descriptors -----------------------------------------------------------------

const HostType& SType::staticType() {
    static const HostType type(u"ZOKA", u"SType", TypeFlags::None, nullptr);
    return type;
}

const HostType& SInstance::staticType() {
    static const HostType type(u"ZOKA", u"SInstance", TypeFlags::None, nullptr);
    return type;
}

const HostType& DeleFunction::staticType() {
    static const HostType type(u"ZOKA", u"DeleFunction", TypeFlags::None, nullptr);
    return type;
}

const HostType& DeleEvent::staticType() {
    static const HostType type(u"ZOKA", u"DeleEvent", TypeFlags::None, nullptr);
    return type;
}

// ---- Records ---------------------------------------------------------------------

std::u16string SType::Function::GetParamSign() const {
    std::u16string sign;
    if (_returntype && _returntype->type() && hostTypeOf(_returntype->type()) != &types::voidType())
        sign = _returntype->keyword();
    for (const TypeRef& t : paramTypes_) sign += u"," + t->keyword();
    return sign;
}

void SType::Function::addParameter(Ident name, TypeRef type) {
    const ZLType* handle = type ? type->type() : nullptr;
    const HostType* host = hostTypeOf(handle);
    plain_ = plain_ && !(host && host->isDelegate()) &&
             std::find(paramNames_.begin(), paramNames_.end(), name) == paramNames_.end();
    ++parametersVersion_;
    paramNames_.push_back(name);
    paramTypes_.push_back(std::move(type));
    paramHandles_.push_back(handle);
}

void SType::Function::setParameters(std::vector<Ident> names, std::vector<TypeRef> types) {
    paramNames_.clear();
    paramTypes_.clear();
    paramHandles_.clear();
    plain_ = true;
    ++parametersVersion_;
    for (std::size_t i = 0; i < names.size(); ++i) addParameter(names[i], std::move(types[i]));
}

Ident SType::Function::nameIdent(std::u16string_view name) const {
    if (!name_.is(name)) name_ = Ident::of(name);
    return name_;
}

SType::SType(std::u16string keyword, std::u16string _namespace, std::u16string file,
             bool isInterface)
    : filename(std::move(file)),
      bInterface(isInterface),
      Namespace(std::move(_namespace)),
      Name(std::move(keyword)),
      handle_(ZLType::makeClassHandle(this)),
      nameIdent_(Ident::of(Name)) {}

// The handle outlives the class; it only forgets it.
SType::~SType() {
    const_cast<ZLType*>(handle_)->detach();
}

void SType::visitRefs(RefVisitor& v) const {
    if (contentMemberCalc) v.visit(Ref<Object>(contentMemberCalc));
    for (const auto& [_, f] : functions)
        if (f.expr_runtime) v.visit(Ref<Object>(f.expr_runtime));
    for (const auto& [_, m] : members)
        if (m.expr_defvalue) v.visit(Ref<Object>(m.expr_defvalue));
    if (staticMemberInstance)
        for (const auto& [_, r] : *staticMemberInstance) visitRecord(v, *r);
    for (const auto& [_, byType] : deles)
        for (const auto& [__, d] : byType) v.visit(Ref<Object>(d));
}

void SType::clearRefs() {
    const Ref<ZLS_Content> content = std::move(contentMemberCalc);
    const auto statics = std::exchange(staticMemberInstance, std::nullopt);
    const auto cached = std::exchange(deles, {});
    const auto calls = std::exchange(functions, {});
    const auto defaults = std::exchange(members, {});
}

namespace {

static_assert(sizeof(SInstance) >= sizeof(detail::FreeBlock));

// Frees the thread's instance list when the thread ends; instances freed
// after that go straight to the heap.
struct InstancePoolReaper {
    ~InstancePoolReaper() { detail::instancePool.freeAll(); }
};

}  // namespace

void SInstance::deallocate(void* p) noexcept {
    // The thread's first kept instance sets up the reaper, once.
    detail::instancePool.keepOrFree(p, [] {
        static thread_local InstancePoolReaper reaper;
        (void)reaper;
    });
}

void SInstance::visitRefs(RefVisitor& v) const {
    if (type) v.visit(Ref<Object>(type));
    member.visitRefs(v);
    if (delegates_)
        for (const auto& [_, byType] : *delegates_)
            for (const auto& [__, d] : byType) v.visit(Ref<Object>(d));
}

void SInstance::clearRefs() {
    const Ref<SType> of = std::move(type);
    const MemberTable records = std::exchange(member, MemberTable());
    const std::unique_ptr<DelegateCache> cached = std::move(delegates_);
}

void DeleFunction::visitRefs(RefVisitor& v) const {
    if (calltype) v.visit(Ref<Object>(calltype));
    if (callthis) v.visit(Ref<Object>(callthis));
}

void DeleEvent::visitRefs(RefVisitor& v) const {
    if (source.isObject()) v.visit(source.ref());
}

// ---- Member tables -----------------------------------------------------------------

MemberTable& MemberTable::operator=(MemberTable&& o) noexcept {
    destroyInline();
    index_ = std::exchange(o.index_, nullptr);
    own_ = std::move(o.own_);
    if (o.spilled_.empty())
        for (std::size_t i = 0; i < o.size_; ++i)
            new (inlineSlots() + i) Slot(std::move(o.inlineSlots()[i]));
    o.destroyInline();
    spilled_ = std::move(o.spilled_);
    o.spilled_.clear();
    size_ = std::exchange(o.size_, 0);
    return *this;
}

void MemberTable::share(Slot& s) {
    s.shared = Value::make(s.own.type, std::move(s.own.value));
    s.own.type = nullptr;
}

MemberTable::Slot& MemberTable::push(Slot slot) {
    if (spilled_.empty() && size_ < kInline) {
        Slot* s = new (inlineSlots() + size_) Slot(std::move(slot));
        ++size_;
        return *s;
    }
    if (spilled_.empty()) {
        spilled_.reserve(2 * kInline);
        for (std::size_t i = 0; i < size_; ++i) spilled_.emplace_back(std::move(inlineSlots()[i]));
        for (std::size_t i = 0; i < size_; ++i) inlineSlots()[i].~Slot();
    }
    Slot& s = spilled_.emplace_back(std::move(slot));
    ++size_;
    return s;
}

ValueRef* MemberTable::find(std::u16string_view name) {
    const std::size_t* slot = index_ ? index_->find(name) : nullptr;
    return slot ? &at(*slot) : nullptr;
}

ValueRef* MemberTable::find(std::u16string_view name, LookupHint& hint, std::size_t& slot) {
    const std::size_t* found = index_ ? hint.find(*index_, name) : nullptr;
    if (!found) return nullptr;
    slot = *found;
    return &at(slot);
}

const Value* MemberTable::peek(std::u16string_view name) const noexcept {
    const std::size_t* slot = index_ ? index_->find(name) : nullptr;
    return slot ? &peek(*slot) : nullptr;
}

ValueRef& MemberTable::set(std::u16string_view name, ValueRef record) {
    if (ValueRef* r = find(name)) return *r = std::move(record);
    if (!own_) {
        own_ = index_ ? std::make_unique<Index>(*index_) : std::make_unique<Index>();
        index_ = own_.get();
    }
    own_->set(name, size_);
    return push(Slot(std::move(record))).shared;
}

void MemberTable::visitRefs(RefVisitor& v) const {
    const Slot* slots = data();
    for (std::size_t i = 0; i < size_; ++i) {
        const Slot& s = slots[i];
        if (s.shared)
            visitRecord(v, *s.shared);
        else if (s.own.value.isObject())
            v.visit(s.own.value.ref());
    }
}

// ---- Helpers of the callable surface --------------------------------------------------

namespace {

[[noreturn]] void notImplemented() {
    throwError(ErrorKind::NotImplemented);
}

// `value` (of the record type `from`) converted to `to` by the type of `from`.
Var convert(ZLS_Content& calling, const ZLType* from, const Var& value, const ZLType* to) {
    return calling.environment().GetType(from)->ConvertTo(calling, value, to);
}

// The record a member declared as `type` with initialiser `init` (or none)
// gets: the declared type's default, or the initialiser's result (converted
// to the declared type).
ValueRef initialValue(const TypeRef& type, const ExprRef& init, ZLS_Content& evalContent,
                      ZLS_Content& calling) {
    const ZLType* declared = type->type();
    if (!init) return Value::make(declared, type->DefValue());
    ValueRef r = evaluateRequired(*init, evalContent, u"member initialiser");
    if (r->type == declared) return r;
    return Value::make(declared, convert(calling, r->type, r->value, declared));
}

// A host delegate stored in a member, called with the arguments' values.
ValueRef invokeStoredDelegate(const Value* stored, Params params) {
    const auto* d = stored ? stored->value.as<Delegate>() : nullptr;
    if (!d) notImplemented();
    std::vector<Var> args;
    args.reserve(params.size());
    for (const ValueRef& p : params) args.push_back(p->value);
    Var result = reflect::dynamicInvoke(*d, args);
    const HostType* t = result.runtimeType();
    return Value::make(t ? ZLType::From(t) : nullptr, std::move(result));
}

[[noreturn]] void throwMissingArgument() {
    throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kIndexOutOfRange, u"index");
}

// Arguments a caller handed over (see CallFound), rather than lent.
using HandedArgs = std::span<ValueRef>;

// Whether an argument of type `given` for a parameter of type `declared` is
// a lambda or a script function for a host delegate type.
bool becomesDelegate(const ZLType* given, const ZLType* declared) {
    // The declared type first: it is seldom a delegate type.
    const HostType* d = hostTypeOf(declared);
    if (!d || !d->isDelegate()) return false;
    const HostType* g = hostTypeOf(given);
    return g == &DeleLambda::staticType() || g == &DeleFunction::staticType();
}

// The parameters of `decl` in `call`, taking the arguments' values without
// conversion; but a lambda or a script function given for a parameter of a
// host delegate type becomes that delegate, as it does stored in a variable
// or a member, so that the body can call it and hand it to host code.
template <class Args>
void defineParameters(ZLS_Content& call, const SType::Function& decl, Args args) {
    const std::vector<Ident>& names = decl.paramNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i >= args.size()) throwMissingArgument();
        const ZLType* type = decl.paramHandle(i);
        if (becomesDelegate(args[i]->type, type))
            call.DefineAndSet(names[i], type, convert(call, args[i]->type, args[i]->value, type));
        else if constexpr (std::is_same_v<Args, HandedArgs>)
            call.DefineAndTake(names[i], type, std::move(args[i]));
        else
            call.DefineAndSet(names[i], type, args[i]->value);
    }
}

}  // namespace

CallContent::CallContent(const ZLS_Content& caller, SType& type, SInstance* self,
                         bool callerHoldsSelf)
    : CallContent(caller) {
    bind(caller, type, self, callerHoldsSelf);
}

// A lambda or a script function given back by a function declared to return
// a host delegate type becomes that delegate, as it does given for a
// parameter of that type. The result's handle is tested first: calls seldom
// give back a callable.
ValueRef detail::returned(ZLS_Content& parent, const SType::Function& decl, ValueRef result) {
    static const ZLType* const lambda = ZLType::From(DeleLambda::staticType());
    static const ZLType* const function = ZLType::From(DeleFunction::staticType());
    if (!result || (result->type != lambda && result->type != function)) return result;
    const ZLType* declared = decl._returntype ? decl._returntype->type() : nullptr;
    if (!becomesDelegate(result->type, declared)) return result;
    return Value::make(declared, convert(parent, result->type, result->value, declared));
}

namespace {

// Runs `body` of a function declared as `decl` in a fresh content nested in
// `parent`.
template <class Args>
ValueRef runFunction(ZLS_Content& parent, SType& callType, SInstance* self, Ident name,
                     const SType::Function& decl, const IZLS_Expression* body, Args args,
                     bool callerHoldsSelf = false) {
    CallContent call(parent, callType, self, callerHoldsSelf);
    call->function = name;
    ValueRef result = detail::returned(parent, decl, detail::runCall(parent, *call, body, [&] {
                                           defineParameters(*call, decl, args);
                                       }));
    detail::handOn(*call, result);
    return result;
}

}  // namespace

// ---- Static storage and instances ----------------------------------------------------

void SType::NewStatic(IZLS_Environment& env) {
    if (!contentMemberCalc)
        contentMemberCalc = make<ZLS_Content>(Ref<IZLS_Environment>(&env), false);
    if (staticMemberInstance) return;
    staticMemberInstance.emplace();
    for (const auto& [name, m] : members)
        if (m.bStatic)
            staticMemberInstance->set(name, initialValue(m.type, m.expr_defvalue,
                                                         *contentMemberCalc, *contentMemberCalc));
}

const SType::InstanceLayout& SType::instanceLayout() {
    if (layout_ && instanceIndexVersion_ == members.version()) [[likely]]
        return *layout_;
    return makeInstanceLayout();
}

const SType::InstanceLayout& SType::makeInstanceLayout() {
    const OrderedMap<Member>& declared = members;
    auto layout = std::make_unique<InstanceLayout>();
    for (const auto& [name, m] : declared) {
        if (m.bStatic) continue;
        layout->index.set(name, layout->index.size());
        InstanceLayout::Start& start = layout->members.emplace_back();
        start.type = m.type;
        start.init = m.expr_defvalue;
        if (!m.expr_defvalue) {
            start.handle = m.type->type();
            start.value = m.type->DefValue();
            // A box is made anew for each instance, so that none shares it.
            start.fixed = !start.value.isObject();
        }
        layout->runsCode = layout->runsCode || !start.fixed;
    }
    instanceIndexVersion_ = declared.version();
    // Any writing access moves the members' version on: most new versions
    // leave the layout as it was, and only a changed one retires the last.
    if (layout_ && sameStarts(*layout_, *layout)) return *layout_;
    if (layout_) retiredLayouts_.push_back(std::move(layout_));
    layout_ = std::move(layout);
    return *layout_;
}

bool SType::sameStarts(const InstanceLayout& a, const InstanceLayout& b) noexcept {
    if (a.members.size() != b.members.size()) return false;
    for (std::size_t i = 0; i < a.members.size(); ++i) {
        // A type's default does not change, so the type and initialiser
        // stand for the whole start.
        const InstanceLayout::Start& x = a.members[i];
        const InstanceLayout::Start& y = b.members[i];
        if (a.index.at(i).first != b.index.at(i).first || x.type != y.type || x.init != y.init)
            return false;
    }
    return true;
}

ValueRef SType::New(ZLS_Content& environment, Params params) {
    return newInstance(environment, params);
}

ValueRef SType::NewHanded(ZLS_Content& environment, std::span<ValueRef> handed) {
    return newInstance(environment, handed);
}

ValueRef SType::NewDirect(ZLS_Content& environment, DirectCall& call, const Function& ctor,
                          Ref<SInstance>& instance) {
    const std::uint64_t version = functions.version();
    instance = blankInstance(environment);
    // The initialisers ran code: the constructor is looked up again when
    // the functions changed meanwhile.
    if (functions.version() == version) {
        call.construct(*this, instance.get(), nameIdent_, ctor);
    } else if (const Function* now = constructor_.find(std::as_const(functions), Name)) {
        std::vector<ValueRef> handed = call.release();
        callMember(environment, instance.get(), now->nameIdent(Name), *now, HandedArgs(handed),
                   true);
    }
    // Made here rather than through Value::make, which this large function
    // would call out of line.
    return ValueRef(new Value(handle(), Var(std::move(instance))));
}

ValueRef SType::NewStoring(ZLS_Content& environment, const Function& ctor,
                           StoredArguments& arguments, bool storesHeld) {
    if (Ref<SInstance> stored = storedInstance(ctor, arguments.values, storesHeld)) [[likely]]
        return ValueRef(new Value(handle(), Var(std::move(stored))));
    const std::uint64_t version = functions.version();
    Ref<SInstance> instance = blankInstance(environment);
    // As NewDirect, once the initialisers ran.
    if (functions.version() == version) {
        if (!storeParameters(*instance, ctor, arguments.values))
            callMember(environment, instance.get(), nameIdent_, ctor,
                       HandedArgs(arguments.records()), true);
    } else if (const Function* now = constructor_.find(std::as_const(functions), Name)) {
        callMember(environment, instance.get(), now->nameIdent(Name), *now,
                   HandedArgs(arguments.records()), true);
    }
    return ValueRef(new Value(handle(), Var(std::move(instance))));
}

void SType::SettledBody::begin(const SType& cls, const Function& f,
                               const MemberTable::Index* layoutIndex) {
    function = &f;
    body = f.expr_runtime.get();
    parametersVersion = f.parametersVersion();
    functionsVersion = cls.functions.version();
    membersVersion = cls.members.version();
    index = layoutIndex;
    only = false;
}

bool SType::settleStores(const Function& ctor) {
    ParameterStores& s = stores_;
    const IZLS_Expression* body = ctor.expr_runtime.get();
    const InstanceLayout& layout = instanceLayout();
    s.begin(*this, ctor, &layout.index);
    s.stores.clear();
    const ExprList* statements =
        body && typeid(*body) == typeid(ZLS_Expression_Block) ? body->listParam() : nullptr;
    const std::vector<Ident>& params = ctor.paramNames();
    const auto parameter = [&](Ident name) {
        return static_cast<std::size_t>(std::find(params.begin(), params.end(), name) -
                                        params.begin());
    };
    s.only = statements != nullptr;
    for (const ExprRef& statement :
         statements ? std::span(*statements) : std::span<const ExprRef>()) {
        if (!statement) continue;
        const IZLS_Expression& step = *statement;
        s.only = typeid(step) == typeid(ZLS_Expression_SetValue);
        if (!s.only) break;
        const auto& set = static_cast<const ZLS_Expression_SetValue&>(step);
        const IZLS_Expression* value = set.child(0);
        s.only = value && typeid(*value) == typeid(ZLS_Expression_GetValue);
        if (!s.only) break;
        // The target is no variable (a parameter is the only one) and the
        // source is a parameter, of the member's own type.
        const std::size_t from =
            parameter(static_cast<const ZLS_Expression_GetValue&>(*value).value_name);
        const std::size_t* slot = layout.index.find(set.value_name.view());
        s.only = from != params.size() && parameter(set.value_name) == params.size() && slot &&
                 layout.members[*slot].type->type() == ctor.paramHandle(from);
        if (!s.only) break;
        s.stores.push_back({static_cast<std::uint32_t>(*slot), static_cast<std::uint32_t>(from)});
    }
    s.sources.assign(layout.members.size(), ParameterStores::kNoParameter);
    for (const ParameterStores::Store& store : s.stores) s.sources[store.slot] = store.parameter;
    return s.only;
}

namespace {

// A parameter's value as a member stores it: a box of its own.
Var storedValue(const Var& value) {
    Var v = value;
    ownBox(v);
    return v;
}

}  // namespace

bool SType::storeParameters(SInstance& instance, const Function& ctor,
                            std::span<const Var* const> values) {
    // A member record is made with its declared type, so no store converts.
    const ParameterStores& s = stores_;
    if (!s.holdsFor(*this, ctor) || !s.only || instance.member.index() != s.index ||
        values.size() != ctor.paramNames().size() || !callWouldFit())
        return false;
    for (const ParameterStores::Store& store : s.stores)
        instance.member.peek(store.slot).value = storedValue(*values[store.parameter]);
    return true;
}

Ref<SInstance> SType::storedInstance(const Function& ctor, std::span<const Var* const> values,
                                     bool storesHeld) {
    const ParameterStores& s = stores_;
    const InstanceLayout* layout =
        layout_ && instanceIndexVersion_ == members.version() ? layout_.get() : nullptr;
    // The static storage is made first by the general path, which runs its
    // initialisers.
    if (!contentMemberCalc || !staticMemberInstance || !layout || layout->runsCode ||
        (!storesHeld && (!s.holdsFor(*this, ctor) || !s.only)) || &layout->index != s.index ||
        values.size() != ctor.paramNames().size() || !callWouldFit())
        return nullptr;
    auto instance = make<SInstance>(Ref<SType>(this));
    std::size_t next = 0;
    instance->member.fill(layout->index, [&] {
        const InstanceLayout::Start& start = layout->members[next];
        const std::uint32_t from = s.sources[next++];
        // A parameter's value as a member stores it: a box of its own.
        MemberTable::Slot slot(start.handle,
                               from == ParameterStores::kNoParameter ? start.value : *values[from]);
        ownBox(slot.own.value);
        return slot;
    });
    return instance;
}

ValueRef SType::ArithmeticWithoutCall(ZLS_Content& caller, SInstance& self, const Function& f) {
    const ZLType* type = nullptr;
    Var value;
    if (!ArithmeticInPlace(caller, self, f, type, value)) return nullptr;
    // Made here rather than through Value::make, which would be called out
    // of line.
    return ValueRef(new Value(type, std::move(value)));
}

bool SType::ArithmeticInPlace(ZLS_Content& caller, SInstance& self, const Function& f,
                              const ZLType*& type, Var& out) {
    MemberArithmetic* a = answeringArithmetic(f, self);
    return a && answer(caller, self, *a, type, out);
}

SType::MemberArithmetic* SType::answeringArithmetic(const Function& f, SInstance& self) {
    // An instance with names of its own, or made before the members
    // changed, reads them as the call does.
    const MemberTable::Index* index = newInstanceIndex();
    if (!index || self.member.index() != index) return nullptr;
    MemberArithmetic* a = memberArithmetic(f, self);
    return a && a->only ? a : nullptr;
}

bool SType::arithmeticMissed(ZLS_Content& caller, SInstance& self, const LinkedCall& p,
                             const ZLType*& type, Var& out) {
    const Function& f = *p.function;
    if (f.bStatic || f.parametersVersion() != p.parametersVersion) return false;
    MemberArithmetic* a = answeringArithmetic(f, self);
    return a && answer(caller, self, *a, type, out);
}

SType::MemberArithmetic* SType::settledArithmetic(const Function& f, SInstance& self) {
    MemberArithmetic* kept = nullptr;
    for (const std::unique_ptr<MemberArithmetic>& a : arithmetics_)
        if (a->function == &f) kept = a.get();
    if (!kept) {
        if (arithmetics_.size() == kMemberArithmetics) return nullptr;
        kept = arithmetics_.emplace_back(std::make_unique<MemberArithmetic>()).get();
    }
    settleArithmetic(*kept, f, self);
    return kept;
}

void SType::settleArithmetic(MemberArithmetic& a, const Function& f, SInstance& self) {
    const InstanceLayout& layout = instanceLayout();
    a.begin(*this, f, &layout.index);
    // The body (or its only statement) returns the arithmetic; with no
    // parameter and no definition before it, every name the call reads is
    // a member.
    if (!f.paramNames().empty() || f.bStatic) return;
    const IZLS_Expression* returned = f.expr_runtime.get();
    if (const ExprList* statements = returned && typeid(*returned) == typeid(ZLS_Expression_Block)
                                         ? returned->listParam()
                                         : nullptr) {
        returned = nullptr;
        for (const ExprRef& statement : *statements) {
            if (!statement) continue;
            if (returned) return;
            returned = statement.get();
        }
    }
    if (!returned || typeid(*returned) != typeid(ZLS_Expression_LoopReturn)) return;
    IZLS_Expression* value = static_cast<const ZLS_Expression_LoopReturn*>(returned)->child(0);
    IntegerPass* pass = value && typeid(*value) == typeid(ZLS_Expression_Math2Value)
                            ? static_cast<ZLS_Expression_Math2Value*>(value)->ReadyIntegerPass()
                            : nullptr;
    // Each name an instance member of int or long type: its record there,
    // by its slot in the layout's index.
    a.readCount = 0;
    const auto member = [&](std::size_t step, Ident name) -> Value* {
        const Member* m = std::as_const(members).find(name.view());
        const std::size_t* slot = layout.index.find(name.view());
        const ZLType* declared = m && !m->bStatic ? m->type->type() : nullptr;
        if (!slot || !declared ||
            (declared != IntegerTypes::intHandle() && declared != IntegerTypes::longHandle()))
            return nullptr;
        a.reads[a.readCount++] = {static_cast<std::uint32_t>(step),
                                  static_cast<std::uint32_t>(*slot)};
        return &self.member.peek(*slot);
    };
    a.only = pass && pass->bindBy(a.steps, member);
}

Ref<SInstance> SType::blankInstance(ZLS_Content& environment) {
    // NewStatic does nothing once both exist.
    if (!contentMemberCalc || !staticMemberInstance) [[unlikely]]
        NewStatic(environment.environment());
    auto instance = make<SInstance>(Ref<SType>(this));
    // Code an initialiser runs may change the class and so its layout: a
    // replaced one is retired, not freed.
    const InstanceLayout& layout = instanceLayout();
    std::size_t next = 0;
    instance->member.fill(layout.index, [&] {
        const InstanceLayout::Start& start = layout.members[next++];
        if (start.fixed) return MemberTable::Slot(start.handle, start.value);
        ValueRef r = initialValue(start.type, start.init, *contentMemberCalc, environment);
        // A record no one else holds is only a value; one that is held
        // stays shared, as the member's record.
        if (r->useCount() > 1) return MemberTable::Slot(std::move(r));
        return MemberTable::Slot(r->type, std::move(r->value));
    });
    return instance;
}

template <class Args>
ValueRef SType::newInstance(ZLS_Content& environment, Args params) {
    Ref<SInstance> instance = blankInstance(environment);
    if (const Function* ctor = constructor_.find(std::as_const(functions), Name))
        callMember(environment, instance.get(), ctor->nameIdent(Name), *ctor, params, true);
    return Value::make(handle(), Var(std::move(instance)));
}

const SType::Function* SType::constructor() {
    return constructor_.find(std::as_const(functions), Name);
}

// ---- Calls --------------------------------------------------------------------------

ValueRef SType::StaticCall(ZLS_Content& environment, std::u16string_view function, Params params,
                           MethodCache* cache) {
    if (cache) cache->cachefail = true;
    NewStatic(environment.environment());
    if (const Function* f = findFunction(function, cache)) {
        if (!f->bStatic) notImplemented();
        return runFunction(environment, *this, nullptr, f->nameIdent(function), *f,
                           f->expr_runtime.get(), params);
    }
    const Member* m = members.find(function);
    if (m && m->bStatic) {
        const ValueRef* stored = staticMemberInstance->find(function);
        return invokeStoredDelegate(stored ? stored->get() : nullptr, params);
    }
    notImplemented();
}

ValueRef SType::MemberCall(ZLS_Content& environment, const Var& object_this,
                           std::u16string_view func, Params params, MethodCache* cache) {
    if (cache) cache->cachefail = true;
    SInstance* instance = instanceIn(object_this);
    if (const Function* f = findFunction(func, cache))
        return callMember(environment, instance, f->nameIdent(func), *f, params);
    const Member* m = members.find(func);
    if (m && !m->bStatic && instance) {
        const ValueRef* stored = instance->member.find(func);
        return invokeStoredDelegate(stored ? stored->get() : nullptr, params);
    }
    notImplemented();
}

const SType::Function* SType::findFunction(std::u16string_view name, MethodCache* cache) const {
    return cache ? cache->scriptFunction.find(functions, name) : functions.find(name);
}

ValueRef SType::CallFound(ZLS_Content& parent, SInstance* self, Ident name, const Function& f,
                          std::span<ValueRef> handed) {
    if (!f.bStatic) return callMember(parent, self, name, f, handed);
    // NewStatic does nothing once both exist; calls come often enough to test here.
    if (!contentMemberCalc || !staticMemberInstance) NewStatic(parent.environment());
    return runFunction(parent, *this, nullptr, name, f, f.expr_runtime.get(), handed);
}

void SType::link(CallLink& site, const Function& f, std::size_t arguments, SInstance* self,
                 const IntegerFunction* integer) {
    if (bInterface || !f.plainParameters() || f.paramNames().size() != arguments) return;
    // The function's one arithmetic record, settled again in place as the
    // class changes.
    MemberArithmetic* arithmetic =
        self && arguments == 0 && !f.bStatic ? answeringArithmetic(f, *self) : nullptr;
    site.learn({handle_, functions.version(), &f, f.parametersVersion(), arithmetic, integer});
}

std::vector<ValueRef> DirectCall::release() {
    std::vector<ValueRef> records;
    call_->TakeArguments(records);
    return records;
}

ValueRef SType::MemberCallFound(ZLS_Content& parent, SInstance* self, Ident name, const Function& f,
                                std::span<ValueRef> handed, bool callerHoldsSelf) {
    return callMember(parent, self, name, f, handed, callerHoldsSelf);
}

template <class Args>
ValueRef SType::callMember(ZLS_Content& parent, SInstance* self, Ident name, const Function& f,
                           Args params, bool callerHoldsSelf) {
    if (f.bStatic) notImplemented();
    if (!bInterface)
        return runFunction(parent, *this, self, name, f, f.expr_runtime.get(), params,
                           callerHoldsSelf);
    // An interface runs the instance's own function under the interface's
    // parameter names.
    if (!self) throwError(ErrorKind::NullReference);
    const Function* own = std::as_const(self->type->functions).find(name.view());
    if (!own) throwError(ErrorKind::KeyNotFound);
    return runFunction(parent, *self->type, self, name, f, own->expr_runtime.get(), params,
                       callerHoldsSelf);
}

bool SType::hasMemberCall(std::u16string_view func) {
    return functions.contains(func);
}

ValueRef SType::StaticCallCache(ZLS_Content&, Params, MethodCache&) {
    notImplemented();
}

ValueRef SType::MemberCallCache(ZLS_Content&, const Var&, Params, MethodCache&) {
    notImplemented();
}

ValueRef SType::IndexGet(ZLS_Content&, const Var&, const Var&) {
    notImplemented();
}

void SType::IndexSet(ZLS_Content&, const Var&, const Var&, const Var&) {
    notImplemented();
}

// ---- Member reads and writes ------------------------------------------------------------

namespace {

ValueRef copyOf(const ValueRef* stored) {
    if (!stored) notImplemented();
    return Value::make((*stored)->type, (*stored)->value);
}

SInstance& instanceOf(const Var& object_this) {
    auto* instance = instanceIn(object_this);
    if (!instance) throwError(ErrorKind::NullReference);
    return *instance;
}

// The value a member declared as `declared` stores for `value`.
Var valueToStore(ZLS_Content& calling, const ZLType* declared, const Var& value) {
    if (value.isNone()) return value;
    const HostType* runtime = value.runtimeType();
    if (runtime == hostTypeOf(declared)) return value;
    if (auto* instance = instanceIn(value)) {
        if (instance->type.get() == stypeOf(declared)) return value;
        return convert(calling, instance->type->handle(), value, declared);
    }
    if (value.as<DeleEvent>()) return value;
    return convert(calling, ZLType::From(runtime), value, declared);
}

bool store(ZLS_Content& calling, ValueRef* stored, const Var& value) {
    if (!stored) notImplemented();
    Value& record = **stored;
    Var v = valueToStore(calling, record.type, value);
    ownBox(v);
    record.value = std::move(v);
    return true;
}

}  // namespace

ValueRef SType::StaticValueGet(ZLS_Content& environment, std::u16string_view valuename) {
    NewStatic(environment.environment());
    if (const ValueRef* stored = staticMemberInstance->find(valuename)) return copyOf(stored);
    return functionValue(nullptr, valuename);
}

ValueRef SType::MemberValueGet(ZLS_Content&, const Var& object_this,
                               std::u16string_view valuename) {
    SInstance& instance = instanceOf(object_this);
    if (const Value* stored = instance.member.peek(valuename))
        return Value::make(stored->type, stored->value);
    return functionValue(&instance, valuename);
}

// A function read through the class or an instance (Board.ByRank,
// player.Print) is a script-function value, as its bare name is inside the
// class: a static one through the class, an instance one through an
// instance.
ValueRef SType::functionValue(SInstance* self, std::u16string_view name) {
    const Function* f = std::as_const(functions).find(name);
    if (!f || f->bStatic != !self) notImplemented();
    return Value::make(
        ZLType::From(DeleFunction::staticType()),
        Var(make<DeleFunction>(Ref<SType>(this), Ref<SInstance>(self), std::u16string(name))));
}

bool SType::StaticValueSet(ZLS_Content& environment, std::u16string_view valuename,
                           const Var& value) {
    NewStatic(environment.environment());
    return store(environment, staticMemberInstance->find(valuename), value);
}

bool SType::MemberValueSet(ZLS_Content& environment, const Var& object_this,
                           std::u16string_view valuename, const Var& value) {
    return store(environment, instanceOf(object_this).member.find(valuename), value);
}

// ---- The class as a type ----------------------------------------------------------------

ZLS_Type_Class::ZLS_Type_Class(std::u16string keyword, bool bInterface, std::u16string filename)
    : keyword_(keyword),
      stype_(make<SType>(std::move(keyword), u"", std::move(filename), bInterface)) {}

Ref<IZLS_Value> ZLS_Type_Class::MakeValue(const Var& value) {
    auto leaf = make<ZLS_Value_ScriptValue>(stype_, Ref<SInstance>(value.as<SInstance>()));
    return leaf;
}

Var ZLS_Type_Class::ConvertTo(ZLS_Content& env, const Var& src, const ZLType* targetType) {
    if (targetType == type() || hostTypeOf(targetType) == &types::object()) return src;
    IZLS_Type* target = env.environment().GetType(targetType);
    for (const TypeRef& base : types_)
        if (base.get() == target) return src;
    notImplemented();
}

Var ZLS_Type_Class::Math2Value(ZLS_Content&, char16_t, const Var&, const Value&, const ZLType*&) {
    notImplemented();
}

bool ZLS_Type_Class::MathLogic(ZLS_Content&, logictoken code, const Var& left, const Value& right) {
    const bool same = left.object() == right.value.object();
    if (code == logictoken::equal) return same;
    if (code == logictoken::not_equal) return !same;
    notImplemented();
}

void ZLS_Type_Class::visitRefs(RefVisitor& v) const {
    for (const TypeRef& t : types_) v.visit(Ref<Object>(t));
    v.visit(Ref<Object>(stype_));
}

std::u16string ZLS_Value_ScriptValue::ToString() const {
    return value_type->handle()->Name() + u"|ZOKA.SInstance";
}

void ZLS_Value_ScriptValue::visitRefs(RefVisitor& v) const {
    v.visit(Ref<Object>(value_type));
    if (value_value.isObject()) v.visit(value_value.ref());
}

}  // namespace zoka
