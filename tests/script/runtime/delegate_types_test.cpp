// The delegate bindings: delegates made from script methods and lambdas,
// their identity, and + and - on events and delegate values.
#include "script/runtime/script_callables.h"
#include "tests/script/runtime/host_binding_fixtures.h"
#include "tests/script/runtime/statement_trees.h"

namespace zoka::hostbind {
namespace {

struct Delegates : ::testing::Test {
    HostEnv h;
    ZLS_Content& c = *h.content;
    Ref<SType> cls = make<SType>(u"Handler", u"", u"", false);
    std::vector<Ref<SInstance>> instances;
    int runs = 0;
    const ZLType* resultType = ZLType::From(intT());

    void SetUp() override {
        SType::Function f;
        f.expr_runtime = test::probe([this](ZLS_Content&) {
            ++runs;
            return ValueRef();
        });
        cls->functions.set(u"OnChanged", f);
    }

    // Method delegates are cached on their owner and hold it: break the
    // cycles the tests made.
    void TearDown() override {
        cls->deles.clear();
        for (const Ref<SInstance>& i : instances) i->delegates().clear();
    }

    Ref<SInstance> instance() {
        auto i = make<SInstance>();
        i->type = cls;
        instances.push_back(i);
        return i;
    }
    // A new method value, as every read of a method name gives.
    Ref<DeleFunction> method(Ref<SInstance> self) {
        return make<DeleFunction>(cls, std::move(self), u"OnChanged");
    }
    // A lambda over bare parameter names whose body counts its runs.
    Ref<DeleLambda> lambda(std::vector<std::u16string_view> names = {},
                           test::Probe::Body body = nullptr) {
        ExprList params;
        for (std::u16string_view n : names) {
            auto p = make<ZLS_Expression_GetValue>(0, 0, 0, 0);
            p->value_name = Ident::of(n);
            params.push_back(p);
        }
        if (!body)
            body = [this](ZLS_Content&) {
                ++runs;
                return ValueRef();
            };
        return make<DeleLambda>(c, params, test::probe(std::move(body)), LambdaNames{});
    }
    RegHelper_DeleBinding& binding(const HostType& t) {
        return dynamic_cast<RegHelper_DeleBinding&>(h.type(t));
    }
    Ref<Delegate> made(const HostType& t, const DeleFunction& f) {
        return Ref<Delegate>(binding(t).CreateDelegate(*h.env, f).as<Delegate>());
    }
    Var math(const HostType& t, char16_t code, const Var& left, Var right) {
        Value r(nullptr, std::move(right));
        return binding(t).Math2Value(c, code, left, r, resultType);
    }
};

std::size_t entries(const Ref<Delegate>& d) {
    return d ? d->entries().size() : 0;
}

// ---- Identity ------------------------------------------------------------------------------

TEST_F(Delegates, AMethodConvertedAgainGivesTheSameDelegate) {
    Ref<SInstance> a = instance();
    Ref<Delegate> first = made(notifyType(), *method(a));
    ASSERT_TRUE(first);
    EXPECT_EQ(&first->hostType(), &notifyType());
    EXPECT_EQ(made(notifyType(), *method(a)), first);
    // Another delegate type, another instance: other delegates.
    EXPECT_NE(made(signalType(), *method(a)), first);
    EXPECT_NE(made(notifyType(), *method(instance())), first);
    // Without instance, one delegate per class.
    Ref<Delegate> statics = made(notifyType(), *method(nullptr));
    EXPECT_EQ(made(notifyType(), *method(nullptr)), statics);
    EXPECT_NE(statics, first);
    first->invoke({});
    EXPECT_EQ(runs, 1);
}

TEST_F(Delegates, ALambdaConvertedAgainGivesANewDelegate) {
    Ref<DeleLambda> l = lambda();
    Var a = binding(notifyType()).CreateDelegate(*h.env, *l);
    Var b = binding(notifyType()).CreateDelegate(*h.env, *l);
    ASSERT_NE(a.as<Delegate>(), nullptr);
    EXPECT_NE(a.object(), b.object());
    EXPECT_FALSE(reflect::valueEquals(a, b));
    a.as<Delegate>()->invoke({});
    EXPECT_EQ(runs, 1);
}

TEST_F(Delegates, AResultDelegateFromALambda) {
    // string Format(int) from (n) => "#" + n.
    Ref<DeleLambda> l = lambda({u"n"}, [](ZLS_Content& content) {
        ValueRef n = content.Get(Ident::of(u"n"));
        return strRec(u"#" + reflect::textOf(n->value)->text());
    });
    Var d = binding(formatType()).CreateDelegate(*h.env, *l);
    const Var args[] = {Var(std::int32_t{12})};
    EXPECT_EQ(utf8(reflect::dynamicInvoke(*d.as<Delegate>(), args).as<String>()->view()), "#12");
}

// ---- Events --------------------------------------------------------------------------------

TEST_F(Delegates, EventAddAndRemoveAScriptMethod) {
    auto g = make<Gizmo>();
    RegHelper_TypeFunction& gizmo = h.surface(Gizmo::staticType());
    Ref<SInstance> self = instance();
    ValueRef event = gizmo.MemberValueGet(c, Var(g), u"Changed");
    // obj.Changed += this.OnChanged: the operator adds, the write is dropped.
    Var sum = math(notifyType(), u'+', event->value, Var(method(self)));
    EXPECT_EQ(sum.object(), event->value.object());
    EXPECT_EQ(resultType, nullptr);
    EXPECT_TRUE(gizmo.MemberValueSet(c, Var(g), u"Changed", sum));
    ASSERT_EQ(entries(g->changed), 1u);
    g->fire();
    EXPECT_EQ(runs, 1);
    // -= with a new value of the same method removes exactly that handler.
    math(notifyType(), u'-', gizmo.MemberValueGet(c, Var(g), u"Changed")->value, Var(method(self)));
    EXPECT_EQ(g->changed, nullptr);
}

TEST_F(Delegates, EventRemoveWithALambdaRemovesNothing) {
    auto g = make<Gizmo>();
    Var event(make<DeleEvent>(Var(g), *reflect::findEvent(Gizmo::staticType(), u"Changed")));
    Ref<DeleLambda> l = lambda();
    math(notifyType(), u'+', event, Var(l));
    math(notifyType(), u'-', event, Var(l));
    EXPECT_EQ(entries(g->changed), 1u);
    g->fire();
    EXPECT_EQ(runs, 1);
}

TEST_F(Delegates, StaticEventAndOtherOperands) {
    Gizmo::created = nullptr;
    Var event(make<DeleEvent>(Var(), *reflect::findEvent(Gizmo::staticType(), u"Created")));
    math(notifyType(), u'+', event, Var(method(nullptr)));
    EXPECT_EQ(entries(Gizmo::created), 1u);
    // A right value that is no delegate adds nothing.
    math(notifyType(), u'+', event, Var(std::int32_t{1}));
    EXPECT_EQ(entries(Gizmo::created), 1u);
    math(notifyType(), u'-', event, Var(method(nullptr)));
    EXPECT_EQ(Gizmo::created, nullptr);
    errorOf(ErrorKind::NotSupported,
            [&] { math(notifyType(), u'*', event, Var(method(nullptr))); });
}

// ---- Delegate values -----------------------------------------------------------------------

TEST_F(Delegates, CombineAndRemoveDelegateValues) {
    Ref<SInstance> self = instance();
    // d (none) += handler stores the handler's delegate.
    Var d = math(notifyType(), u'+', Var(), Var(method(self)));
    EXPECT_EQ(d.object(), made(notifyType(), *method(self)).get());
    EXPECT_EQ(resultType, nullptr);
    // d -= a delegate never added leaves d as it was.
    Var other = binding(notifyType()).CreateDelegate(*h.env, *lambda());
    EXPECT_EQ(math(notifyType(), u'-', d, other).object(), d.object());
    Var both = math(notifyType(), u'+', d, other);
    EXPECT_EQ(entries(Ref<Delegate>(both.as<Delegate>())), 2u);
    both.as<Delegate>()->invoke({});
    EXPECT_EQ(runs, 2);
    Var back = math(notifyType(), u'-', both, Var(method(self)));
    EXPECT_TRUE(reflect::valueEquals(back, other));
    EXPECT_TRUE(math(notifyType(), u'-', d, Var(method(self))).isNone());
}

TEST_F(Delegates, OnlyPlusAndMinusOnDelegates) {
    Var d = math(notifyType(), u'+', Var(), Var(method(instance())));
    errorOf(ErrorKind::NotSupported, [&] { math(notifyType(), u'*', d, d); });
    errorOf(ErrorKind::NotSupported, [&] { math(notifyType(), u'+', Var(std::int32_t{1}), d); });
    // Delegates of two types do not combine.
    Var s = math(signalType(), u'+', Var(), Var(method(instance())));
    errorOf(ErrorKind::Argument, [&] { math(notifyType(), u'+', d, s); });
}

// ---- Conversions at host calls and writes -----------------------------------------------

TEST_F(Delegates, AMethodValuePassedToHostCode) {
    auto g = make<Gizmo>();
    RegHelper_TypeFunction& gizmo = h.surface(Gizmo::staticType());
    Ref<SInstance> self = instance();
    ValueRef arg = Value::make(ZLType::From(DeleFunction::staticType()), Var(method(self)));
    gizmo.MemberCall(c, Var(g), u"Subscribe", std::vector{arg}, nullptr);
    ASSERT_TRUE(g->callback);
    EXPECT_EQ(g->callback, made(notifyType(), *method(self)));
    g->callback->invoke({});
    EXPECT_EQ(runs, 1);
    // Written to a property of the delegate type: the same delegate again.
    g->callback = nullptr;
    EXPECT_TRUE(gizmo.MemberValueSet(c, Var(g), u"Callback", Var(method(self))));
    EXPECT_EQ(g->callback, made(notifyType(), *method(self)));
}

}  // namespace
}  // namespace zoka::hostbind
