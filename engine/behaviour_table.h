#pragma once
// What a behaviour answers by name: message handlers (a message by name
// reaches every behaviour of a node that has a handler of that name) and
// routines that can be started by name. Each behaviour class declares one
// table, built once:
//
//   const BehaviourTable& Panel::table() const {
//       static const BehaviourTable t = BehaviourTable::Builder<Panel>()
//           .message("OnClick", &Panel::onClick)          // void ()
//           .message("Compile", &Panel::compile)          // void (const Var&)
//           .routine("FadeOut", &Panel::fadeOut)          // Routine (Var)
//           .build();
//       return t;
//   }
//
// A handler or routine takes none or one argument; a message sent without an
// argument passes none to a handler that takes one, and an argument sent to
// a handler that takes none is dropped. The same tables serve buttons wired
// in templates and messages from the platform.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/var.h"
#include "engine/routine.h"

namespace zoka::engine {

class Behaviour;

class BehaviourTable {
public:
    using Message = std::function<void(Behaviour&, const Var&)>;
    using RoutineFactory = std::function<Routine(Behaviour&, const Var&)>;

    template <class B>
    class Builder;

    // The handler or factory of that name, or none. A later entry of a name
    // overrides an earlier one (a class overriding what it included).
    const Message* message(std::string_view name) const;
    const RoutineFactory* routine(std::string_view name) const;

private:
    std::vector<std::pair<std::string, Message>> messages_;
    std::vector<std::pair<std::string, RoutineFactory>> routines_;
};

template <class B>
class BehaviourTable::Builder {
public:
    // A derived class starts from its base class's table.
    Builder& include(const BehaviourTable& base) {
        table_.messages_.insert(table_.messages_.end(), base.messages_.begin(),
                                base.messages_.end());
        table_.routines_.insert(table_.routines_.end(), base.routines_.begin(),
                                base.routines_.end());
        return *this;
    }
    Builder& message(std::string name, void (B::*handler)()) {
        table_.messages_.emplace_back(std::move(name), [handler](Behaviour& b, const Var&) {
            (static_cast<B&>(b).*handler)();
        });
        return *this;
    }
    Builder& message(std::string name, void (B::*handler)(const Var&)) {
        table_.messages_.emplace_back(std::move(name), [handler](Behaviour& b, const Var& arg) {
            (static_cast<B&>(b).*handler)(arg);
        });
        return *this;
    }
    Builder& routine(std::string name, Routine (B::*factory)()) {
        table_.routines_.emplace_back(std::move(name), [factory](Behaviour& b, const Var&) {
            return (static_cast<B&>(b).*factory)();
        });
        return *this;
    }
    // A routine's argument is taken by value: a coroutine keeps its
    // parameters past the caller's statement.
    Builder& routine(std::string name, Routine (B::*factory)(Var)) {
        table_.routines_.emplace_back(std::move(name), [factory](Behaviour& b, const Var& arg) {
            return (static_cast<B&>(b).*factory)(arg);
        });
        return *this;
    }
    BehaviourTable build() { return std::move(table_); }

private:
    BehaviourTable table_;
};

}  // namespace zoka::engine
