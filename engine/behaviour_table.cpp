/*
 * Resolves a name to a stored handler or factory by a linear search shared by both lists, giving
 * null when nothing matches.
 */
#include "engine/behaviour_table.h"

namespace zoka::engine {
namespace {

template <class Entries>
auto* lookUp(const Entries& entries, std::string_view name) {
    // Walking from the back meets a class's own entry before the one include() copied in ahead of
    // it.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->first == name) return &it->second;
    }
    return static_cast<decltype(&entries.front().second)>(nullptr);
}

}  // namespace

const BehaviourTable::Message* BehaviourTable::message(std::string_view name) const {
    return lookUp(messages_, name);
}

const BehaviourTable::RoutineFactory* BehaviourTable::routine(std::string_view name) const {
    return lookUp(routines_, name);
}

}  // namespace zoka::engine
