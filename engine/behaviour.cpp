/*
 * Starts and stops a behaviour's routines and gives scripts access to them by name. The routines
 * are handed to the engine's runner, reached through node and world, so these calls need the
 * behaviour to be on a node. A start by name finds a factory in the behaviour's table, makes the
 * routine and goes through the same check as a direct start.
 */
#include "engine/behaviour.h"

#include "core/binder.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/failure.h"
#include "engine/log.h"
#include "engine/messages.h"

namespace zoka::engine {

const BehaviourTable& Behaviour::table() const {
    // One empty table is shared by every behaviour that does not override this, so lookups by name
    // find nothing there.
    static const BehaviourTable none;
    return none;
}

bool Behaviour::startRoutine(std::string name, Routine routine) {
    Node* n = node();
    // The node test comes first because activeInTree() needs a node. The warning can therefore be
    // written with a null node.
    if (!n || !n->activeInTree()) {
        writeLog(LogSeverity::Warning, subjectText(msg::kRoutineOnInactive,
                                                   name.empty() ? msg::kUnnamedRoutine : name, n));
        return false;
    }
    n->world()->engine().routines().start(*this, std::move(name), std::move(routine));
    return true;
}

bool Behaviour::startRoutineByName(std::string_view name, const Var& arg) {
    // table() is virtual, so the lookup uses the table of the actual class.
    const BehaviourTable::RoutineFactory* factory = table().routine(name);
    if (!factory) {
        writeLog(LogSeverity::Error, subjectText(msg::kRoutineUnknown, name, node()));
        return false;
    }
    // The factory runs before startRoutine checks the node, so on an inactive node a routine is
    // made and then dropped, and the result is false.
    return startRoutine(std::string(name), (*factory)(*this, arg));
}

void Behaviour::stopRoutines(std::string_view name) {
    // Off a node there is no way to the runner, so the call does nothing.
    if (Node* n = node()) n->world()->engine().routines().stop(*this, name);
}

void Behaviour::stopAllRoutines() {
    if (Node* n = node()) n->world()->engine().routines().stopAll(*this);
}

const HostType& Behaviour::staticType() {
    static const HostType type = describe<Behaviour>(
        u"Engine", u"Behaviour",
        [](TypeBuilder<Behaviour>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .property(u"isActiveAndEnabled", &Behaviour::isActiveAndEnabled)
                .method(u"startRoutine",
                        [](Behaviour& self, std::u16string name) {
                            // Script names are UTF-16 while the table is searched in UTF-8, hence
                            // the conversion. This overload passes no argument, so the factory
                            // receives an empty Var.
                            return self.startRoutineByName(utf16ToUtf8(name));
                        })
                .arg(u"name")
                .method(u"startRoutine",
                        [](Behaviour& self, std::u16string name, Var arg) {
                            return self.startRoutineByName(utf16ToUtf8(name), arg);
                        })
                .args(u"name", u"arg")
                .method(u"stopRoutines",
                        [](Behaviour& self, std::u16string name) {
                            self.stopRoutines(utf16ToUtf8(name));
                        })
                .arg(u"name")
                .method(u"stopAllRoutines", &Behaviour::stopAllRoutines);
        },
        TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(Behaviour::staticType())

}  // namespace zoka::engine
