#include "host/host_types.h"

#include <array>
#include <utility>

#include "script/environment/language_library.h"
#include "script/runtime/reg_helper_type.h"

namespace zoka {
namespace {

// The language's own names of the basic types.
struct Alias {
    std::u16string_view keyword;
    std::u16string_view typeName;
};
constexpr std::array<Alias, 15> kAliases{{
    {u"int", u"System.Int32"},
    {u"uint", u"System.UInt32"},
    {u"long", u"System.Int64"},
    {u"ulong", u"System.UInt64"},
    {u"short", u"System.Int16"},
    {u"ushort", u"System.UInt16"},
    {u"byte", u"System.Byte"},
    {u"sbyte", u"System.SByte"},
    {u"float", u"System.Single"},
    {u"double", u"System.Double"},
    {u"decimal", u"System.Decimal"},
    {u"bool", u"System.Boolean"},
    {u"char", u"System.Char"},
    {u"string", u"System.String"},
    {u"object", u"System.Object"},
}};

// Generic keywords nest a few levels in real tables; a deeper one is no row.
constexpr int kMaxNesting = 16;

const HostType* resolveKeyword(std::u16string_view keyword, int depth);

// The row of a keyword that names its type, or null.
const HostTypeRow* namedRow(std::u16string_view keyword) {
    for (const HostTypeRow& row : hostTypeTable())
        if (row.keyword == keyword && !row.typeName.empty()) return &row;
    return nullptr;
}

const HostType* leafType(std::u16string_view keyword) {
    for (const Alias& a : kAliases)
        if (a.keyword == keyword) return HostType::findByName(a.typeName);
    const HostTypeRow* row = namedRow(keyword);
    return row ? HostType::findByName(row->typeName) : nullptr;
}

// The open definition of `name` with `arity` parameters: the one a row
// names, else the language library's of that name.
const HostType* genericDefinition(std::u16string_view name, std::size_t arity) {
    const HostType* def = nullptr;
    if (const HostTypeRow* row = namedRow(name))
        def = HostType::findByName(row->typeName);
    else if (arity < 10)
        def = HostType::findByName(u"System.Collections.Generic." + std::u16string(name) + u"`" +
                                   static_cast<char16_t>(u'0' + arity));
    const bool fits =
        def && def->isGenericDefinition() && static_cast<std::size_t>(def->genericArity()) == arity;
    return fits ? def : nullptr;
}

// The argument keywords between the outer "<" and ">", split at the commas
// outside nested brackets; none when the brackets do not pair.
std::vector<std::u16string_view> typeArguments(std::u16string_view inner) {
    std::vector<std::u16string_view> args;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char16_t c = inner[i];
        if (c == u'<') ++depth;
        if (c == u'>' && --depth < 0) return {};
        if (c == u',' && depth == 0) {
            args.push_back(inner.substr(start, i - start));
            start = i + 1;
        }
    }
    if (depth != 0) return {};
    args.push_back(inner.substr(start));
    return args;
}

const HostType* genericInstance(std::u16string_view keyword, int depth) {
    const std::size_t open = keyword.find(u'<');
    if (open == std::u16string_view::npos || open == 0) return nullptr;
    const auto args = typeArguments(keyword.substr(open + 1, keyword.size() - open - 2));
    if (args.empty()) return nullptr;
    const HostType* def = genericDefinition(keyword.substr(0, open), args.size());
    if (!def) return nullptr;
    std::vector<const HostType*> types;
    for (std::u16string_view a : args) {
        const HostType* t = resolveKeyword(a, depth + 1);
        if (!t) return nullptr;
        types.push_back(t);
    }
    return &HostType::construct(*def, types);
}

// 1. "T[]": the array of T. 2. "T[,]": the two-dimensional array of T.
// 3. "Name<A,B>": the open definition over the arguments. 4. A basic type's
// keyword, or the keyword of a row that names its type.
const HostType* resolveKeyword(std::u16string_view keyword, int depth) {
    if (keyword.empty() || depth > kMaxNesting) return nullptr;
    for (const std::u16string_view suffix : {u"[]", u"[,]"}) {
        if (!keyword.ends_with(suffix)) continue;
        const HostType* element =
            resolveKeyword(keyword.substr(0, keyword.size() - suffix.size()), depth + 1);
        if (!element) return nullptr;
        return suffix == u"[]" ? &HostType::arrayOf(*element) : &HostType::array2DOf(*element);
    }
    if (keyword.back() == u'>') return genericInstance(keyword, depth);
    return leafType(keyword);
}

}  // namespace

std::u16string registeredKeyword(const HostTypeRow& row) {
    std::u16string keyword;
    for (char16_t c : row.keyword)
        if (c != u' ') keyword += c;
    return keyword;
}

const HostType* resolveHostType(const HostTypeRow& row) {
    if (!row.typeName.empty()) return HostType::findByName(row.typeName);
    return resolveKeyword(registeredKeyword(row), 0);
}

HostTypeRegistration registerHostTypes(IZLS_Environment& env) {
    registerLanguageLibrary(env);
    HostTypeRegistration done;
    for (const HostTypeRow& row : hostTypeTable()) {
        const HostType* type = resolveHostType(row);
        if (!type) {
            done.missing.push_back(&row);
            continue;
        }
        const std::u16string keyword = registeredKeyword(row);
        if (row.group != HostTypeGroup::Language || !env.GetTypeByKeywordQuiet(keyword))
            env.RegType(RegHelper_Type::MakeType(*type, keyword));
        ++done.registered;
    }
    return done;
}

}  // namespace zoka
