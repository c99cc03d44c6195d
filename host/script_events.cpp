/*
 * Builds one delegate type per script event kind from a constant table and hands it out by kind.
 * Each row pairs a kind with a full name and a function that yields its parameter type. The table
 * is walked once, on the first request; each new type gets a callback that keeps its row and binds
 * the delegate's signature from it. Later requests only index the finished array.
 */
#include "host/script_events.h"

#include <array>

#include "core/binder.h"
#include "core/collections.h"
#include "core/delegate.h"
#include "host/dyn_object.h"

namespace zoka {
namespace {

// Null means the event carries no value; the binding callback then adds no parameter.
const HostType* noValue() {
    return nullptr;
}
const HostType* intValue() {
    return types::scalar(Kind::Int32);
}
const HostType* floatValue() {
    return types::scalar(Kind::Single);
}
const HostType* boolValue() {
    return types::scalar(Kind::Bool);
}
const HostType* textValue() {
    return &types::string();
}
const HostType* intList() {
    return &List::typeOf(*intValue());
}
const HostType* textList() {
    return &List::typeOf(types::string());
}
const HostType* intMap() {
    return &Dictionary::typeOf(*intValue(), *intValue());
}
const HostType* textMap() {
    return &Dictionary::typeOf(types::string(), types::string());
}
const HostType* bagValue() {
    return &DynObject::staticType();
}

struct EventRow {
    ScriptEvent kind;
    const char16_t* name;
    const HostType* (*parameter)();  // null: no parameter
};

constexpr std::array<EventRow, kScriptEventCount> kEvents{{
    {ScriptEvent::Void, u"DynScirptBehaviour+OnEvenVoid", &noValue},
    {ScriptEvent::Int, u"DynScirptBehaviour+OnEvenInt", &intValue},
    {ScriptEvent::Float, u"DynScirptBehaviour+OnEvenFloat", &floatValue},
    {ScriptEvent::Bool, u"DynScirptBehaviour+OnEvenBool", &boolValue},
    {ScriptEvent::String, u"DynScirptBehaviour+OnEvenString", &textValue},
    {ScriptEvent::IntList, u"DynScirptBehaviour+OnEvenIntList", &intList},
    {ScriptEvent::StringList, u"DynScirptBehaviour+OnEvenStringList", &textList},
    {ScriptEvent::IntMap, u"DynScirptBehaviour+OnEvenIntMap", &intMap},
    {ScriptEvent::StringMap, u"DynScirptBehaviour+OnEvenStringMap", &textMap},
    {ScriptEvent::DynObject, u"DynScirptBehaviour+OnEvenDynObject", &bagValue},
}};

// Row i must hold kind i, so no kind can be missing or listed twice. Otherwise a slot of the type
// array could stay null, and scriptEventType dereferences its slot unchecked.
constexpr bool inKindOrder() {
    for (std::size_t i = 0; i < kEvents.size(); ++i)
        if (static_cast<std::size_t>(kEvents[i].kind) != i) return false;
    return true;
}
static_assert(inKindOrder(), "one row per event kind, in the order of ScriptEvent");

using EventTypes = std::array<const HostType*, kScriptEventCount>;

const EventTypes& eventTypes() {
    // Never destroyed: descriptors outlive every object at exit.
    static const EventTypes& made = *[] {
        auto* t = new EventTypes{};
        for (const EventRow& row : kEvents) {
            // Points into the constant table, which lives as long as the program, so the callback
            // may keep it after this loop has ended.
            const EventRow* r = &row;
            (*t)[static_cast<std::size_t>(row.kind)] =
                new HostType(u"", row.name, TypeFlags::Delegate, [r](HostType& self) {
                    // OnEvenInt ends with one parameter, Int32; OnEvenVoid with an empty list.
                    std::vector<const HostType*> params;
                    if (const HostType* p = r->parameter()) params.push_back(p);
                    bindDelegateInvoke(self, types::voidType(), std::move(params));
                });
        }
        return t;
    }();
    return made;
}

}  // namespace

const HostType& scriptEventType(ScriptEvent kind) {
    return *eventTypes()[static_cast<std::size_t>(kind)];
}

// One call makes all ten.
ZOKA_DESCRIBE_AT_START(scriptEventType(ScriptEvent::Void))

}  // namespace zoka
