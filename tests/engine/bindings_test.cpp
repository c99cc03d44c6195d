// What scripts see of the engine: the binding blocks of scene objects,
// attachments, behaviours, the clocks and the scenes, called through the
// reflection operations the script runtime uses.

#include <gtest/gtest.h>

#include "core/array.h"
#include "core/exception.h"
#include "core/reflection.h"
#include "core/string.h"
#include "core/string_builder.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "recorder.h"
#include "tests/support/error_kinds.h"

namespace zoka::engine {
namespace {

using testing::Journal;
using testing::Lines;
using testing::Recorder;

// Decides a match by argument count alone. With two parameters of which the second is optional,
// counts 1 and 2 fit, while 0 leaves a required one open and 3 is too many.
bool takes(const MethodInfo& m, std::size_t count) {
    if (m.params.size() < count) return false;
    for (std::size_t i = count; i < m.params.size(); ++i) {
        if (!m.params[i].optional) return false;
    }
    return true;
}

// Calls the member `name` of `type` that takes `args.size()` arguments (the
// rest optional).
Var call(const HostType& type, const Var& self, std::u16string_view name,
         std::vector<Var> args = {}) {
    // The first member that fits by name and count is the one called. Argument types play no part,
    // so two overloads that accept the same count would be told apart only by their order in
    // methods().
    for (const MethodInfo* m : type.methods()) {
        if (m->name != name || !takes(*m, args.size())) continue;
        // Reflection takes every argument; the script runtime fills defaults.
        for (std::size_t i = args.size(); i < m->params.size(); ++i) {
            // The defaults are appended in parameter order, so each lands at its own position. The
            // list was taken by value, and the caller's arguments stay as they were.
            args.push_back(m->params[i].defaultValue);
        }
        return reflect::invoke(*m, self, args);
    }
    ADD_FAILURE() << "no member " << utf16ToUtf8(name) << " of " << args.size() << " arguments";
    return {};
}

// Calls a generic member made concrete for `typeArgument`.
Var callGeneric(const HostType& type, const Var& self, std::u16string_view name,
                const HostType& typeArgument, std::vector<Var> args = {}) {
    // The lookup goes by name only and no defaults are filled in afterwards, so callers give the
    // full argument list, as with the flag for attachmentsInDescendants.
    const MethodInfo* definition = reflect::findMethod(type, name);
    EXPECT_NE(definition, nullptr);
    const HostType* arguments[] = {&typeArgument};
    return reflect::invoke(reflect::makeGenericMethod(*definition, arguments), self, args);
}

Var text(std::u16string s) {
    return Var(String::make(std::move(s)));
}

// A value that holds no text gives a marker string, so a wrong result shows up as a readable
// mismatch in the comparison instead of a null access.
std::u16string textOf(const Var& v) {
    const String* s = v.as<String>();
    return s ? s->text() : u"(not a text)";
}

// Gives the kind of the HostError thrown by `f`. When nothing is thrown the answer is
// ErrorKind::Exception, so a test that expects a more specific kind also fails if the call
// succeeds. Exceptions that are not a HostError pass through to the test runner.
ErrorKind kindOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const HostError& e) {
        return test::exactKind(e);
    }
    return ErrorKind::Exception;
}

class BindingsTest : public ::testing::Test {
protected:
    const HostType& nodeType = Node::staticType();

    // Members are destroyed in reverse order, so the engine goes first, while the log sink is
    // still installed and the journal handed to the recorders still exists. Keep the engine last.
    CaptureLogSink log;
    ScopedLogSink guard{log};
    Journal journal;
    Engine engine;
};

TEST_F(BindingsTest, ScriptsMakeNameFindAndArrangeSceneObjects) {
    // A constructor has no instance yet, so an empty Var stands in for self and the new object
    // comes back as the result.
    const Var box = reflect::invoke(*reflect::firstConstructor(nodeType), Var(), {{text(u"Box")}});
    Node* n = box.as<Node>();
    ASSERT_NE(n, nullptr);
    // The constructor was given only a name, so the node got its world from the running engine.
    EXPECT_EQ(n->world(), &engine.world());
    EXPECT_EQ(textOf(call(nodeType, box, u"get_name")), u"Box");
    call(nodeType, box, u"set_name", {text(u"Panel")});
    // Static members are called with an empty self too. Finding the node by its new name also
    // shows that set_name reached the world's lookup.
    EXPECT_EQ(call(nodeType, Var(), u"find", {text(u"Panel")}).as<Node>(), n);
    Node& child = engine.world().create("Child", n);
    EXPECT_EQ(call(nodeType, box, u"get_childCount").asSigned(), 1);
    EXPECT_EQ(call(nodeType, box, u"findChild", {text(u"Child")}).as<Node>(), &child);
    EXPECT_EQ(call(nodeType, box, u"childAt", {Var(0)}).as<Node>(), &child);
    // With one child, 0 is the only valid index; an index equal to the child count is already out
    // of range.
    EXPECT_EQ(kindOf([&] { call(nodeType, box, u"childAt", {Var(1)}); }),
              ErrorKind::ArgumentOutOfRange);
    EXPECT_EQ(call(nodeType, Var(Ref<Node>(&child)), u"ancestor", {Var(1)}).as<Node>(), n);
    // Only the parent is switched off. The child keeps its own flag, yet counts as inactive in the
    // tree because an ancestor is inactive.
    call(nodeType, box, u"setActive", {Var(false)});
    EXPECT_FALSE(child.activeInTree());
    EXPECT_FALSE(call(nodeType, Var(Ref<Node>(&child)), u"get_activeInTree").asBool());
    EXPECT_TRUE(call(nodeType, Var(Ref<Node>(&child)), u"get_activeOwn").asBool());
    // The one-argument form keeps local values; the parent property too.
    call(nodeType, Var(Ref<Node>(&child)), u"set_parent", {Var()});
    // An empty Var passed as the parent detaches the child.
    EXPECT_EQ(child.parent(), nullptr);
}

TEST_F(BindingsTest, AttachmentsAreFoundAndAddedByType) {
    Node& n = engine.world().create("N");
    Recorder& r = n.add<Recorder>(journal, "r");
    const Var self{Ref<Node>(&n)};
    const HostType& behaviour = Behaviour::staticType();
    // The node holds a Recorder but is asked for a Behaviour, so the lookup matches derived types
    // as well as the exact one.
    EXPECT_EQ(callGeneric(nodeType, self, u"attachment", behaviour).as<Recorder>(), &r);
    const Var all = callGeneric(nodeType, self, u"attachments", behaviour);
    ASSERT_NE(all.as<Array>(), nullptr);
    EXPECT_EQ(all.as<Array>()->length(), 1u);
    // Looking up a type that the node does not hold gives none without an error; adding a type
    // that is no attachment, further down, is an argument error.
    EXPECT_TRUE(callGeneric(nodeType, self, u"attachment", Node::staticType()).isNone());
    // The node has no children, so the one result is its own recorder: the search starts at the
    // node itself.
    EXPECT_EQ(callGeneric(nodeType, self, u"attachmentsInDescendants", behaviour, {Var(true)})
                  .as<Array>()
                  ->length(),
              1u);
    // A type that is no attachment cannot be added.
    EXPECT_EQ(
        kindOf([&] { callGeneric(nodeType, self, u"addAttachment", StringBuilder::staticType()); }),
        ErrorKind::Argument);
    // The refused add left nothing behind; the recorder is still the only attachment.
    EXPECT_EQ(n.allAttachments().size(), 1u);
}

TEST_F(BindingsTest, MessagesAndRoutinesByName) {
    Node& n = engine.world().create("N");
    Recorder& r = n.add<Recorder>(journal, "r");
    // Empties the journal of what adding the recorder may have written, so that the comparison
    // below covers just the calls made here.
    journal.take();
    call(nodeType, Var(Ref<Node>(&n)), u"send", {text(u"Echo"), text(u"x")});
    call(nodeType, Var(Ref<Node>(&n)), u"broadcast", {text(u"Ping")});
    const HostType& behaviour = Behaviour::staticType();
    // The routine runs up to its first wait inside this call: "r:count 2" is in the journal
    // although no frame has been run.
    EXPECT_TRUE(call(behaviour, Var(Ref<Recorder>(&r)), u"startRoutine", {text(u"Count"), Var(2)})
                    .asBool());
    EXPECT_EQ(journal.take(), (Lines{"r:echo x", "r:ping", "r:count 2"}));
    call(behaviour, Var(Ref<Recorder>(&r)), u"stopRoutines", {text(u"Count")});
    EXPECT_EQ(r.routineCount(), 0);
    EXPECT_TRUE(call(behaviour, Var(Ref<Recorder>(&r)), u"get_isActiveAndEnabled").asBool());
    call(Attachment::staticType(), Var(Ref<Recorder>(&r)), u"set_enabled", {Var(false)});
    EXPECT_FALSE(r.enabled());
}

TEST_F(BindingsTest, ADestroyedObjectFailsAsANullReferenceButAnswersWhetherItLives) {
    Node& n = engine.world().create("N");
    Recorder& r = n.add<Recorder>(journal, "r");
    // These values hold references, so the objects can still be asked questions after the world
    // has destroyed them.
    const Var node{Ref<Node>(&n)};
    const Var attachment{Ref<Recorder>(&r)};
    // Destruction is deferred. The node still counts as alive right after the call, and the next
    // frame carries it out.
    call(nodeType, Var(), u"destroy", {node});
    EXPECT_TRUE(call(nodeType, Var(), u"isAlive", {node}).asBool());
    engine.runFrames(1, 0.1);
    EXPECT_FALSE(call(nodeType, node, u"get_isAlive").asBool());
    EXPECT_FALSE(call(nodeType, Var(), u"isAlive", {node}).asBool());
    // The recorder was not named in the destroy call; it went with its node. An empty value counts
    // as not alive too.
    EXPECT_FALSE(call(nodeType, Var(), u"isAlive", {attachment}).asBool());
    EXPECT_FALSE(call(nodeType, Var(), u"isAlive", {Var()}).asBool());
    // Asking a destroyed attachment for its node gives none, while asking a destroyed node for its
    // name throws.
    EXPECT_TRUE(call(Attachment::staticType(), attachment, u"get_node").isNone());
    try {
        call(nodeType, node, u"get_name");
        ADD_FAILURE() << "a destroyed node answered";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::NullReference));
        EXPECT_EQ(e.message(), u"the scene object has been destroyed");
    }
}

TEST_F(BindingsTest, TheClocksAndTheScenesAreStatics) {
    const HostType& time = timeType();
    engine.runFrames(2, 0.25);
    // Two frames of 0.25 make 0.5. Both values are exact in single precision, so plain equality
    // works here.
    EXPECT_EQ(call(time, Var(), u"get_deltaTime").asSingle(), 0.25f);
    EXPECT_EQ(call(time, Var(), u"get_time").asSingle(), 0.5f);
    EXPECT_EQ(call(time, Var(), u"get_frameCount").asSigned(), 2);
    // A scale of 0 stops scaled time only: the next frame has a delta of 0, while the unscaled
    // delta stays 0.25.
    call(time, Var(), u"set_timeScale", {Var(0.0f)});
    engine.runFrames(1, 0.25);
    EXPECT_EQ(call(time, Var(), u"get_deltaTime").asSingle(), 0.0f);
    EXPECT_EQ(call(time, Var(), u"get_unscaledDeltaTime").asSingle(), 0.25f);

    engine.scenes().add("Login", [](World& w) { w.create("LoginUIRoot"); });
    const HostType& scenes = scenesType();
    // Loading returns an operation at once, and the frame that follows completes it. An unknown
    // scene name gives none instead of an operation.
    const Var op = call(scenes, Var(), u"load", {text(u"Login")});
    ASSERT_NE(op.as<AsyncOperation>(), nullptr);
    engine.runFrames(1, 0.25);
    EXPECT_TRUE(call(AsyncOperation::staticType(), op, u"get_isDone").asBool());
    EXPECT_EQ(textOf(call(scenes, Var(), u"get_activeName")), u"Login");
    EXPECT_TRUE(call(scenes, Var(), u"load", {text(u"Nowhere")}).isNone());
}

// A plain TEST, because the BindingsTest fixture would construct an engine and so make the statics
// work.
TEST(EngineBindings, WithoutARunningEngineTheStaticsFail) {
    EXPECT_EQ(kindOf([] { call(timeType(), Var(), u"get_time"); }), ErrorKind::InvalidOperation);
    EXPECT_EQ(kindOf([] { call(Node::staticType(), Var(), u"find", {text(u"x")}); }),
              ErrorKind::InvalidOperation);
}

TEST(EngineBindings, AnAbsentMemberIsNotThere) {
    // The runtime names the type and the member when a lookup finds nothing.
    EXPECT_EQ(reflect::findMethod(Node::staticType(), u"noSuchMember"), nullptr);
    EXPECT_EQ(reflect::findMethod(timeType(), u"get_noSuchClock"), nullptr);
    EXPECT_EQ(Node::staticType().fullName(), u"Engine.Node");
    // Types are compared by address, which relies on each type having a single descriptor.
    EXPECT_EQ(Behaviour::staticType().base(), &Attachment::staticType());
}

}  // namespace
}  // namespace zoka::engine
