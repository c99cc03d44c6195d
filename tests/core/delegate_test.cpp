/*
 * Exercises delegates made by reflection: binding, combining, removing, equality, invocation and
 * lifetime. Most tests bind small static methods that append a letter to one shared string, so the
 * order of calls in a delegate's list can be read back as text. The run helper clears that string
 * before it invokes; a test that invokes directly and then reads the string must clear it first.
 * Targets that need an object use the Gadget fixture, and a counting callable stands in where a
 * delegate wraps something other than a method.
 */
#include <gtest/gtest.h>

#include "host_fixtures.h"

namespace zoka {
namespace {

using fixture::errorOf;
using fixture::Gadget;
using fixture::Widget;

using DelegateTest = fixture::LeakCheck;

// Static methods that leave a trace of their calls.
struct Trace {
    // Shared by all the tests here, so what one of them leaves behind is visible to the next until
    // it is cleared.
    static inline std::u16string calls;
};

// The type is built on the first call and lives until the program ends, so method pointers taken
// from it stay valid in every test.
const HostType& callsType() {
    static const HostType type(u"Test", u"Calls", TypeFlags::None, [](HostType& t) {
        TypeBuilder<Object>(t)
            .staticMethod(u"A", [] { Trace::calls += u"a"; })
            .staticMethod(u"B", [] { Trace::calls += u"b"; })
            .staticMethod(u"C", [] { Trace::calls += u"c"; })
            .staticMethod(u"Boom",
                          [] {
                              // Recorded before the throw, so the trace proves that the method was
                              // reached.
                              Trace::calls += u"!";
                              throwError(ErrorKind::InvalidOperation, u"boom");
                          })
            .staticMethod(u"Triple", [](std::int32_t a) { return a * 3; })
            .staticMethod(u"Length",
                          [](std::u16string_view s) { return static_cast<std::int32_t>(s.size()); })
            .staticMethod(u"Name", [](const Var& o) {
                // Answers with the type of the value it receives rather than that of its
                // parameter, which shows what really arrives when a string is passed as an object.
                return o.isNone() ? std::u16string(u"null") : o.runtimeType()->fullName();
            });
    });
    return type;
}

// Looks in Calls first and then in Gadget, so a name found in both means the one in Calls. The
// name must exist in one of them, since the result is dereferenced, and the method must be static,
// since the target is none.
Ref<Delegate> staticDelegate(const HostType& delegateType, std::u16string_view name) {
    const MethodInfo* m = reflect::findMethod(callsType(), name);
    if (!m) m = reflect::findMethod(Gadget::staticType(), name);
    return reflect::makeDelegate(delegateType, Var(), *m);
}

// Makes a new delegate on each call, so two calls with the same name give equal but distinct
// objects. The equality and removal tests rely on that.
Ref<Delegate> notify(std::u16string_view name) {
    return staticDelegate(fixture::notifyType(), name);
}

// The calls a Notify delegate makes, by their trace.
std::u16string run(const Ref<Delegate>& d) {
    Trace::calls.clear();
    // A null delegate runs nothing and gives an empty trace, so the result of a removal can be
    // passed in without a check.
    if (d) reflect::dynamicInvoke(*d, {});
    return Trace::calls;
}

// Starts from null, and combining null with a delegate returns that delegate, so a single part
// comes back as itself and an empty list gives null.
Ref<Delegate> combineAll(std::initializer_list<Ref<Delegate>> parts) {
    Ref<Delegate> all;
    for (const Ref<Delegate>& p : parts) all = reflect::combine(all, p);
    return all;
}

TEST_F(DelegateTest, MakeBindsAStaticOrAnInstanceMethod) {
    Ref<Delegate> triple = staticDelegate(fixture::intFnType(), u"Triple");
    EXPECT_EQ(&triple->hostType(), &fixture::intFnType());
    ASSERT_EQ(triple->entries().size(), 1u);
    EXPECT_TRUE(triple->entries()[0].target.isNone());
    const Var seven[] = {Var(std::int32_t{7})};
    EXPECT_EQ(reflect::dynamicInvoke(*triple, seven).asInt32(), 21);

    Ref<Gadget> g = make<Gadget>();
    g->slots[3] = 44;
    const MethodInfo* item = reflect::findMethod(Gadget::staticType(), u"get_Item");
    Ref<Delegate> bound = reflect::makeDelegate(fixture::intFnType(), Var(g), *item);
    // One reference is g and the other is the target in the delegate's entry; the temporary Var is
    // gone by now. After the delegate is released below, the count must be 1 again.
    EXPECT_EQ(g->useCount(), 2);  // the delegate holds its target
    const Var three[] = {Var(std::int32_t{3})};
    EXPECT_EQ(reflect::dynamicInvoke(*bound, three).asInt32(), 44);
    // Through the delegate type's Invoke method as well.
    const MethodInfo& invoke = reflect::delegateSignature(fixture::intFnType());
    // Here the delegate itself is the target of the call, and the argument is handed on to the
    // bound method, with the same result as dynamicInvoke.
    EXPECT_EQ(reflect::invoke(invoke, Var(bound), three).asInt32(), 44);
    bound = nullptr;
    EXPECT_EQ(g->useCount(), 1);
}

TEST_F(DelegateTest, MakeChecksSignatureAndTargetAsMonoDoes) {
    const MethodInfo* shout = reflect::findMethod(Gadget::staticType(), u"Shout");
    // Taken by its position among the type's own methods, so it depends on the order in which
    // Gadget declares them. The check of the name below catches a change in that order.
    const MethodInfo* addInt = &Gadget::staticType().ownMethods()[1];
    const MethodInfo* item = reflect::findMethod(Gadget::staticType(), u"get_Item");
    const MethodInfo* triple = reflect::findMethod(callsType(), u"Triple");
    const MethodInfo* length = reflect::findMethod(callsType(), u"Length");
    const MethodInfo* name = reflect::findMethod(callsType(), u"Name");
    ASSERT_TRUE(shout && item && triple && length && name);
    ASSERT_EQ(addInt->name, u"Add");
    const Var g(make<Gadget>());
    // Each row is one attempt to bind. A target of the wrong class, the Widget row, is reported as
    // incompatible arguments, while a missing target has a message of its own.
    const struct {
        const HostType* type;
        Var target;
        const MethodInfo* method;
        const char16_t* error;  // null when it binds
    } cases[] = {
        {&fixture::intFnType(), Var(), shout, u"method return type is incompatible"},
        {&fixture::notifyType(), Var(), triple, u"method return type is incompatible"},
        {&fixture::strFnType(), g, addInt, u"method arguments are incompatible"},
        {&fixture::intFnType(), Var(make<Widget>()), item, u"method arguments are incompatible"},
        {&fixture::intFnType(), Var(), item,
         u"Delegate to an instance method cannot have null 'this'."},
        // A value-type result is not an object result, nor a value-type parameter an object one.
        {&fixture::objFnType(), Var(), length, u"method return type is incompatible"},
        // Reference types vary: a string parameter passes to object, a string result is an object.
        {&fixture::strFnType(), Var(), name, nullptr},
        {&fixture::objFnType(), Var(), shout, nullptr},
        {&fixture::strFnType(), Var(), shout, nullptr},
    };
    for (const auto& c : cases) {
        const MethodInfo& m = *c.method;
        // A row without an error only has to bind; its method is not called here.
        if (!c.error) {
            EXPECT_TRUE(reflect::makeDelegate(*c.type, c.target, m));
            continue;
        }
        EXPECT_EQ(
            errorOf(ErrorKind::Argument, [&] { reflect::makeDelegate(*c.type, c.target, m); }),
            c.error)
            << fixture::u8(m.name);
    }
    // Calls the bound method through a delegate type that takes a string, although its parameter
    // is an object. The answer System.String shows that the argument keeps its own type on the
    // way.
    const Var x[] = {Var(String::make(u"x"))};
    EXPECT_EQ(reflect::textOf(reflect::dynamicInvoke(
                                  *reflect::makeDelegate(fixture::strFnType(), Var(), *name), x))
                  ->text(),
              u"System.String");
    // The first argument has to be a delegate type, and an ordinary class is refused. Only the
    // kind of error is given here; its text is not compared.
    errorOf(ErrorKind::Argument,
            [&] { reflect::makeDelegate(Gadget::staticType(), Var(), *name); });
}

TEST_F(DelegateTest, CombineRunsInOrderAndReturnsTheLastResult) {
    Ref<Delegate> a = notify(u"A");
    Ref<Delegate> b = notify(u"B");
    // Null adds nothing on either side, and the other delegate itself comes back rather than a
    // copy.
    EXPECT_EQ(reflect::combine(nullptr, a), a);
    EXPECT_EQ(reflect::combine(a, nullptr), a);
    EXPECT_EQ(reflect::combine(nullptr, nullptr), nullptr);
    Ref<Delegate> ab = reflect::combine(a, b);
    EXPECT_EQ(run(ab), u"ab");
    // A list may be combined with itself: its entries are repeated, not merged.
    EXPECT_EQ(run(reflect::combine(ab, ab)), u"abab");
    EXPECT_EQ(run(a), u"a");  // the parts are unchanged

    Ref<Delegate> both = reflect::combine(staticDelegate(fixture::intFnType(), u"Twice"),
                                          staticDelegate(fixture::intFnType(), u"Triple"));
    const Var five[] = {Var(std::int32_t{5})};
    // Both methods run with 5, but the caller gets only the last result, 3 * 5 = 15.
    EXPECT_EQ(reflect::dynamicInvoke(*both, five).asInt32(), 15);
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { reflect::combine(a, both); }),
              u"Incompatible Delegate Types. First is Test.Notify second is Test.IntFn.");
    // The message names the types in argument order, so the delegate to remove from comes first.
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { reflect::remove(both, a); }),
              u"Incompatible Delegate Types. First is Test.IntFn second is Test.Notify.");
}

// Removal as Mono 6.8 gives it, on all = a+b+c+a+b.
TEST_F(DelegateTest, RemoveTakesTheLastOccurrenceOfTheSubList) {
    // The entries are a, b, c, a, b at positions 0 to 4. Removing a+b takes positions 3 and 4 and
    // leaves abc. Removing a takes position 3 and leaves abcb, where taking the first one would
    // leave bcab. Removing b+c+a takes positions 1 to 3 and leaves ab.
    Ref<Delegate> a = notify(u"A");
    Ref<Delegate> b = notify(u"B");
    Ref<Delegate> c = notify(u"C");
    Ref<Delegate> all = combineAll({a, b, c, a, b});
    const struct {
        Ref<Delegate> from;
        Ref<Delegate> gone;
        const char16_t* left;  // the calls left; "" for none
        bool same;             // the first delegate itself comes back
    } cases[] = {
        {all, combineAll({a, b}), u"abc", false},
        {all, a, u"abcb", false},
        {all, b, u"abca", false},
        {all, c, u"abab", false},
        {all, combineAll({b, c, a}), u"ab", false},
        {all, combineAll({b, a}), u"abcab", true},  // not contiguous: absent
        {all, combineAll({a, c}), u"abcab", true},
        {all, all, u"", false},
        {all, nullptr, u"abcab", true},
        {nullptr, all, u"", true},
        {a, b, u"a", true},
        {a, notify(u"A"), u"", false},  // an equal delegate removes it
        {a, all, u"a", true},           // longer than the list: absent (Mono 6.8 gives null here)
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& k = cases[i];
        Ref<Delegate> left = reflect::remove(k.from, k.gone);
        EXPECT_EQ(run(left), k.left) << i;
        // Compares the references, not the calls: when nothing was removed the same delegate must
        // come back, not an equal copy.
        EXPECT_EQ(left == k.from, k.same) << i;
        // An empty trace alone would also fit a delegate with no entries, so the result must be
        // null itself.
        if (!*k.left) {
            EXPECT_EQ(left, nullptr) << i;
        }
    }
    // Every row above worked from this same delegate, so its list must still be whole after all
    // the removals.
    EXPECT_EQ(run(all), u"abcab");
}

TEST_F(DelegateTest, EqualityIsTypeMethodAndTargetIdentity) {
    const MethodInfo* item = reflect::findMethod(Gadget::staticType(), u"get_Item");
    Ref<Gadget> g1 = make<Gadget>();
    // A second gadget in the same state as the first. Delegates bound to the two must differ,
    // because targets are compared by identity and not by content.
    Ref<Gadget> g2 = make<Gadget>();
    Ref<Delegate> d1 = reflect::makeDelegate(fixture::intFnType(), Var(g1), *item);
    EXPECT_TRUE(d1->equals(*reflect::makeDelegate(fixture::intFnType(), Var(g1), *item)));
    // Equal delegates need equal hash codes, even though they are separate objects.
    EXPECT_EQ(d1->hashCode(),
              reflect::makeDelegate(fixture::intFnType(), Var(g1), *item)->hashCode());
    EXPECT_FALSE(d1->equals(*reflect::makeDelegate(fixture::intFnType(), Var(g2), *item)));
    EXPECT_FALSE(notify(u"A")->equals(*notify(u"B")));
    // The same method twice is not equal to the method once: the length of the list counts too.
    EXPECT_FALSE(notify(u"A")->equals(*reflect::combine(notify(u"A"), notify(u"A"))));
    // Removing by an equal delegate with the other target leaves the list alone.
    Ref<Delegate> both =
        reflect::combine(d1, reflect::makeDelegate(fixture::intFnType(), Var(g2), *item));
    // The entry bound to g1 goes, although the one bound to g2 has the same method and stands
    // later in the list. The search for a match therefore looks at the target as well.
    Ref<Delegate> left =
        reflect::remove(both, reflect::makeDelegate(fixture::intFnType(), Var(g1), *item));
    ASSERT_EQ(left->entries().size(), 1u);
    EXPECT_EQ(left->entries()[0].target.object(), g2.get());
}

TEST_F(DelegateTest, DynamicInvokeChecksItsArguments) {
    Ref<Delegate> triple = staticDelegate(fixture::intFnType(), u"Triple");
    auto call = [&](std::initializer_list<Var> args) {
        // The span only points at the list's elements, which live until the end of the full
        // expression containing the call. That is long enough here, because the invocation
        // finishes within it.
        return reflect::dynamicInvoke(*triple, std::span<const Var>(args.begin(), args.size()));
    };
    // A byte is widened to the int parameter, giving 2 * 3 = 6, and a none value below arrives as
    // 0.
    EXPECT_EQ(call({Var(std::uint8_t{2})}).asInt32(), 6);
    EXPECT_EQ(call({Var()}).asInt32(), 0);
    EXPECT_EQ(errorOf(ErrorKind::TargetParameterCount,
                      [&] {
                          call({Var(1), Var(2)});
                      }),
              u"Number of parameters specified does not match the expected number.");
    errorOf(ErrorKind::TargetParameterCount, [&] { call({}); });
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { call({Var(String::make(u"x"))}); }),
              u"Object of type 'System.String' cannot be converted to type 'System.Int32'.");
    // A 64-bit argument is refused even though the value 1 would fit, because the conversion goes
    // by type and not by value.
    errorOf(ErrorKind::Argument, [&] { call({Var(std::int64_t{1})}); });
}

TEST_F(DelegateTest, AnErrorStopsTheListAndReachesTheCaller) {
    Ref<Delegate> d = combineAll({notify(u"A"), notify(u"Boom"), notify(u"B")});
    // Needed because this test invokes the delegate directly instead of through run, so an older
    // trace would still be there.
    Trace::calls.clear();
    EXPECT_EQ(errorOf(ErrorKind::InvalidOperation, [&] { reflect::dynamicInvoke(*d, {}); }),
              u"boom");
    // The letter b is missing: the entries after the one that threw are not called.
    EXPECT_EQ(Trace::calls, u"a!");
}

// A script callable stand-in.
class CountingCallable final : public Callable {
public:
    const HostType& hostType() const override { return types::object(); }
    Var call(std::span<const Var> args) const override {
        // Counted before the hook runs, so the call is recorded whatever the hook does. The
        // counter is mutable because call is const.
        ++calls;
        if (onCall) onCall();
        return args.empty() ? Var() : args[0];
    }
    mutable int calls = 0;
    std::function<void()> onCall;
};

TEST_F(DelegateTest, CallablesMixWithMethodsAndReportTheirReferences) {
    Ref<CountingCallable> callable = make<CountingCallable>();
    Ref<Delegate> d =
        reflect::combine(Delegate::forCallable(fixture::notifyType(), callable), notify(u"A"));
    // The callable stands first but writes no trace, so only its counter shows that it ran.
    EXPECT_EQ(run(d), u"a");
    EXPECT_EQ(callable->calls, 1);
    EXPECT_TRUE(Delegate::forCallable(fixture::notifyType(), callable)
                    ->equals(*Delegate::forCallable(fixture::notifyType(), callable)));
    // Callables are compared by identity: a second one of the same class makes a different
    // delegate.
    EXPECT_FALSE(
        Delegate::forCallable(fixture::notifyType(), callable)
            ->equals(*Delegate::forCallable(fixture::notifyType(), make<CountingCallable>())));
    Ref<Gadget> g = make<Gadget>();
    const MethodInfo* fire = reflect::findMethod(Gadget::staticType(), u"Fire");
    d = reflect::combine(d, reflect::makeDelegate(fixture::notifyType(), Var(g), *fire));
    struct Collect final : RefVisitor {
        std::vector<Object*> seen;
        void visit(const Ref<Object>& r) override { seen.push_back(r.get()); }
    } collect;
    d->visitRefs(collect);
    // The list has three entries but two references, in list order: the callable and the gadget
    // that Fire is bound to. The static method A has no target and reports nothing.
    EXPECT_EQ(collect.seen, (std::vector<Object*>{callable.get(), g.get()}));
}

// A handler that drops the delegate running it from its event: the list in
// progress must stay alive to the end.
TEST_F(DelegateTest, AHandlerMayReplaceTheDelegateRunningIt) {
    Ref<Gadget> g = make<Gadget>();
    Ref<CountingCallable> first = make<CountingCallable>();
    Ref<CountingCallable> second = make<CountingCallable>();
    // A plain pointer, so the callable does not own the gadget. A Ref in the hook would close a
    // ring from the gadget through its delegate and callable back to itself.
    Gadget* raw = g.get();
    first->onCall = [raw] { raw->changed = nullptr; };
    // After this statement the test holds no reference to the combined delegate, so clearing the
    // field from inside the first handler takes away the gadget's own one while the list is still
    // running.
    g->changed = reflect::combine(Delegate::forCallable(fixture::notifyType(), first),
                                  Delegate::forCallable(fixture::notifyType(), second));
    g->fire();
    EXPECT_EQ(first->calls, 1);
    // The second handler must still run, although the field was already null when its turn came.
    EXPECT_EQ(second->calls, 1);
    EXPECT_FALSE(g->changed);
    first->onCall = nullptr;
}

}  // namespace
}  // namespace zoka
