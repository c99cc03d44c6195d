// A call site links the script function its name found, and while the link
// holds it evaluates its arguments straight into the call's content. Each
// case runs through a warm site (linked by its first run) and through a new
// one (the look-up by name) and must give the same value, type, error text
// and caller's dump; the cases change what a link rests on in between.

#include <functional>

#include "script/runtime/stype.h"
#include "tests/script/runtime/call_trees.h"

namespace zoka::test {
namespace {

using Params = std::vector<ScriptClass::Param>;

class CallLinkTest : public CallTest {
protected:
    // Calls are made from `c`'s code, on `self`.
    void callFrom(ScriptClass& c, Ref<SInstance> self = nullptr) {
        from_ = &c;
        self_ = std::move(self);
    }
    // One evaluation of `tree` in a new calling content: the value's text
    // and type, or the error's kind and text, then the caller's dump.
    std::string outcome(const ExprRef& tree) {
        content = make<ZLS_Content>(env, true);
        if (from_) content->CallType = Ref<SType>(&from_->stype());
        content->CallThis = self_;
        std::string out;
        try {
            ValueRef r = tree->ComputeValue(*content);
            out = !r ? "no record"
                     : utf8(reflect::textOf(r->value)->view()) + " of " +
                           (r->type ? utf8(r->type->Name()) : std::string("no type"));
        } catch (const HostError& e) {
            out = utf8(e.exception()->hostType().name()) + ": " + utf8(e.message());
        }
        return out + "\n" + utf8(content->Dump());
    }
    // The outcome of `warm`, which ran before, checked against a new site.
    std::string same(const ExprRef& warm, const ExprRef& fresh) {
        const std::string linked = outcome(warm);
        EXPECT_EQ(linked, outcome(fresh));
        return linked;
    }
    // The first line of an outcome: the value or the error.
    static std::string head(const std::string& outcome) {
        return outcome.substr(0, outcome.find('\n'));
    }

    ScriptClass* from_ = nullptr;
    Ref<SInstance> self_;
};

// The ways of calling f of class C: by bare name from C's code, through the
// class, on an instance, and C's constructor through new.
struct Form {
    const char* name;
    bool isStatic;
    std::function<ExprRef(ScriptClass&, const Ref<SInstance>&, std::initializer_list<ExprRef>)>
        make;
};

const Form kForms[] = {
    {"by name", true,
     [](ScriptClass&, const Ref<SInstance>&, std::initializer_list<ExprRef> a) {
         return call(u"f", a);
     }},
    {"static", true,
     [](ScriptClass& c, const Ref<SInstance>&, std::initializer_list<ExprRef> a) -> ExprRef {
         return staticCall(c.type, u"f", a);
     }},
    {"member", false,
     [](ScriptClass& c, const Ref<SInstance>& self, std::initializer_list<ExprRef> a) -> ExprRef {
         return memberCall(c.held(self), u"f", a);
     }},
};

// A function's body and what replaces it, in every form: the warm site calls
// what a look-up by name finds now.
TEST_F(CallLinkTest, AReplacedOrReloadedFunctionIsCalledAnew) {
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        ScriptClass c(*env, u"C");
        c.function(u"f", {{u"a", intType()}}, ret(math(u'+', get(u"a"), lit(1))), form.isStatic);
        Ref<SInstance> self = c.instance(*content);
        callFrom(c, self);
        auto site = [&] { return form.make(c, self, {lit(4)}); };
        const ExprRef warm = site();
        EXPECT_EQ(head(same(warm, site())), "5 of Int32");
        // Replaced.
        c.function(u"f", {{u"a", intType()}}, ret(math(u'*', get(u"a"), lit(10))), form.isStatic);
        EXPECT_EQ(head(same(warm, site())), "40 of Int32");
        // Reloaded as the compiler does: the table cleared and filled again.
        c.stype().functions.clear();
        c.function(u"f", {{u"a", intType()}}, ret(math(u'-', get(u"a"), lit(1))), form.isStatic);
        EXPECT_EQ(head(same(warm, site())), "3 of Int32");
    }
}

// Parameters changed in place, without the table's version: renamed,
// retyped, one more, and the function made static or not.
TEST_F(CallLinkTest, ParametersAndStaticnessChangedInPlaceAreReadAgain) {
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        ScriptClass c(*env, u"C");
        c.function(u"f", {{u"a", intType()}}, ret(get(u"b")), form.isStatic);
        Ref<SInstance> self = c.instance(*content);
        callFrom(c, self);
        SType::Function& f = *c.stype().functions.find(u"f");
        const std::uint64_t version = c.stype().functions.version();
        const ExprRef warm = form.make(c, self, {lit(7)});
        auto fresh = [&] { return form.make(c, self, {lit(7)}); };
        EXPECT_NE(same(warm, fresh()).find("值b没有定义过"), std::string::npos);
        f.setParameters({Ident::of(u"b")}, {typeOf(intType())});
        EXPECT_EQ(head(same(warm, fresh())), "7 of Int32");
        f.setParameters({Ident::of(u"b")}, {typeOf(longType())});
        EXPECT_EQ(head(same(warm, fresh())), "7 of Int64");
        f.setParameters({Ident::of(u"b"), Ident::of(u"c")}, {typeOf(intType()), typeOf(intType())});
        EXPECT_NE(same(warm, fresh()).find("ArgumentOutOfRangeException"), std::string::npos);
        f.setParameters({Ident::of(u"b")}, {typeOf(intType())});
        f.bStatic = !form.isStatic;
        const std::string flipped = same(warm, fresh());
        f.bStatic = form.isStatic;
        EXPECT_EQ(head(same(warm, fresh())), "7 of Int32");
        // Only the by-name call takes both kinds of function.
        EXPECT_EQ(head(flipped) == "7 of Int32", std::string(form.name) == "by name") << flipped;
        EXPECT_EQ(c.stype().functions.version(), version);
    }
}

// A static function called by bare name from an instance's code runs on no
// instance; an instance function called so runs on the caller's.
TEST_F(CallLinkTest, AStaticFunctionRunsOnNoInstance) {
    ScriptClass c(*env, u"C");
    c.member(u"n", intType(), lit(8));
    c.staticFunction(u"s", {{u"a", intType()}}, ret(math(u'+', get(u"a"), get(u"n"))));
    c.function(u"m", {{u"a", intType()}}, ret(math(u'+', get(u"a"), get(u"n"))));
    Ref<SInstance> self = c.instance(*content);
    callFrom(c, self);
    const ExprRef onNone = call(u"s", {lit(1)});
    const ExprRef onSelf = call(u"m", {lit(1)});
    outcome(onNone);
    outcome(onSelf);
    EXPECT_NE(same(onNone, call(u"s", {lit(1)})).find("NullReferenceException"), std::string::npos);
    EXPECT_EQ(head(same(onSelf, call(u"m", {lit(1)}))), "9 of Int32");
}

// Two parameters of one name: the second definition fails, as before.
TEST_F(CallLinkTest, ARepeatedParameterNameFailsOnEveryCall) {
    ScriptClass c(*env, u"C");
    c.staticFunction(u"f", {{u"a", intType()}, {u"a", intType()}}, ret(get(u"a")));
    callFrom(c);
    const ExprRef warm = call(u"f", {lit(1), lit(2)});
    outcome(warm);
    EXPECT_NE(same(warm, call(u"f", {lit(1), lit(2)})).find("已经定义过"), std::string::npos);
}

// A call that let a name go as its block closed leaves no trace of it in
// the next call's content: that call's parameter of the same name is still
// defined there.
TEST_F(CallLinkTest, AParameterNamedAsTheLastCallsBlockVariableIsDefined) {
    ScriptClass c(*env, u"C");
    c.staticFunction(u"g", {}, block({block({define(intType(), u"p", lit(1))}), ret(lit(0))}));
    c.staticFunction(u"f", {{u"p", intType()}},
                     block({define(intType(), u"p", lit(2)), ret(get(u"p"))}));
    callFrom(c);
    const ExprRef both = block({call(u"g", {}), ret(call(u"f", {lit(1)}))});
    outcome(both);
    EXPECT_NE(same(both, block({call(u"g", {}), ret(call(u"f", {lit(1)}))}))
                  .find("System.Int32:p已经定义过"),
              std::string::npos);
}

// A lambda given for a host delegate parameter is converted on every call.
TEST_F(CallLinkTest, ADelegateParameterConvertsItsArgumentOnEveryCall) {
    ScriptClass c(*env, u"C");
    c.staticFunction(u"f", {{u"d", ZLType::From(intIntToInt())}}, ret(lit(1)));
    callFrom(c);
    auto site = [] { return call(u"f", {lambda({}, lit(2))}); };
    const ExprRef warm = site();
    outcome(warm);
    asked.clear();
    EXPECT_EQ(head(same(warm, site())), "InvalidCastException: Specified cast is not valid.");
    EXPECT_EQ(asked.size(), 2u);  // one conversion asked by each site
}

// The function a site linked in one class is not another class's.
TEST_F(CallLinkTest, TheSameSiteInAnotherClassCallsThatClassesFunction) {
    ScriptClass c(*env, u"C");
    ScriptClass d(*env, u"D");
    c.staticFunction(u"f", {{u"a", intType()}}, ret(get(u"a")));
    d.staticFunction(u"f", {{u"z", intType()}}, ret(math(u'+', get(u"z"), lit(100))));
    const ExprRef warm = call(u"f", {lit(1)});
    for (int i = 0; i < 3; ++i) {
        callFrom(c);
        EXPECT_EQ(head(same(warm, call(u"f", {lit(1)}))), "1 of Int32");
        callFrom(d);
        EXPECT_EQ(head(same(warm, call(u"f", {lit(1)}))), "101 of Int32");
    }
}

// One member site meeting instances of two classes.
TEST_F(CallLinkTest, AMemberSiteMeetingTwoClassesCallsEachOnesFunction) {
    ScriptClass c(*env, u"C");
    ScriptClass d(*env, u"D");
    c.function(u"f", {{u"a", intType()}}, ret(math(u'+', get(u"a"), get(u"n"))));
    c.member(u"n", intType(), lit(10));
    d.function(u"f", {{u"b", intType()}}, ret(math(u'*', get(u"b"), get(u"n"))));
    d.member(u"n", intType(), lit(3));
    Ref<SInstance> ci = c.instance(*content);
    Ref<SInstance> di = d.instance(*content);
    auto site = [&](bool first) {
        auto receiver = probe([&, first](ZLS_Content&) {
            return first ? Value::make(c.handle(), Var(ci)) : Value::make(d.handle(), Var(di));
        });
        return memberCall(receiver, u"f", {lit(2)});
    };
    // The receiver alternates at one site.
    bool first = true;
    auto receiver = probe([&](ZLS_Content&) {
        return first ? Value::make(c.handle(), Var(ci)) : Value::make(d.handle(), Var(di));
    });
    const ExprRef warm = memberCall(receiver, u"f", {lit(2)});
    for (int i = 0; i < 4; ++i, first = !first)
        EXPECT_EQ(head(same(warm, site(first))), first ? "12 of Int32" : "6 of Int32");
}

// fib through every recursive form: a site runs again inside its own call.
TEST_F(CallLinkTest, RecursiveCallsReenterTheirSite) {
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        ScriptClass c(*env, u"C");
        Ref<SInstance> self = c.instance(*content);
        auto self_call = [&](ExprRef n) { return form.make(c, self, {std::move(n)}); };
        c.function(u"f", {{u"n", intType()}},
                   ret(conditional(logic(logictoken::less, get(u"n"), lit(2)), get(u"n"),
                                   math(u'+', self_call(math(u'-', get(u"n"), lit(1))),
                                        self_call(math(u'-', get(u"n"), lit(2)))))),
                   form.isStatic);
        callFrom(c, self);
        const ExprRef warm = self_call(lit(12));
        EXPECT_EQ(head(outcome(warm)), "144 of Int32");
        EXPECT_EQ(head(same(warm, self_call(lit(12)))), "144 of Int32");
    }
}

// The function replaced while an argument runs: the call made is the one a
// look-up after the arguments finds.
TEST_F(CallLinkTest, AFunctionReplacedByAnArgumentIsLookedUpAgain) {
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        ScriptClass c(*env, u"C");
        Ref<SInstance> self = c.instance(*content);
        callFrom(c, self);
        bool replace = false;
        auto site = [&] {
            return form.make(
                c, self, {probe([&](ZLS_Content&) {
                    // Reloaded, with f in another place.
                    if (replace) {
                        c.stype().functions.clear();
                        c.function(u"g", {{u"q", intType()}}, ret(lit(999)), form.isStatic);
                        c.function(u"f", {{u"q", intType()}}, ret(math(u'*', get(u"q"), lit(3))),
                                   form.isStatic);
                    }
                    return Value::make(intType(), Var(5));
                })});
        };
        auto original = [&] {
            c.function(u"f", {{u"p", intType()}}, ret(get(u"p")), form.isStatic);
        };
        original();
        const ExprRef warm = site();
        EXPECT_EQ(head(outcome(warm)), "5 of Int32");
        replace = true;
        const std::string linked = outcome(warm);
        original();
        EXPECT_EQ(linked, outcome(site()));
        EXPECT_EQ(head(linked), "15 of Int32");
    }
}

// Failures in an argument leave no call content on the caller's stack; in
// the body they leave the content with its parameters. A variable given as
// an argument and changed by a later one is read when the call begins.
TEST_F(CallLinkTest, FailuresAndSharedArgumentsAsBefore) {
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        ScriptClass c(*env, u"C");
        c.function(u"f", {{u"a", intType()}, {u"b", intType()}},
                   block({define(intType(), u"local", lit(9)),
                          conditional(logic(logictoken::less, get(u"b"), lit(0)),
                                      throwing(error(ErrorKind::Format, u"in body")), lit(0)),
                          ret(math(u'+', get(u"a"), get(u"b")))}),
                   form.isStatic);
        Ref<SInstance> self = c.instance(*content);
        callFrom(c, self);
        std::vector<std::function<ExprRef()>> cases = {
            [&] {
                return form.make(c, self, {lit(1), throwing(error(ErrorKind::Format))});
            },
            [&] {
                return form.make(c, self, {lit(1), lit(-5)});
            },
            [&] {
                return form.make(c, self, {lit(1), null()});
            },
            [&] {
                return form.make(c, self, {lit(1), lit(2)});
            },
        };
        const char* heads[] = {"FormatException: boom", "FormatException: in body", "",
                               "3 of Int32"};
        for (std::size_t k = 0; k < cases.size(); ++k) {
            const ExprRef warm = cases[k]();
            outcome(warm);
            const std::string result = same(warm, cases[k]());
            if (*heads[k]) {
                EXPECT_EQ(head(result), heads[k]);
            }
        }
        const std::string inBody = outcome(cases[1]());
        EXPECT_NE(inBody.find("V:a=<System.Int32>1\nV:b=<System.Int32>-5\nV:local=<System.Int32>9"),
                  std::string::npos)
            << inBody;
        const std::string inArgument = outcome(cases[0]());
        EXPECT_EQ(inArgument.find("V:a="), std::string::npos) << inArgument;
    }
}

// A variable given as an argument, changed by a later argument.
TEST_F(CallLinkTest, AVariableChangedByALaterArgumentIsReadWhenTheCallBegins) {
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        ScriptClass c(*env, u"C");
        c.function(u"f", {{u"a", intType()}, {u"b", intType()}},
                   ret(math(u'-', get(u"a"), get(u"b"))), form.isStatic);
        Ref<SInstance> self = c.instance(*content);
        callFrom(c, self);
        auto site = [&] {
            return block(
                {define(intType(), u"x", lit(1)),
                 ret(form.make(c, self, {get(u"x"), block({set(u"x", lit(50)), ret(lit(2))})}))});
        };
        const ExprRef warm = site();
        const std::string first = outcome(warm);
        EXPECT_EQ(same(warm, site()), first);
        EXPECT_EQ(head(first), "48 of Int32");
    }
}

// A variable given as an argument is copied: the callee's assignment to its
// parameter leaves the caller's variable as it was.
TEST_F(CallLinkTest, AVariableGivenAsAnArgumentIsCopied) {
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        ScriptClass c(*env, u"C");
        c.function(u"f", {{u"a", intType()}}, block({set(u"a", lit(99)), ret(get(u"a"))}),
                   form.isStatic);
        Ref<SInstance> self = c.instance(*content);
        callFrom(c, self);
        auto site = [&] {
            return block(
                {define(intType(), u"x", lit(1)), form.make(c, self, {get(u"x")}), ret(get(u"x"))});
        };
        const ExprRef warm = site();
        for (int i = 0; i < 2; ++i) EXPECT_EQ(head(same(warm, site())), "1 of Int32");
    }
}

// The callee's variables are its parameters in order, then its own.
TEST_F(CallLinkTest, ParametersComeFirstInTheirOrder) {
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        std::vector<std::string> seen;
        auto names = probe([&seen](ZLS_Content& k) {
            seen.clear();
            k.forEachVariable([&](Ident name, const Value& v) {
                seen.push_back(utf8(name.view()) + "=" + utf8(v.ToString()));
            });
            seen.push_back(utf8(k.CallName()));
            return ValueRef();
        });
        ScriptClass c(*env, u"C");
        c.function(u"f", {{u"z", intType()}, {u"y", longType()}, {u"x", intType()}},
                   block({define(intType(), u"w", lit(0)), names}), form.isStatic);
        Ref<SInstance> self = c.instance(*content);
        callFrom(c, self);
        const ExprRef warm = form.make(c, self, {lit(1), lit(2), lit(3)});
        const std::vector<std::string> expected = {"z=<System.Int32>1", "y=<System.Int64>2",
                                                   "x=<System.Int32>3", "w=<System.Int32>0", "C:f"};
        for (int i = 0; i < 3; ++i) {
            outcome(warm);
            EXPECT_EQ(seen, expected) << i;
        }
    }
}

// A constructor linked by new: replaced, given parameters of its own, and
// replaced while the member initialisers run.
TEST_F(CallLinkTest, ConstructorsLinkedByNew) {
    ScriptClass c(*env, u"C");
    bool replace = false;
    c.member(u"n", intType(), probe([&](ZLS_Content&) {
                 if (replace)
                     c.function(u"C", {{u"k", intType()}},
                                block({set(u"n", math(u'*', get(u"k"), lit(2)))}));
                 return Value::make(intType(), Var(0));
             }));
    auto original = [&] { c.function(u"C", {{u"k", intType()}}, block({set(u"n", get(u"k"))})); };
    original();
    auto site = [&] { return member(newObject(c.type, {lit(21)}), u"n"); };
    const ExprRef warm = site();
    EXPECT_EQ(head(outcome(warm)), "21 of Int32");
    EXPECT_EQ(head(same(warm, site())), "21 of Int32");
    replace = true;
    const std::string linked = outcome(warm);
    original();
    EXPECT_EQ(linked, outcome(site()));
    EXPECT_EQ(head(linked), "42 of Int32");
    replace = false;
    c.stype().functions.find(u"C")->setParameters({Ident::of(u"k"), Ident::of(u"j")},
                                                  {typeOf(intType()), typeOf(intType())});
    EXPECT_NE(same(warm, site()).find("ArgumentOutOfRangeException"), std::string::npos);
}

// What SType::link and linked rest on, one guard at a time.
TEST_F(CallLinkTest, ALinkHoldsOnlyWhileItsGuardsDo) {
    ScriptClass c(*env, u"C");
    ScriptClass d(*env, u"D");
    ScriptClass i(*env, u"I", true);
    c.staticFunction(u"f", {{u"a", intType()}}, ret(get(u"a")));
    d.staticFunction(u"f", {{u"a", intType()}}, ret(get(u"a")));
    i.function(u"f", {{u"a", intType()}}, {});
    c.staticFunction(u"g", {{u"d", ZLType::From(intIntToInt())}}, ret(lit(1)));
    const SType::Function* f = c.stype().functions.find(u"f");
    CallLink site;
    EXPECT_EQ(c.stype().linked(site), nullptr);
    c.stype().link(site, *f, 1);
    EXPECT_EQ(c.stype().linked(site), f);
    EXPECT_EQ(d.stype().linked(site), nullptr);  // another class
    SType::Function& inPlace = *c.stype().functions.find(u"f");
    EXPECT_EQ(c.stype().linked(site), nullptr);  // a writable access
    c.stype().link(site, *f, 1);
    inPlace.setParameters({Ident::of(u"a")}, {typeOf(ZLType::From(intIntToInt()))});
    EXPECT_EQ(c.stype().linked(site), nullptr);  // a delegate parameter
    c.stype().link(site, *f, 1);
    EXPECT_EQ(c.stype().linked(site), nullptr);  // not linked with one
    inPlace.setParameters({Ident::of(u"a")}, {typeOf(intType())});
    EXPECT_EQ(c.stype().linked(site), nullptr);  // changed since it was linked
    c.stype().link(site, *f, 1);
    EXPECT_EQ(c.stype().linked(site), f);
    inPlace.setParameters({Ident::of(u"a"), Ident::of(u"b")},
                          {typeOf(intType()), typeOf(intType())});
    EXPECT_EQ(c.stype().linked(site), nullptr);  // another number of parameters
    inPlace.setParameters({Ident::of(u"a")}, {typeOf(intType())});
    c.stype().link(site, *f, 1);
    c.staticFunction(u"h", {}, ret(lit(0)));
    EXPECT_EQ(c.stype().linked(site), nullptr);  // the table changed
    // What is never linked.
    CallLink none;
    c.stype().link(none, *c.stype().functions.find(u"f"), 2);
    EXPECT_EQ(c.stype().linked(none), nullptr);
    c.stype().link(none, *std::as_const(c.stype().functions).find(u"g"), 1);
    EXPECT_EQ(c.stype().linked(none), nullptr);
    i.stype().link(none, *std::as_const(i.stype().functions).find(u"f"), 1);
    EXPECT_EQ(i.stype().linked(none), nullptr);
}

// A member site takes the instance's own class as its receiver only for a
// record with a type; a record of no type, or an instance whose class was
// let go, is resolved by the record's type as before, at a warm site too.
TEST_F(CallLinkTest, TheReceiversClassComesFromTypedInstancesOnly) {
    ScriptClass c(*env, u"C");
    ScriptClass d(*env, u"D");
    c.function(u"f", {{u"a", intType()}}, ret(math(u'+', get(u"a"), get(u"n"))));
    c.member(u"n", intType(), lit(10));
    d.function(u"f", {{u"a", intType()}}, ret(math(u'*', get(u"a"), lit(3))));
    Ref<SInstance> ci = c.instance(*content);
    Ref<SInstance> cleared = c.instance(*content);
    cleared->clearRefs();
    struct Case {
        const char* name;
        std::function<ValueRef()> record;
        const char* expected;
    };
    const Case cases[] = {
        {"typed as its class", [&] { return Value::make(c.handle(), Var(ci)); }, "12 of Int32"},
        // The record's type names another class: the instance's own is called.
        {"typed as another class", [&] { return Value::make(d.handle(), Var(ci)); }, "12 of Int32"},
        {"of no type", [&] { return Value::make(nullptr, Var(ci)); }, "NullReferenceException"},
        {"class let go", [&] { return Value::make(d.handle(), Var(cleared)); }, "6 of Int32"},
    };
    const Case* now = &cases[0];
    auto site = [&] {
        return memberCall(probe([&](ZLS_Content&) { return now->record(); }), u"f", {lit(2)});
    };
    const ExprRef warm = site();
    for (int round = 0; round < 2; ++round)
        for (const Case& k : cases) {
            now = &k;
            const std::string got = head(same(warm, site()));
            EXPECT_EQ(got.substr(0, std::string(k.expected).size()), k.expected) << k.name;
        }
}

}  // namespace
}  // namespace zoka::test
