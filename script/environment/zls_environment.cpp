/*
 * Keeps the registries through which scripts reach types and functions: types by handle, types by
 * keyword, and functions by name. Registration funnels through RegType, which updates both type
 * maps and teaches the token parser the keyword, so later parsing sees it as a type name. Lookup
 * by handle passes a small cache of raw pointers and binds an unknown host type on first use;
 * lookup by keyword can build a generic instance, recursing through its arguments. The maps own
 * the types, and the cache must be emptied whenever they change through RegType.
 */
#include "script/environment/zls_environment.h"

#include <array>
#include <cstdint>

#include "core/collections.h"
#include "core/exception.h"
#include "core/number_text.h"
#include "core/reflection.h"
#include "script/compiler/zls_token_parser.h"
#include "script/environment/messages.h"
#include "script/runtime/builtin_types.h"
#include "script/runtime/function_trace.h"
#include "script/runtime/numeric_types.h"
#include "script/runtime/reg_helper_type.h"

namespace zoka {
namespace {

// The built-in types, in the order an environment registers them.
constexpr std::array<std::u16string_view, 16> kBuiltinOrder = {
    u"int",  u"uint", u"float", u"double", u"string", u"var",   u"bool", u"()=>",
    u"(){}", u"byte", u"char",  u"ushort", u"sbyte",  u"short", u"long", u"ulong"};

// The argument keywords of a generic keyword, from the text after its first
// "<": each runs to a "," at depth 0 or to the ">" that closes the list;
// "<" and ">" inside an argument nest. Blanks are kept.
std::vector<std::u16string_view> genericArguments(std::u16string_view text) {
    // For "string,List<int>>" the comma at depth 0 ends "string", the inner "<" and ">" cancel
    // out, and the last ">" takes depth to -1 and ends "List<int>". Text after that closing ">" is
    // ignored.
    std::vector<std::u16string_view> args;
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'<') {
            ++depth;
        } else if (c == u'>' && --depth < 0) {
            args.push_back(text.substr(start, i - start));
            return args;
        } else if (c == u',' && depth == 0) {
            args.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The list was never closed, so even the arguments already split off are dropped; callers read
    // an empty result as malformed.
    return {};
}

// The slot of a handle among the recent ones: bits of a multiplicative
// hash of its address.
std::size_t recentSlot(const ZLType* type, std::size_t slots) noexcept {
    // The slot comes from the upper half of the product, because aligned addresses share their low
    // bits and would crowd into few slots.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    const std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type));
    return static_cast<std::size_t>((h * kMultiplier) >> 32) % slots;
}

}  // namespace

ZLS_Environment::ZLS_Environment(Ref<IZLS_Logger> logger, InfoLog info)
    : logger_(logger),
      tokenParser_(make<ZLS_TokenParser>()),
      compiler_(make<ZLS_Expression_Compiler>(logger, info)),
      info_(std::move(info)) {
    // Must run after tokenParser_ exists, since RegType adds each keyword to its type names.
    registerBuiltins();
}

// Each keyword in kBuiltinOrder must come from one of the two factories, as the result of find is
// dereferenced unchecked. The maps are filled first so that registration follows the table's order
// and not the factories'.
void ZLS_Environment::registerBuiltins() {
    OrderedMap<TypeRef> builtins;
    for (TypeRef& t : makeNumericTypes()) builtins.set(t->keyword(), t);
    for (TypeRef& t : makeBuiltinTypes()) builtins.set(t->keyword(), t);
    for (std::u16string_view keyword : kBuiltinOrder) RegType(*builtins.find(keyword));
    RegType(RegHelper_Type::MakeType(types::object(), u"object"));
    RegType(RegHelper_Type::MakeType(List::definition(), u"List"));
    RegType(RegHelper_Type::MakeType(Dictionary::definition(), u"Dictionary"));
    // The null type has no handle: it is found by keyword only.
    typess_.set(u"null", *builtins.find(u"null"));
    RegFunction(make<FunctionTrace>());
}

std::u16string ZLS_Environment::version() const {
    return std::u16string(msg::kEnvironmentVersion);
}

void ZLS_Environment::setLogger(Ref<IZLS_Logger> logger) {
    // The compiler gets its copy first; the move below leaves the parameter empty.
    compiler_->setLogger(logger);
    logger_ = std::move(logger);
}

// The latest registration wins for both handle and keyword. A type with an empty keyword is
// reachable by handle only.
void ZLS_Environment::RegType(const TypeRef& type) {
    if (!type || !type->type()) throwError(ErrorKind::Argument, msg::kTypeWithoutHandle);
    // Done before the maps change: replacing an entry may release the last reference to a type
    // that the cache still points to.
    forgetRecent();
    types_[type->type()] = type;
    const std::u16string& keyword = type->keyword();
    if (keyword.empty()) return;
    typess_.set(keyword, type);
    TokenNameList& names = tokenParser_->types();
    if (!names.contains(keyword)) names.add(keyword);
}

IZLS_Type* ZLS_Environment::GetType(const ZLType* type) {
    if (!type) {
        if (!nullType_) nullType_ = GetTypeByKeywordQuiet(u"null");
        return nullType_;
    }
    // One entry per slot: a colliding handle simply overwrites it. An empty slot cannot match,
    // because null was dealt with above.
    RecentType& recent = recent_[recentSlot(type, kRecentTypes)];
    if (recent.handle == type) return recent.type;
    IZLS_Type* found = findOrRegister(type);
    // Written only after findOrRegister returns, since a registration in there clears the whole
    // cache, this slot included.
    recent = {type, found};
    return found;
}

void ZLS_Environment::forgetRecent() noexcept {
    recent_.fill({});
    nullType_ = nullptr;
}

// A handle without a host type is a script class and must already be registered; a host type is
// bound on demand, with its own text as keyword.
IZLS_Type* ZLS_Environment::findOrRegister(const ZLType* type) {
    if (auto it = types_.find(type); it != types_.end()) return it->second.get();
    const HostType* host = type->type();
    if (!host)
        throwError(ErrorKind::InvalidOperation,
                   std::u16string(msg::kClassNotRegistered) + type->Name());
    const std::u16string text = type->ToString();
    if (info_) info_(std::u16string(msg::kTypeAutoRegistered) + text);
    TypeRef made = RegHelper_Type::MakeType(*host, text);
    RegType(made);
    return made.get();
}

IZLS_Type* ZLS_Environment::GetTypeByKeyword(std::u16string_view keyword) {
    return typeByKeyword(keyword, 0);
}

IZLS_Type* ZLS_Environment::GetTypeByKeywordQuiet(std::u16string_view keyword) {
    const TypeRef* t = typess_.find(keyword);
    return t ? t->get() : nullptr;
}

// The exact keyword is tried first, so an instance is built once and then found by its text.
// Spelling counts: "List<int>" and "List< int>" are different keywords.
IZLS_Type* ZLS_Environment::typeByKeyword(std::u16string_view keyword, int depth) {
    if (keyword.empty()) return nullptr;
    if (IZLS_Type* t = GetTypeByKeywordQuiet(keyword)) return t;
    if (keyword.back() == u'>') {
        const std::size_t open = keyword.find(u'<');
        if (open == std::u16string_view::npos)
            throwError(ErrorKind::Argument,
                       std::u16string(msg::kGenericWithoutOpen) + std::u16string(keyword));
        const std::u16string_view arguments = keyword.substr(open + 1);
        // An unclosed list gives 0: "List<List<int>" leaves "List<int>", whose brackets balance
        // without closing the outer one. constructGeneric then refuses it.
        const std::size_t count = genericArguments(arguments).size();
        if (const HostType* definition = genericDefinition(keyword.substr(0, open), count))
            return constructGeneric(keyword, *definition, arguments, depth);
    }
    logger_->Log_Error(std::u16string(msg::kTypeNotRegistered) + std::u16string(keyword));
    return nullptr;
}

// The open definition a generic keyword names: the one registered under
// its base keyword, or, when that takes another number of type arguments
// (or is none), the one registered under the base keyword and that number
// as the platform writes it ("Func`2" for Func<int,int>).
const HostType* ZLS_Environment::genericDefinition(std::u16string_view base,
                                                   std::size_t count) const {
    const auto definitionOf = [this](std::u16string_view name) -> const HostType* {
        const TypeRef* t = typess_.find(name);
        const HostType* h = t ? hostTypeOf((*t)->type()) : nullptr;
        return h && h->isGenericDefinition() ? h : nullptr;
    };
    const HostType* named = definitionOf(base);
    if (named && static_cast<std::size_t>(named->genericArity()) == count) return named;
    std::u16string counted(base);
    counted += u"`" + formatInteger(static_cast<std::int64_t>(count));
    if (const HostType* byCount = definitionOf(counted)) return byCount;
    // Without an exact match the base definition is still returned; null, when the base names no
    // generic definition either, makes typeByKeyword log the keyword and return null.
    return named;
}

// A generic instance keyword such as "Dictionary<string,List<int>>": each
// argument is looked up (and built) first; a script class stands as the host
// object type. The binding is registered under the whole keyword.
IZLS_Type* ZLS_Environment::constructGeneric(std::u16string_view keyword,
                                             const HostType& definition,
                                             std::u16string_view arguments, int depth) {
    const std::u16string whole(keyword);
    // Bounds the mutual recursion with typeByKeyword, which a deeply nested keyword would
    // otherwise drive as far as its text goes.
    if (depth >= kMaxGenericDepth)
        throwError(ErrorKind::Exception, std::u16string(msg::kGenericTooDeep) + whole);
    const std::vector<std::u16string_view> names = genericArguments(arguments);
    if (names.empty())
        throwError(ErrorKind::Exception, std::u16string(msg::kGenericArgument) + whole);
    std::vector<const HostType*> hostArgs;
    for (std::u16string_view name : names) {
        // Nested instances get registered on the way, and stay so even if a later argument fails.
        IZLS_Type* arg = typeByKeyword(name, depth + 1);
        if (!arg) throwError(ErrorKind::Exception, std::u16string(msg::kGenericArgument) + whole);
        const HostType* host = hostTypeOf(arg->type());
        hostArgs.push_back(host ? host : &types::object());
    }
    TypeRef binding =
        RegHelper_Type::MakeType(reflect::constructGeneric(definition, hostArgs), whole);
    RegType(binding);
    return binding.get();
}

void ZLS_Environment::RegFunction(const Ref<IZLS_Function>& func) {
    calls_.set(func->keyword(), func);
}

// Raises on an unknown name, so callers never receive null for a missing entry.
IZLS_Function* ZLS_Environment::GetFunction(std::u16string_view name) {
    const Ref<IZLS_Function>* f = calls_.find(name);
    if (!f)
        throwError(ErrorKind::Exception,
                   std::u16string(msg::kFunctionNotFound) + std::u16string(name));
    return f->get();
}

// Both type maps are walked because neither covers the other: the null type is only under its
// keyword, types without keyword only under their handle. The cached raw pointers own nothing and
// are left out.
void ZLS_Environment::visitRefs(RefVisitor& v) const {
    for (const auto& [_, t] : types_) v.visit(Ref<Object>(t));
    for (const auto& [_, t] : typess_) v.visit(Ref<Object>(t));
    for (const auto& [_, f] : calls_) v.visit(Ref<Object>(f));
    v.visit(Ref<Object>(logger_));
    v.visit(Ref<Object>(tokenParser_));
    v.visit(Ref<Object>(compiler_));
}

}  // namespace zoka
