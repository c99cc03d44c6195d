// Loops whose condition is an integer counter test (`a < n`, `a >= 5`) and
// whose step is `a++`/`a--` read and step the counter themselves; every loop
// must end as the general evaluation ends it: the same variables afterwards,
// the same result, the same error text and debug stack. Each shape runs over
// the fast types and over the decimal path alone (where the loops never read
// the counter themselves), on a fresh tree and on one tree that has met every
// earlier value.

#include <limits>
#include <span>

#include "core/collections.h"
#include "tests/script/runtime/operator_trees.h"
#include "tests/script/runtime/statement_trees.h"

namespace zoka::test {
namespace {

using U = NumericTypeUtils;

// Values for the counter a and the bound n: integers near both ranges'
// limits, then kinds the loops must leave to the comparison and the step.
std::vector<Typed> values() {
    const ZLType* intT = numberType(U::T_Int);
    const ZLType* longT = numberType(U::T_Long);
    std::vector<Typed> v;
    for (const std::int32_t x : {0, 3, -2, INT32_MAX - 1, INT32_MIN + 1, INT32_MIN})
        v.push_back({intT, Var(x)});
    for (const std::int64_t x :
         {std::int64_t{2}, std::int64_t{INT32_MAX} + 1, INT64_MAX - 1, INT64_MIN + 1, INT64_MIN})
        v.push_back({longT, Var(x)});
    v.push_back({numberType(U::T_UInt), Var(std::uint32_t{1})});
    v.push_back({numberType(U::T_Short), Var(std::int16_t{2})});
    v.push_back({numberType(U::T_Double), Var(1.5)});
    v.push_back({objectType(), Var(4)});
    v.push_back({stringType(), Var(String::make(u"x"))});
    v.push_back({intT, Var()});                 // null in an int variable
    v.push_back({longT, Var(1)});               // an int under the long handle
    v.push_back({intT, Var(std::int64_t{2})});  // a long under the int handle
    return v;
}

ExprRef less(ExprRef l, ExprRef r) {
    return logic(logictoken::less, std::move(l), std::move(r));
}
// Counts a pass in s and ends the loop after six.
ExprRef counted(std::initializer_list<ExprRef> more = {}) {
    auto b = node<ZLS_Expression_Block>(more);
    b->children().push_back(step(u"s"));
    b->children().push_back(
        node<ZLS_Expression_LoopIf>({logic(logictoken::more_equal, get(u"s"), lit(6)), brk()}));
    return b;
}
ExprRef forLoop(ExprRef condition, ExprRef stepped, ExprRef body) {
    return node<ZLS_Expression_LoopFor>({ExprRef(), condition, stepped, body});
}
// A body part that, on the second pass, gives a's record `type` and `v`.
ExprRef retypeOnSecondPass(const ZLType* type, Var v) {
    return probe([type, v](ZLS_Content& c) -> ValueRef {
        if (c.FindVariable(Ident::of(u"s"))->value.asSigned() == 1) {
            Value* a = c.FindVariable(Ident::of(u"a"));
            a->type = type;
            a->value = v;
        }
        return nullptr;
    });
}

struct Shape {
    const char* name;
    ExprRef (*build)();
};

const Shape kShapes[] = {
    {"for a<n a++", [] { return forLoop(less(get(u"a"), get(u"n")), step(u"a"), counted()); }},
    {"for a<5 a++", [] { return forLoop(less(get(u"a"), lit(5)), step(u"a"), counted()); }},
    {"for a<2.5 a++", [] { return forLoop(less(get(u"a"), lit(2.5)), step(u"a"), counted()); }},
    {"for a<3u a++",
     [] { return forLoop(less(get(u"a"), num(Var(std::uint32_t{3}))), step(u"a"), counted()); }},
    {"for a<this a++",
     [] { return forLoop(less(get(u"a"), get(u"this")), step(u"a"), counted()); }},
    {"for a>=-3L a--",
     [] {
         return forLoop(logic(logictoken::more_equal, get(u"a"), lng(-3)), step(u"a", u'-'),
                        counted());
     }},
    {"for a!=n a--",
     [] {
         return forLoop(logic(logictoken::not_equal, get(u"a"), get(u"n")), step(u"a", u'-'),
                        counted());
     }},
    {"for a==n a++",
     [] { return forLoop(logic(logictoken::equal, get(u"a"), get(u"n")), step(u"a"), counted()); }},
    {"for a>1 a--",
     [] {
         return forLoop(logic(logictoken::more, get(u"a"), lit(1)), step(u"a", u'-'), counted());
     }},
    {"for a<=n n--",
     [] {
         return forLoop(logic(logictoken::less_equal, get(u"a"), get(u"n")), step(u"n", u'-'),
                        counted());
     }},
    {"while a<=n a++",
     [] {
         return ExprRef(node<ZLS_Expression_LoopWhile>(
             {logic(logictoken::less_equal, get(u"a"), get(u"n")), counted({step(u"a")})}));
     }},
    {"do a-- while a>n",
     [] {
         return ExprRef(node<ZLS_Expression_LoopDowhile>(
             {counted({step(u"a", u'-')}), logic(logictoken::more, get(u"a"), get(u"n"))}));
     }},
    {"for a<n a++, body a=a+2",
     [] {
         return forLoop(less(get(u"a"), get(u"n")), step(u"a"),
                        counted({set(u"a", math(u'+', get(u"a"), lit(2)))}));
     }},
    {"for a<n a++, body defines t",
     [] {
         return forLoop(less(get(u"a"), get(u"n")), step(u"a"),
                        counted({define(numberType(U::T_Int), u"t", get(u"s"))}));
     }},
    {"for a<n a++, a turns double",
     [] {
         return forLoop(less(get(u"a"), get(u"n")), step(u"a"),
                        counted({retypeOnSecondPass(numberType(U::T_Double), Var(0.5))}));
     }},
    {"for a<n a++, a turns long under int",
     [] {
         return forLoop(less(get(u"a"), get(u"n")), step(u"a"),
                        counted({retypeOnSecondPass(numberType(U::T_Int), Var(std::int64_t{1}))}));
     }},
    {"for a<n a++, a turns long",
     [] {
         return forLoop(less(get(u"a"), get(u"n")), step(u"a"),
                        counted({retypeOnSecondPass(numberType(U::T_Long), Var(INT64_MAX))}));
     }},
    {"for a<missing a++",
     [] { return forLoop(less(get(u"a"), get(u"missing")), step(u"a"), counted()); }},
    {"for a<n missing++",
     [] { return forLoop(less(get(u"a"), get(u"n")), step(u"missing"), counted()); }},
};

class CountedLoopTest : public FastAndDecimalTest {
protected:
    CountedLoopTest() {
        define({u"a", numberType(U::T_Int), Var(0)});
        define({u"n", numberType(U::T_Int), Var(0)});
        define({u"s", numberType(U::T_Int), Var(0)});
    }
    void reset(const Typed& a, const Typed& n) {
        setValue(u"a", a.type, a.value);
        setValue(u"n", n.type, n.value);
        setValue(u"s", numberType(U::T_Int), Var(0));
    }
    // How the loop ended, and the variables afterwards.
    static std::string runIn(const ExprRef& tree, ZLS_Content& content) {
        Ref<ZLS_Content> c = content.Clone();
        const std::size_t depth = c->stackExpr().size();
        std::string r;
        try {
            ValueRef result = tree->ComputeValue(*c);
            r = result ? "result " + encode(result->value) : "ended";
            if (c->stackExpr().size() != depth) r += ", stack left";
        } catch (const HostError& e) {
            r = failure(e, *c, depth);
        }
        for (const char16_t* name : {u"a", u"n", u"s"}) {
            const Value* v = content.FindVariable(Ident::of(name));
            r += std::string("; ") + utf8(name) + "=" + encode(v->value) + " in " +
                 utf8(v->type->Name());
        }
        return r;
    }
    // Runs `shape` fresh and as the warm trees, on the fast types and on the
    // decimal path, with `set` setting the variables before each run: every
    // run must end as the first. True when that ending was no exception.
    template <class Set>
    bool endsAlike(const Shape& shape, const ExprRef& warmFast, const ExprRef& warmSlow,
                   Set&& set) {
        set();
        const std::string cold = runIn(shape.build(), *fast);
        set();
        EXPECT_EQ(cold, runIn(shape.build(), *slow));
        set();
        EXPECT_EQ(cold, runIn(warmFast, *fast));
        set();
        EXPECT_EQ(cold, runIn(warmSlow, *slow));
        return cold.find("Exception") == std::string::npos;
    }
    // endsAlike for update bodies over every counter start and every n and s
    // of `all`, counting the endings.
    void updatesEndAlike(std::span<const Shape> shapes, const std::vector<Typed>& all, int& counted,
                         int& failed) {
        for (const Shape& shape : shapes) {
            const ExprRef warmFast = shape.build(), warmSlow = shape.build();
            for (const Typed& a : starts())
                for (const Typed& n : all)
                    for (const Typed& s : all) {
                        SCOPED_TRACE(std::string(shape.name) + " with a=" + encode(a.value) +
                                     " n=" + encode(n.value) + " s=" + encode(s.value));
                        (endsAlike(shape, warmFast, warmSlow,
                                   [&] {
                                       reset(a, n);
                                       setValue(u"s", s.type, s.value);
                                   })
                             ? counted
                             : failed)++;
                    }
        }
    }
    static std::vector<Typed> starts();
};

TEST_F(CountedLoopTest, EveryShapeEndsAsTheGeneralPathEndsIt) {
    const std::vector<Typed> all = values();
    int counted = 0, failed = 0;
    for (const Shape& shape : kShapes) {
        const ExprRef warmFast = shape.build(), warmSlow = shape.build();
        for (const Typed& a : all)
            for (const Typed& n : all) {
                SCOPED_TRACE(std::string(shape.name) + " with a=" + encode(a.value) +
                             " n=" + encode(n.value));
                (endsAlike(shape, warmFast, warmSlow, [&] { reset(a, n); }) ? counted : failed)++;
            }
    }
    // Both endings are well represented.
    EXPECT_GT(counted, 1000);
    EXPECT_GT(failed, 500);
}

// Block bodies: a plain one (no if, return or definition among its
// statements) the loop runs itself; each must end as the same block run
// through its own call ends.
const Shape kBlockBodies[] = {
    {"{s++; s++}",
     [] {
         return block({step(u"s"), step(u"s")});
     }},
    {"{s++; break; s++}",
     [] {
         return block({step(u"s"), brk(), step(u"s")});
     }},
    {"{s++; continue; s=9}",
     [] {
         return block({step(u"s"), cont(), set(u"s", lit(9))});
     }},
    {"{s++; throw}",
     [] {
         return block({step(u"s"), throwing(error(ErrorKind::Format)), step(u"s")});
     }},
    {"{s++; {if s>1 return s}}",
     [] {
         return block(
             {step(u"s"), block({node<ZLS_Expression_LoopIf>(
                              {logic(logictoken::more, get(u"s"), lit(1)), ret(get(u"s"))})})});
     }},
    {"{s++; s=s*n/(n-1)}",
     [] {
         return block({step(u"s"), set(u"s", math(u'/', math(u'*', get(u"s"), get(u"n")),
                                                  math(u'-', get(u"n"), lit(1))))});
     }},
    {"{int t=s; s++; if t==1 continue; s=s+t}",
     [] {
         return block(
             {define(numberType(U::T_Int), u"t", get(u"s")), step(u"s"),
              node<ZLS_Expression_LoopIf>({logic(logictoken::equal, get(u"t"), lit(1)), cont()}),
              set(u"s", math(u'+', get(u"s"), get(u"t")))});
     }},
};

TEST_F(CountedLoopTest, BlockBodiesEndAsTheBlockThroughItsCallEndsThem) {
    const auto loop = [](ExprRef body) {
        return forLoop(less(get(u"a"), get(u"n")), step(u"a"), std::move(body));
    };
    const Typed start{numberType(U::T_Int), Var(0)};
    // Bounds where a few passes run, and kinds the condition fails on.
    const ZLType* intT = numberType(U::T_Int);
    const std::vector<Typed> bounds{{intT, Var(0)},
                                    {intT, Var(1)},
                                    {intT, Var(4)},
                                    {numberType(U::T_Long), Var(std::int64_t{3})},
                                    {numberType(U::T_Double), Var(2.5)},
                                    {stringType(), Var(String::make(u"x"))},
                                    {intT, Var()}};
    int counted = 0, failed = 0;
    for (const Shape& body : kBlockBodies) {
        const ExprRef warmPlain = loop(body.build()),
                      warmCalled = loop(throughItsCall(body.build()));
        for (const Typed& n : bounds)
            for (ZLS_Content* c : {fast.get(), slow.get()}) {
                SCOPED_TRACE(std::string(body.name) + " with n=" + encode(n.value));
                reset(start, n);
                const std::string called =
                    withoutThrough(runIn(loop(throughItsCall(body.build())), *c));
                reset(start, n);
                EXPECT_EQ(called, runIn(loop(body.build()), *c));
                reset(start, n);
                EXPECT_EQ(called, withoutThrough(runIn(warmCalled, *c)));
                reset(start, n);
                EXPECT_EQ(called, runIn(warmPlain, *c));
                (called.find("Exception") == std::string::npos ? counted : failed)++;
            }
    }
    EXPECT_GT(counted, 50);
    EXPECT_GT(failed, 20);
}

// Loops whose body is one integer update (`s += a % 7`, `s = s + a * n`),
// which the loop computes over the variables it found when the run began
// (a foreach's variable too). The counter starts where at most a few passes
// run; s and n take every value.
const Shape kUpdateShapes[] = {
    {"for a<3 a++ s+=a%7",
     [] {
         return forLoop(less(get(u"a"), lit(3)), step(u"a"),
                        compound(u'+', get(u"s"), math(u'%', get(u"a"), lit(7))));
     }},
    {"for a<3 a++ s=s+a*n",
     [] {
         return forLoop(less(get(u"a"), lit(3)), step(u"a"),
                        set(u"s", math(u'+', get(u"s"), math(u'*', get(u"a"), get(u"n")))));
     }},
    {"for a<3 a++ s=n*2",
     [] {
         return forLoop(less(get(u"a"), lit(3)), step(u"a"),
                        set(u"s", math(u'*', get(u"n"), lit(2))));
     }},
    {"for a<3 a++ s*=n",
     [] {
         return forLoop(less(get(u"a"), lit(3)), step(u"a"), compound(u'*', get(u"s"), get(u"n")));
     }},
    {"for a<3 a++ s-=n/a",
     [] {
         return forLoop(less(get(u"a"), lit(3)), step(u"a"),
                        compound(u'-', get(u"s"), math(u'/', get(u"n"), get(u"a"))));
     }},
    {"for a<3 a++ s+=missing",
     [] {
         return forLoop(less(get(u"a"), lit(3)), step(u"a"),
                        compound(u'+', get(u"s"), get(u"missing")));
     }},
    {"for a<3 a++ missing=a+1",
     [] {
         return forLoop(less(get(u"a"), lit(3)), step(u"a"),
                        set(u"missing", math(u'+', get(u"a"), lit(1))));
     }},
    {"for a<3 a++ s=(a-n)*(n+1)",
     [] {
         return forLoop(less(get(u"a"), lit(3)), step(u"a"),
                        set(u"s", math(u'*', math(u'-', get(u"a"), get(u"n")),
                                       math(u'+', get(u"n"), lit(1)))));
     }},
    {"for a<3 a++ s=s-(a-n)",
     [] {
         return forLoop(less(get(u"a"), lit(3)), step(u"a"),
                        set(u"s", math(u'-', get(u"s"), math(u'-', get(u"a"), get(u"n")))));
     }},
    {"for a<3 a++ s=s+n/2*3L",
     [] {
         return forLoop(
             less(get(u"a"), lit(3)), step(u"a"),
             set(u"s", math(u'+', get(u"s"), math(u'*', math(u'/', get(u"n"), lit(2)), lng(3)))));
     }},
    {"for a<3 a++ s+=n/-1",
     [] {
         return forLoop(less(get(u"a"), lit(3)), step(u"a"),
                        compound(u'+', get(u"s"), math(u'/', get(u"n"), lit(-1))));
     }},
    {"for a<3 a++ s-=n%-1L",
     [] {
         return forLoop(less(get(u"a"), lit(3)), step(u"a"),
                        compound(u'-', get(u"s"), math(u'%', get(u"n"), lng(-1))));
     }},
    {"for a<3 a++ s+=n%0",
     [] {
         return forLoop(less(get(u"a"), lit(3)), step(u"a"),
                        compound(u'+', get(u"s"), math(u'%', get(u"n"), lit(0))));
     }},
    {"while a<3 a+=1",
     [] {
         return ExprRef(node<ZLS_Expression_LoopWhile>(
             {less(get(u"a"), lit(3)), compound(u'+', get(u"a"), lit(1))}));
     }},
    {"while a<3 a=a+(n%3+3)",
     [] {
         return ExprRef(node<ZLS_Expression_LoopWhile>(
             {less(get(u"a"), lit(3)),
              set(u"a",
                  math(u'+', get(u"a"), math(u'+', math(u'%', get(u"n"), lit(3)), lit(3))))}));
     }},
    {"do a=a+1 while a<3",
     [] {
         return ExprRef(node<ZLS_Expression_LoopDowhile>(
             {set(u"a", math(u'+', get(u"a"), lit(1))), less(get(u"a"), lit(3))}));
     }},
};

// A loop step that counts passes in a (an int; any other kind ends the
// loop) and, after the first pass, gives `name`'s record `type` and `v`.
ExprRef countRetyping(std::u16string_view name, const ZLType* type, Var v) {
    const Ident id = Ident::of(name);
    return probe([id, type, v](ZLS_Content& c) -> ValueRef {
        const ZLType* intT = numberType(U::T_Int);
        Value* a = c.FindVariable(Ident::of(u"a"));
        const bool counts = a->type == intT && a->value.kind() == Kind::Int32;
        const std::int32_t next = counts ? static_cast<std::int32_t>(a->value.asSigned()) + 1 : 3;
        a->type = intT;
        a->value = Var(next);
        if (next == 1) {
            Value* r = c.FindVariable(id);
            r->type = type;
            r->value = v;
        }
        return nullptr;
    });
}
// `for (; a < 3; countRetyping) s = s + n * 2`.
ExprRef retypedUnderUpdate(std::u16string_view name, const ZLType* type, Var v) {
    return forLoop(less(get(u"a"), lit(3)), countRetyping(name, type, std::move(v)),
                   set(u"s", math(u'+', get(u"s"), math(u'*', get(u"n"), lit(2)))));
}

// Update bodies whose variables change kind between passes of one run.
const Shape kRetypedShapes[] = {
    {"n turns long",
     [] { return retypedUnderUpdate(u"n", numberType(U::T_Long), Var(std::int64_t{1} << 40)); }},
    {"n turns int",
     [] { return retypedUnderUpdate(u"n", numberType(U::T_Int), Var(std::int32_t{-5})); }},
    {"n turns long under int",
     [] { return retypedUnderUpdate(u"n", numberType(U::T_Int), Var(std::int64_t{4})); }},
    {"n turns double", [] { return retypedUnderUpdate(u"n", numberType(U::T_Double), Var(0.5)); }},
    {"n turns null", [] { return retypedUnderUpdate(u"n", numberType(U::T_Int), Var()); }},
    {"s turns double", [] { return retypedUnderUpdate(u"s", numberType(U::T_Double), Var(1.5)); }},
    {"s turns long",
     [] { return retypedUnderUpdate(u"s", numberType(U::T_Long), Var(std::int64_t{7})); }},
};

// A foreach over the ints 1, -2 and int.MaxValue whose body is `body`.
ExprRef overInts(ExprRef body) {
    auto list = List::make(*types::scalar(Kind::Int32));
    for (const std::int32_t i : {1, -2, INT32_MAX}) list->add(Var(i));
    return node<ZLS_Expression_LoopForEach>(
        {define(varType(), u"x"), object(Var(list)), std::move(body)});
}

const Shape kForEachShapes[] = {
    {"foreach x s+=x*n",
     [] { return overInts(compound(u'+', get(u"s"), math(u'*', get(u"x"), get(u"n")))); }},
    {"foreach x s=s+x%n",
     [] { return overInts(set(u"s", math(u'+', get(u"s"), math(u'%', get(u"x"), get(u"n"))))); }},
};

// Counter starts: integers of both handles a few passes below the bound or
// past it, and kinds the loops leave to the comparison and the step.
std::vector<Typed> CountedLoopTest::starts() {
    std::vector<Typed> v;
    for (const std::int32_t x : {0, -2, 2, 5}) v.push_back({numberType(U::T_Int), Var(x)});
    for (const std::int64_t x : {std::int64_t{1}, std::int64_t{INT32_MAX} + 1})
        v.push_back({numberType(U::T_Long), Var(x)});
    v.push_back({numberType(U::T_Double), Var(0.5)});
    v.push_back({stringType(), Var(String::make(u"x"))});
    v.push_back({numberType(U::T_Int), Var()});
    v.push_back({numberType(U::T_Int), Var(std::int64_t{1})});  // a long under the int handle
    return v;
}

TEST_F(CountedLoopTest, UpdateBodiesEndAsTheGeneralPathEndsThem) {
    const std::vector<Typed> all = values();
    int counted = 0, failed = 0;
    updatesEndAlike(kUpdateShapes, all, counted, failed);
    updatesEndAlike(kForEachShapes, all, counted, failed);
    updatesEndAlike(kRetypedShapes, all, counted, failed);
    EXPECT_GT(counted, 5000);
    EXPECT_GT(failed, 2000);
}

// Loops whose body is one update of a fractional number (`s = s * 1.000001
// + 0.5`, `s += n * a`), which the loop computes by the update's numeric
// form; a zero result misses once and the body takes that pass. s and n
// take doubles past the form's 15 digits, NaN, infinities, -0.0, a float
// and ints.
const Shape kFractionShapes[] = {
    {"for a<3 a++ s=s*1.000001+0.5",
     [] {
         return forLoop(less(get(u"a"), lit(3)), step(u"a"),
                        set(u"s", math(u'+', math(u'*', get(u"s"), lit(1.000001)), lit(0.5))));
     }},
    {"for a<3 a++ s+=n*a",
     [] {
         return forLoop(less(get(u"a"), lit(3)), step(u"a"),
                        compound(u'+', get(u"s"), math(u'*', get(u"n"), get(u"a"))));
     }},
    {"for a<3 a++ s-=n/0.3",
     [] {
         return forLoop(less(get(u"a"), lit(3)), step(u"a"),
                        compound(u'-', get(u"s"), math(u'/', get(u"n"), lit(0.3))));
     }},
    {"while a<3 a=a+1.5",
     [] {
         return ExprRef(node<ZLS_Expression_LoopWhile>(
             {less(get(u"a"), lit(3)), set(u"a", math(u'+', get(u"a"), lit(1.5)))}));
     }},
    {"foreach x s=s*0.1+x",
     [] { return overInts(set(u"s", math(u'+', math(u'*', get(u"s"), lit(0.1)), get(u"x")))); }},
};

// `for (; a < 3; a++) body` whose first step, after the first pass, gives
// `name`'s record `type` and `v`: the later passes read a variable retyped
// while the loop runs.
ExprRef retypingLoop(std::u16string_view name, const ZLType* type, Var v, ExprRef body) {
    auto done = std::make_shared<bool>(false);
    const Ident variable = Ident::of(name);
    ExprRef begin = probe([done](ZLS_Content&) -> ValueRef {
        *done = false;
        return nullptr;
    });
    ExprRef retype = probe([done, variable, type, v](ZLS_Content& c) -> ValueRef {
        if (*done) return nullptr;
        *done = true;
        Value* r = c.FindVariable(variable);
        r->type = type;
        r->value = v;
        return nullptr;
    });
    return node<ZLS_Expression_LoopFor>(
        {begin, less(get(u"a"), lit(3)), block({step(u"a"), retype}), std::move(body)});
}
ExprRef sumRetyping(std::u16string_view name, const ZLType* type, Var v) {
    return retypingLoop(
        name, type, std::move(v),
        compound(u'+', get(u"s"), math(u'+', math(u'*', get(u"n"), get(u"a")), lit(0.5))));
}

// The same bodies with a variable they read retyped after the first pass:
// to a value past the decimal range, NaN, an int under the double handle, a
// string, and the target to a long or a float.
const Shape kRetypedFractionShapes[] = {
    {"for a<3 a++ n=1e300 s+=n*a+0.5",
     [] { return sumRetyping(u"n", numberType(U::T_Double), Var(1e300)); }},
    {"for a<3 a++ n=NaN s+=n*a+0.5",
     [] {
         return sumRetyping(u"n", numberType(U::T_Double),
                            Var(std::numeric_limits<double>::quiet_NaN()));
     }},
    {"for a<3 a++ n=(double)2 s+=n*a+0.5",
     [] { return sumRetyping(u"n", numberType(U::T_Double), Var(2)); }},
    {"for a<3 a++ n=\"x\" s+=n*a+0.5",
     [] { return sumRetyping(u"n", stringType(), Var(String::make(u"x"))); }},
    {"for a<3 a++ s=5L s+=n*a+0.5",
     [] { return sumRetyping(u"s", numberType(U::T_Long), Var(std::int64_t{5})); }},
    {"for a<3 a++ s=0.5f s=s*1.000001+n",
     [] {
         return retypingLoop(
             u"s", numberType(U::T_Float), Var(0.5f),
             set(u"s", math(u'+', math(u'*', get(u"s"), lit(1.000001)), get(u"n"))));
     }},
};

std::vector<Typed> fractions() {
    const ZLType* doubleT = numberType(U::T_Double);
    std::vector<Typed> v;
    for (const double x :
         {0.0, -0.0, 0.1, 1.5, -2.25, 123456789012345.6, 1e300, 1e-300,
          std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()})
        v.push_back({doubleT, Var(x)});
    v.push_back({numberType(U::T_Float), Var(0.3f)});
    v.push_back({numberType(U::T_Int), Var(7)});
    v.push_back({numberType(U::T_Long), Var(std::int64_t{INT32_MAX} + 1)});
    v.push_back({doubleT, Var(2)});  // an int under the double handle
    return v;
}

TEST_F(CountedLoopTest, FractionUpdateBodiesEndAsTheGeneralPathEndsThem) {
    const std::vector<Typed> all = fractions();
    int counted = 0, failed = 0;
    updatesEndAlike(kFractionShapes, all, counted, failed);
    updatesEndAlike(kRetypedFractionShapes, all, counted, failed);
    EXPECT_GT(counted, 4000);
    EXPECT_GT(failed, 200);
}

// Where the environment's int type is not the runtime's, a loop leaves its
// counter test and step to that type (here one that computes nothing).
TEST_F(CountedLoopTest, AnotherIntTypeTestsAndStepsTheCounter) {
    std::vector<std::string> asked;
    Ref<TestEnvironment> env = runtimeEnvironment(true);
    env->RegType(make<FakeType>(numberType(U::T_Int), asked));
    Ref<ZLS_Content> c = make<ZLS_Content>(env, false);
    c->DefineAndSet(Ident::of(u"a"), numberType(U::T_Int), Var(0));
    int passes = 0;
    const ExprRef once = probe([&passes](ZLS_Content& content) -> ValueRef {
        if (++passes == 2) content.setFlow(kBlockBreak);
        return nullptr;
    });
    errorOf([&] { forLoop(less(get(u"a"), lit(3)), ExprRef(), once)->ComputeValue(*c); },
            ErrorKind::NotImplemented);
    errorOf([&] { forLoop(ExprRef(), step(u"a"), once)->ComputeValue(*c); },
            ErrorKind::NotImplemented);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(c->FindVariable(Ident::of(u"a"))->value.asSigned(), 0);
}

}  // namespace
}  // namespace zoka::test
