/*
 * Makes the descriptors of host types and answers questions about their members. Construction
 * fixes only names and flags; the first member question goes through ensureBound, which runs bind
 * to call the binding block, choose a default base and flatten inherited interfaces and methods
 * into lists. Constructed generic types and type parameters are interned under internMutex, so
 * that one type has one address, while named types register under a lock of their own. A
 * constructed type takes its members from its definition through substituteTypes, again only when
 * first asked.
 */
#include "core/host_type.h"

#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/exception.h"
#include "core/messages.h"
#include "core/utf.h"

namespace zoka {

namespace {

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view s) const noexcept {
        return std::hash<std::u16string_view>{}(s);
    }
};

// The named descriptors by full name. Never destroyed: descriptors outlive
// every object at exit.
struct NamedTypes {
    std::mutex mutex;
    std::unordered_map<std::u16string, const HostType*, NameHash, std::equal_to<>> byName;
};

// A function-local static is ready at its first use, so descriptors made by static initialisers
// elsewhere can register whatever the order in which those run.
NamedTypes& namedTypes() {
    static auto& table = *new NamedTypes();
    return table;
}

}  // namespace

HostType::HostType(std::u16string nameSpace, std::u16string name, std::uint32_t flags,
                   Binder binder, int arity)
    : HostType(Derived{}, std::move(nameSpace), std::move(name), flags, std::move(binder)) {
    open_ = arity > 0;
    arity_ = arity;
    // Registration comes last, when the names are in place. emplace leaves an existing entry
    // alone, and nothing removes one, so a descriptor made here has to stay at its address for as
    // long as lookups can happen.
    NamedTypes& table = namedTypes();
    std::lock_guard lock(table.mutex);
    table.byName.emplace(fullName_, this);
}

// fullName_ is built from the members, as the parameters have been moved from by then. That works
// because the class declares nameSpace_ and name_ before fullName_; members are initialised in
// declaration order, whatever the order written here.
HostType::HostType(Derived, std::u16string nameSpace, std::u16string name, std::uint32_t flags,
                   Binder binder)
    : nameSpace_(std::move(nameSpace)),
      name_(std::move(name)),
      fullName_(makeFullName(nameSpace_, name_)),
      flags_(flags),
      binder_(std::move(binder)) {}

const HostType* HostType::findByName(std::u16string_view fullName) {
    NamedTypes& table = namedTypes();
    std::lock_guard lock(table.mutex);
    const auto it = table.byName.find(fullName);
    return it == table.byName.end() ? nullptr : it->second;
}

std::u16string HostType::makeFullName(const std::u16string& ns, const std::u16string& name) {
    return ns.empty() ? name : ns + u"." + name;
}

std::string HostType::debugName() const {
    return utf16ToUtf8(fullName_);
}

// The acquire load pairs with the release store, so a thread that sees true also sees what bind
// wrote and skips call_once. If bind throws, the flag stays unset and the next question tries
// again. Nothing that runs inside bind may ask this same type for its members, since that would
// enter call_once again on a flag still in progress.
void HostType::ensureBound() const {
    if (bound_.load(std::memory_order_acquire)) return;
    std::call_once(once_, [this] {
        const_cast<HostType*>(this)->bind();
        bound_.store(true, std::memory_order_release);
    });
}

void HostType::bind() {
    if (binder_) {
        try {
            binder_(*this);
        } catch (...) {
            // A failed block runs again on the next question: start it clean.
            ownMethods_.clear();
            constructors_.clear();
            fields_.clear();
            events_.clear();
            enumMembers_.clear();
            ownInterfaces_.clear();
            base_ = nullptr;
            throw;
        }
    }
    // Dropped only after the block has succeeded. Should a later step throw, say because a base
    // fails to bind, the retry skips the block and adds no member twice.
    binder_ = nullptr;
    // A block that set no base gets a default one. The enum test comes before the value type test
    // because an enumeration may carry both flags. The value type and enum roots are excluded from
    // the value type case and fall through to object.
    if (!base_ && this != &types::object() && !isInterface() && !isGenericParameter()) {
        if (isEnum())
            base_ = &types::enumBase();
        else if (isDelegate())
            base_ = &types::multicastDelegate();
        else if (arrayRank() > 0)
            base_ = &types::arrayBase();
        else if (isValueType() && this != &types::valueType() && this != &types::enumBase())
            base_ = &types::valueType();
        else
            base_ = &types::object();
    }

    auto addInterface = [this](const HostType* t) {
        for (const HostType* known : allInterfaces_)
            if (known == t) return;
        allInterfaces_.push_back(t);
    };
    for (const HostType* own : ownInterfaces_) {
        addInterface(own);
        for (const HostType* inherited : own->interfaces()) addInterface(inherited);
    }
    if (base_)
        for (const HostType* inherited : base_->interfaces()) addInterface(inherited);

    // These pointers lead into ownMethods_, so that vector must not grow once this list is filled.
    for (const MethodInfo& m : ownMethods_) allMethods_.push_back(&m);
    if (base_) {
        // Return types and isStatic are not compared, so an own static method also hides an
        // inherited instance method with its name and parameter types. Parameter types compare by
        // address, which works because derived descriptors are interned.
        auto hidden = [this](const MethodInfo& m) {
            for (const MethodInfo& own : ownMethods_) {
                if (own.name != m.name || own.params.size() != m.params.size()) continue;
                bool same = true;
                for (std::size_t i = 0; i < own.params.size() && same; ++i)
                    same = own.params[i].type == m.params[i].type;
                if (same) return true;
            }
            return false;
        };
        for (const MethodInfo* m : base_->methods())
            if (!m->isStatic && !hidden(*m)) allMethods_.push_back(m);
    }
}

Kind HostType::scalarKind() const {
    ensureBound();
    return scalarKind_;
}

const HostType* HostType::base() const {
    ensureBound();
    return base_;
}

const std::vector<const HostType*>& HostType::interfaces() const {
    ensureBound();
    return allInterfaces_;
}

const std::vector<MethodInfo>& HostType::ownMethods() const {
    ensureBound();
    return ownMethods_;
}

const std::vector<const MethodInfo*>& HostType::methods() const {
    ensureBound();
    return allMethods_;
}

const std::vector<MethodInfo>& HostType::constructors() const {
    ensureBound();
    return constructors_;
}

const std::vector<FieldInfo>& HostType::fields() const {
    ensureBound();
    return fields_;
}

const std::vector<EventInfo>& HostType::events() const {
    ensureBound();
    return events_;
}

const std::vector<EnumMember>& HostType::enumMembers() const {
    ensureBound();
    return enumMembers_;
}

// The returned reference lets the caller finish the entry in place, but only until the next
// addMethod, which may move the vector's storage.
MethodInfo& HostType::addMethod(MethodInfo m) {
    m.declaringType = this;
    return ownMethods_.emplace_back(std::move(m));
}

MethodInfo& HostType::addConstructor(MethodInfo m) {
    m.declaringType = this;
    m.isConstructor = true;
    m.isStatic = true;
    m.name = u".ctor";
    m.returnType = this;
    return constructors_.emplace_back(std::move(m));
}

FieldInfo& HostType::addField(FieldInfo f) {
    f.declaringType = this;
    return fields_.emplace_back(std::move(f));
}

EventInfo& HostType::addEvent(EventInfo e) {
    e.declaringType = this;
    return events_.emplace_back(std::move(e));
}

void HostType::addEnumMember(std::u16string name, std::int64_t value) {
    enumMembers_.push_back({std::move(name), value});
}

Ref<Object> HostType::copyBox(const Object& box) const {
    ensureBound();
    return boxCopy_ ? boxCopy_(box) : nullptr;
}

// An empty result means that v can stay as it is: it holds no object, is the box's only holder,
// holds a reference type, or its type has no copy function.
Var sharedBoxCopy(const Var& v) {
    const Object* o = v.object();
    if (!o || o->useCount() <= 1) return {};
    const HostType& type = o->hostType();
    if (!type.isValueType()) return {};
    Ref<Object> copy = type.copyBox(*o);
    return copy ? Var(std::move(copy)) : Var();
}

void ownObjectBox(Var& v) {
    if (Var copy = sharedBoxCopy(v); !copy.isNone()) v = std::move(copy);
}

Var HostType::zeroValue() const {
    if (!isValueType()) return {};
    // Has to come before the switch: scalarKind gives an enumeration's underlying kind, so an
    // Int32 enumeration would otherwise yield a plain Int32 zero.
    if (isEnum()) return Var::enumValue(*this, 0);
    switch (scalarKind()) {
        case Kind::Bool:
            return Var(false);
        case Kind::Char:
            return Var(char16_t{0});
        case Kind::SByte:
            return Var(std::int8_t{0});
        case Kind::Byte:
            return Var(std::uint8_t{0});
        case Kind::Int16:
            return Var(std::int16_t{0});
        case Kind::UInt16:
            return Var(std::uint16_t{0});
        case Kind::Int32:
            return Var(std::int32_t{0});
        case Kind::UInt32:
            return Var(std::uint32_t{0});
        case Kind::Int64:
            return Var(std::int64_t{0});
        case Kind::UInt64:
            return Var(std::uint64_t{0});
        case Kind::Single:
            return Var(0.0f);
        case Kind::Double:
            return Var(0.0);
        case Kind::Decimal:
            return Var(Decimal{});
        default:
            break;
    }
    // A struct: its parameterless constructor builds the default value.
    for (const MethodInfo& c : constructors())
        if (c.params.empty()) return c.invoker->invoke(c, Var(), {});
    return {};
}

// Walks the type's structure and rebuilds only what is open. For Dictionary`2[T1,List`1[T0]] with
// typeArgs {Int32, String}, T1 becomes String, the inner list becomes List`1[Int32], and construct
// interns the result.
const HostType* substituteTypes(const HostType* t, std::span<const HostType* const> typeArgs,
                                std::span<const HostType* const> methodArgs) {
    if (!t || !t->containsGenericParameters()) return t;
    if (t->flags() & TypeFlags::TypeParameter) {
        const auto i = static_cast<std::size_t>(t->genericPosition());
        // A position beyond the span leaves the parameter in place; construct's binder passes no
        // method arguments, so generic methods of a constructed type keep theirs open.
        return i < typeArgs.size() ? typeArgs[i] : t;
    }
    if (t->flags() & TypeFlags::MethodParameter) {
        const auto i = static_cast<std::size_t>(t->genericPosition());
        return i < methodArgs.size() ? methodArgs[i] : t;
    }
    if (t->arrayRank() > 0) {
        const HostType& element = *substituteTypes(t->elementType(), typeArgs, methodArgs);
        return t->isArray() ? &HostType::arrayOf(element) : &HostType::array2DOf(element);
    }
    std::vector<const HostType*> args;
    const HostType* def;
    // A definition also stands for itself over its own parameters, because construct folds that
    // case into the definition. List`1 met inside its own members, with typeArgs {Int32}, thus has
    // T0 replaced and becomes List`1[Int32].
    if (t->isGenericDefinition()) {
        def = t;
        for (int i = 0; i < t->genericArity(); ++i)
            args.push_back(substituteTypes(&HostType::typeParameter(i), typeArgs, methodArgs));
    } else {
        def = t->genericDefinition();
        for (const HostType* a : t->genericArguments())
            args.push_back(substituteTypes(a, typeArgs, methodArgs));
    }
    return def ? &HostType::construct(*def, args) : t;
}

namespace {

MethodInfo substituteMethod(const MethodInfo& m, std::span<const HostType* const> typeArgs,
                            std::span<const HostType* const> methodArgs) {
    MethodInfo out = m;
    for (ParamInfo& p : out.params) p.type = substituteTypes(p.type, typeArgs, methodArgs);
    out.returnType = substituteTypes(out.returnType, typeArgs, methodArgs);
    return out;
}

struct ConstructedKey {
    const HostType* definition;
    std::vector<const HostType*> arguments;
    bool operator<(const ConstructedKey& o) const {
        return std::tie(definition, arguments) < std::tie(o.definition, o.arguments);
    }
};

// One lock serves construct and parameter and is not recursive: code holding it must not call
// either of them or run a binder.
std::mutex& internMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

const HostType& HostType::construct(const HostType& definition,
                                    std::span<const HostType* const> arguments) {
    if (!definition.isGenericDefinition())
        throwError(ErrorKind::InvalidOperation,
                   core::msg::notGenericDefinition(definition.fullName()));
    if (arguments.size() != static_cast<std::size_t>(definition.genericArity()))
        throwArgumentError(ErrorKind::Argument, core::msg::kGenericArity, u"instantiation");
    // typeParameter takes internMutex, so this comparison has to finish before construct takes the
    // lock.
    bool ownParameters = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!arguments[i]) throwError(ErrorKind::ArgumentNull);
        ownParameters = ownParameters && arguments[i] == &typeParameter(static_cast<int>(i));
    }
    // definition<T0..Tn> over its own parameters is the definition itself.
    if (ownParameters) return definition;

    // Never destroyed: descriptors must outlive every object at exit.
    static auto& interned = *new std::map<ConstructedKey, std::unique_ptr<HostType>>();
    std::lock_guard lock(internMutex());
    ConstructedKey key{&definition, {arguments.begin(), arguments.end()}};
    if (auto it = interned.find(key); it != interned.end()) return *it->second;

    std::u16string name = definition.fullName() + u"[";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i) name += u",";
        name += arguments[i]->fullName();
    }
    name += u"]";
    const HostType* def = &definition;
    // The binder runs after this call, when the caller's span may be gone, so it captures a vector
    // of its own.
    std::vector<const HostType*> args(arguments.begin(), arguments.end());
    Binder bind = [def, args](HostType& self) {
        // def->base() binds the definition, and only then can its ownInterfaces_ be read directly
        // on the next lines.
        self.base_ = substituteTypes(def->base(), args, {});
        for (const HostType* i : def->ownInterfaces_)
            self.ownInterfaces_.push_back(substituteTypes(i, args, {}));
        for (const MethodInfo& m : def->ownMethods()) self.addMethod(substituteMethod(m, args, {}));
        for (const MethodInfo& c : def->constructors()) {
            MethodInfo copy = substituteMethod(c, args, {});
            copy.declaringType = &self;
            copy.returnType = &self;
            self.constructors_.push_back(std::move(copy));
        }
        for (const FieldInfo& f : def->fields()) {
            FieldInfo& copy = self.addField(f);
            copy.type = substituteTypes(f.type, args, {});
        }
        for (const EventInfo& e : def->events()) {
            EventInfo& copy = self.addEvent(e);
            copy.handlerType = substituteTypes(e.handlerType, args, {});
        }
    };
    std::unique_ptr<HostType> type(new HostType(
        Derived{}, definition.nameSpace(), definition.name(),
        definition.flags() & ~std::uint32_t{TypeFlags::GenericDefinition}, std::move(bind)));
    type->fullName_ = std::move(name);
    type->definition_ = def;
    type->arguments_ = std::move(args);
    type->arity_ = 0;
    type->open_ = false;
    // One open argument makes the whole type open: Dictionary`2 over String and M0 still contains
    // a parameter.
    for (const HostType* a : type->arguments_) type->open_ = type->open_ || a->open_;
    return *interned.emplace(std::move(key), std::move(type)).first->second;
}

// Interned by flag and position alone, so position 0 of every generic type is the same descriptor,
// T0, and position 1 of every generic method is M1.
const HostType& HostType::parameter(std::uint32_t flag, int position) {
    static auto& interned =
        *new std::map<std::pair<std::uint32_t, int>, std::unique_ptr<HostType>>();
    std::lock_guard lock(internMutex());
    auto& slot = interned[{flag, position}];
    if (!slot) {
        std::u16string name = flag == TypeFlags::TypeParameter ? u"T" : u"M";
        for (char c : std::to_string(position)) name += static_cast<char16_t>(c);
        slot.reset(new HostType(Derived{}, u"", std::move(name), flag, nullptr));
        slot->position_ = position;
        slot->open_ = true;
    }
    return *slot;
}

const HostType& HostType::typeParameter(int position) {
    return parameter(TypeFlags::TypeParameter, position);
}

const HostType& HostType::methodParameter(int position) {
    return parameter(TypeFlags::MethodParameter, position);
}

}  // namespace zoka
