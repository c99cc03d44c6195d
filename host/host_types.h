#pragma once
// The host types that scripts see, under the keywords they write: the one
// table every script environment registers, so that all environments know
// the same types under the same keywords. It is the script-facing surface of
// the whole client, with the script functions the host calls by name.
//
// A row names its type by qualified name, found in the process's table of
// described types (HostType::findByName), so this layer includes none of the
// layers whose types it lists. Arrays and generic instances name none: they
// are built from the keyword, over the types of their element or argument
// keywords and the open definitions. A row whose type no linked code has
// described (a subsystem not built yet) is left out of the registration.
//
// Qualified names are the platform's: namespace "." name, and "+" between an
// outer and a nested type ("DynScirptBehaviour+OnEvenInt").

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/host_type.h"
#include "script/runtime/interfaces.h"

namespace zoka {

// The kinds of entry, as the table groups them.
enum class HostTypeGroup : std::uint8_t {
    Own,             // the program's own types
    OwnArrays,       // arrays of own types
    OwnCollections,  // generic collections of the language library over own types
    ScriptEngine,    // the script engine's types
    Engine,          // the game engine's types
    Toolkit,         // the UI widget toolkit's types
    Skeletal,        // the 2D skeletal animation runtime's types
    Language,        // the language library's types
};
inline constexpr std::size_t kHostTypeGroupCount = 8;

// How the binding is made. Both go through RegHelper_Type.MakeType, which
// picks the delegate binding of a delegate type by its signature.
enum class HostTypeBinding : std::uint8_t { General, Delegate };

struct HostTypeRow {
    HostTypeGroup group;
    HostTypeBinding binding;
    std::u16string_view keyword;   // as scripts write it; blanks are dropped
    std::u16string_view typeName;  // qualified; empty for an array or generic instance
};

// The 391 rows, in registration order.
std::span<const HostTypeRow> hostTypeTable();

// The keyword a row registers: its keyword without blanks.
std::u16string registeredKeyword(const HostTypeRow& row);

// The host type of a row, or null while it is not described.
const HostType* resolveHostType(const HostTypeRow& row);

struct HostTypeRegistration {
    std::size_t registered = 0;
    std::vector<const HostTypeRow*> missing;  // rows whose type is not described
};

// Registers the language library, then every row whose type resolves, in
// table order. A language-library keyword the environment already serves
// keeps its binding: its numeric, text and generic behaviour is what a plain
// binding would lose.
HostTypeRegistration registerHostTypes(IZLS_Environment& env);

}  // namespace zoka
