/*
 * Turns the messages that reach a node into text lines in a journal that several catchers can
 * share, so the order of the lines is the order of delivery. The table maps message names to
 * handlers, each handler puts its argument into words, and note() sets the label in front. The
 * journal is held by plain pointer and has to outlive the behaviour and its copies.
 */
#pragma once
// A behaviour for the toolkit tests: it writes what reaches it by name
// ("A:click", "A:press true", "A:drag (3, -4)", "A:picked", "A:changed
// false", "A:done <node name>") to a journal.

#include <string>

#include "core/utf.h"
#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/vectors.h"
#include "tests/engine/recorder.h"

namespace zoka::engine::ui::testing {

using engine::testing::Journal;
using engine::testing::Lines;

class Catcher : public Behaviour {
public:
    Catcher(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

    // A copy keeps the journal and the label, so a copied node writes lines that look just like
    // those of its template.
    Ref<Attachment> clone() const override { return make<Catcher>(*this); }

    const BehaviourTable& table() const override {
        // Built on the first call and shared by all catchers.
        static const BehaviourTable t = BehaviourTable::Builder<Catcher>()
                                            .message("OnClick", &Catcher::click)
                                            .message("OnPress", &Catcher::press)
                                            .message("OnDrag", &Catcher::drag)
                                            .message("Picked", &Catcher::picked)
                                            .message("Changed", &Catcher::changed)
                                            .message("Done", &Catcher::done)
                                            .build();
        return t;
    }

private:
    void note(const std::string& what) { journal_->add(label_ + ":" + what); }
    void click() { note("click"); }
    void press(const Var& down) { note(down.asBool() ? "press true" : "press false"); }
    void drag(const Var& delta) {
        const Vector2* d = delta.as<Vector2>();
        note(d ? "drag (" + std::to_string(static_cast<int>(d->x)) + ", " +
                     std::to_string(static_cast<int>(d->y)) + ")"
               : "drag ?");
    }
    void picked() { note("picked"); }
    void changed(const Var& on) { note(on.asBool() ? "changed true" : "changed false"); }
    void done(const Var& arg) {
        // The argument may be an attachment, which is named by the node it sits on, or a node
        // itself; anything else is written as "?".
        const Attachment* a = arg.as<Attachment>();
        const Node* n = arg.as<Node>();
        if (a && a->node()) n = a->node();
        note("done " + (n ? n->name() : std::string("?")));
    }

    Journal* journal_;
    std::string label_;
};

}  // namespace zoka::engine::ui::testing
