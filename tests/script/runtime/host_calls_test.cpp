// Host member access, calls: constructors, static and member calls with
// overloads, defaults and generic methods, the slow search, and the call
// sites' caches.
#include "tests/script/runtime/host_binding_fixtures.h"

namespace zoka::hostbind {
namespace {

struct HostCalls : ::testing::Test {
    HostEnv h;
    ZLS_Content& c = *h.content;
    RegHelper_TypeFunction& gizmo = h.surface(Gizmo::staticType());

    ValueRef member(const Var& self, std::u16string_view name, std::vector<ValueRef> args,
                    MethodCache* cache = nullptr) {
        return gizmo.MemberCall(c, self, name, args, cache);
    }
    ValueRef statics(std::u16string_view name, std::vector<ValueRef> args,
                     MethodCache* cache = nullptr) {
        return gizmo.StaticCall(c, name, args, cache);
    }
    Var newGizmo(std::int32_t size = 0) { return Var(make<Gizmo>(size)); }
};

const ZLType* handle(const HostType& t) {
    return ZLType::From(t);
}

// ---- Constructors ---------------------------------------------------------------------------

TEST_F(HostCalls, NewByParameterTypes) {
    ValueRef r = gizmo.New(c, std::vector{intRec(5)});
    EXPECT_EQ(r->type, handle(Gizmo::staticType()));
    EXPECT_EQ(r->value.as<Gizmo>()->size, 5);
    // A string fits no constructor: the parameterless one runs, dropping the
    // argument.
    EXPECT_EQ(gizmo.New(c, std::vector{strRec(u"x")})->value.as<Gizmo>()->size, 0);
    // A null for the int parameter fails as a bad argument.
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { gizmo.New(c, std::vector{nullRec()}); }),
              "Object of type 'null' cannot be converted to type 'System.Int32'.");
    // No matching constructor and no parameterless one.
    errorOf(ErrorKind::MissingMethod,
            [&] { h.surface(Tag::staticType()).New(c, std::vector{intRec(1)}); });
}

// ---- Static calls ----------------------------------------------------------------------------

TEST_F(HostCalls, StaticExactAndThroughTheBase) {
    EXPECT_EQ(statics(u"Twice", {intRec(21)})->value.asInt32(), 42);
    // Declared by the base: the walk finds it and the site caches it exactly.
    MethodCache cache;
    ValueRef r = statics(u"Make", {intRec(3)}, &cache);
    EXPECT_EQ(r->type, handle(Gizmo::staticType()));
    EXPECT_EQ(r->value.as<Gizmo>()->size, 3);
    ASSERT_NE(cache.info, nullptr);
    EXPECT_EQ(cache.info->declaringType, &Part::staticType());
    EXPECT_FALSE(cache.slow);
    EXPECT_EQ(cache.resolvedFor, &Gizmo::staticType());
    EXPECT_EQ(gizmo.StaticCallCache(c, std::vector{intRec(4)}, cache)->value.as<Gizmo>()->size, 4);
}

TEST_F(HostCalls, StaticNullArgumentSkipsExactLookups) {
    // Part.Named(string) with a null: the bases' surfaces are asked, and the
    // base's slow search lets the null pass the reference parameter.
    MethodCache cache;
    EXPECT_EQ(textOf(statics(u"Named", {nullRec()}, &cache)), "nobody");
    EXPECT_TRUE(cache.slow);
    EXPECT_EQ(textOf(gizmo.StaticCallCache(c, std::vector{strRec(u"ann")}, cache)), "ann");
}

TEST_F(HostCalls, StaticNullArgumentFindsTheTypesOwnMethodSlowly) {
    // Every base is asked and fails; the type's own slow search then lets
    // the null pass the reference parameter.
    EXPECT_EQ(textOf(statics(u"Quote", {nullRec()})), "-");
    EXPECT_EQ(textOf(statics(u"Quote", {strRec(u"q")})), "'q'");
}

// A base type whose script type is no host binding: its surface makes the
// whole call, and its failures are dropped.
class StubType final : public IZLS_Type, public IZLS_TypeFunction {
public:
    explicit StubType(bool fails) : fails_(fails) {}
    const std::u16string& keyword() const override { return keyword_; }
    const std::u16string& _namespace() const override { return keyword_; }
    const ZLType* type() const override { return ZLType::From(Part::staticType()); }
    Var DefValue() override { return {}; }
    Ref<IZLS_Value> MakeValue(const Var&) override { refuse(); }
    Var ConvertTo(ZLS_Content&, const Var&, const ZLType*) override { refuse(); }
    Var Math2Value(ZLS_Content&, char16_t, const Var&, const Value&, const ZLType*&) override {
        refuse();
    }
    bool MathLogic(ZLS_Content&, logictoken, const Var&, const Value&) override { refuse(); }
    IZLS_TypeFunction* function() override { return this; }

    ValueRef StaticCall(ZLS_Content&, std::u16string_view function, Params,
                        MethodCache* cache) override {
        if (fails_) refuse();
        if (cache) cache->cachefail = true;
        return strRec(u"stub:" + std::u16string(function));
    }
    ValueRef New(ZLS_Content&, Params) override { refuse(); }
    ValueRef StaticCallCache(ZLS_Content&, Params, MethodCache&) override { refuse(); }
    ValueRef StaticValueGet(ZLS_Content&, std::u16string_view) override { refuse(); }
    bool StaticValueSet(ZLS_Content&, std::u16string_view, const Var&) override { refuse(); }
    bool hasMemberCall(std::u16string_view) override { refuse(); }
    ValueRef MemberCall(ZLS_Content&, const Var&, std::u16string_view, Params,
                        MethodCache*) override {
        refuse();
    }
    ValueRef MemberValueGet(ZLS_Content&, const Var&, std::u16string_view) override { refuse(); }
    ValueRef MemberCallCache(ZLS_Content&, const Var&, Params, MethodCache&) override { refuse(); }
    bool MemberValueSet(ZLS_Content&, const Var&, std::u16string_view, const Var&) override {
        refuse();
    }
    ValueRef IndexGet(ZLS_Content&, const Var&, const Var&) override { refuse(); }
    void IndexSet(ZLS_Content&, const Var&, const Var&, const Var&) override { refuse(); }

private:
    [[noreturn]] static void refuse() { throwError(ErrorKind::NotImplemented); }
    bool fails_;
    std::u16string keyword_ = u"Part";
};

TEST_F(HostCalls, ABaseSurfaceOfAnotherKindMakesTheWholeCall) {
    h.env->RegType(make<StubType>(false));
    MethodCache cache;
    EXPECT_EQ(textOf(statics(u"Anything", {intRec(1)}, &cache)), "stub:Anything");
    EXPECT_TRUE(cache.cachefail);
    EXPECT_EQ(cache.resolvedFor, &Gizmo::staticType());
    h.env->RegType(make<StubType>(true));
    EXPECT_EQ(errorOf(ErrorKind::Exception, [&] { statics(u"Anything", {intRec(1)}); }),
              "函数不存在function:Test.Gizmo.Anything");
}

TEST_F(HostCalls, ErrorsOfABaseMethodReachTheCaller) {
    // The base's method is found and raises: its own error, not "not found".
    EXPECT_EQ(errorOf(ErrorKind::NotSupported, [&] { statics(u"Explode", {intRec(1)}); }), "boom");
    EXPECT_EQ(errorOf(ErrorKind::NotSupported, [&] { statics(u"Explode", {nullRec()}); }), "boom");
}

TEST_F(HostCalls, StaticCallOfAnInstanceMethodHasNoTarget) {
    errorOf(ErrorKind::Target, [&] { statics(u"Grow", {intRec(1)}); });
}

TEST_F(HostCalls, MissingFunctionNamesCandidatesAndArguments) {
    EXPECT_EQ(errorOf(ErrorKind::Exception, [&] { statics(u"Nope", {intRec(1)}); }),
              "函数不存在function:Test.Gizmo.Nope");
    auto cls = make<SType>(u"Script", u"", u"", false);
    ValueRef instance = Value::make(cls->handle(), Var(make<SInstance>()));
    EXPECT_EQ(errorOf(ErrorKind::Exception,
                      [&] {
                          member(newGizmo(), u"Pick", {strRec(u"a"), instance, nullRec()});
                      }),
              "函数不存在function:Test.Gizmo.Pick; candidates: Pick(Test.Tag, System.Int32) | "
              "Pick(System.Int32, System.Int32 = 0); arguments: (System.String, Script, null)");
    EXPECT_EQ(errorOf(ErrorKind::Exception, [&] { statics(u"Twice", {strRec(u"a")}); }),
              "函数不存在function:Test.Gizmo.Twice; candidates: static Twice(System.Int32) | "
              "static Twice(System.Double); arguments: (System.String)");
}

// ---- Member calls -----------------------------------------------------------------------------

TEST_F(HostCalls, SlowSearchConvertsAndAppendsDefaults) {
    // Foo(float a, int b = 3) with the int 1.
    MethodCache cache;
    Var g = newGizmo();
    ValueRef r = member(g, u"Foo", {intRec(1)}, &cache);
    EXPECT_EQ(textOf(r), "1|3");
    EXPECT_EQ(r->type, handle(types::string()));
    EXPECT_TRUE(cache.slow);
    // Later calls from the site convert and append the same way.
    EXPECT_EQ(textOf(gizmo.MemberCallCache(c, g, std::vector{intRec(2)}, cache)), "2|3");
    EXPECT_EQ(textOf(gizmo.MemberCallCache(c, g, std::vector{intRec(2), intRec(8)}, cache)), "2|8");
}

// Total(string, params int[]): the exact lookup takes the elements one by
// one when no parameter list takes the arguments as they are; the slow
// search converts them to the element type, and so does its site's cache.
TEST_F(HostCalls, ParamsArrayTakesItsElementsOneByOne) {
    Var g = newGizmo();
    MethodCache exact;
    EXPECT_EQ(textOf(member(g, u"Total", {strRec(u"a"), intRec(1), intRec(2)}, &exact)), "a:3");
    EXPECT_FALSE(exact.slow);
    EXPECT_EQ(textOf(gizmo.MemberCallCache(c, g, std::vector{strRec(u"b"), intRec(4)}, exact)),
              "b:4");
    EXPECT_EQ(textOf(member(g, u"Total", {strRec(u"none")})), "none:0");
    Ref<Array> given = Array::make(intT(), 1);
    given->set(0, Var(std::int32_t{9}));
    auto array = rec(HostType::arrayOf(intT()), Var(given));
    EXPECT_EQ(textOf(member(g, u"Total", {strRec(u"array"), array})), "array:9");
    EXPECT_EQ(textOf(member(g, u"Total", {strRec(u"null"), nullRec()})), "null:-");

    // Longs narrow to the ints they hold only in the slow search.
    MethodCache slow;
    EXPECT_EQ(textOf(member(g, u"Total", {strRec(u"c"), longRec(3), longRec(4)}, &slow)), "c:7");
    EXPECT_TRUE(slow.slow);
    EXPECT_EQ(textOf(gizmo.MemberCallCache(c, g, std::vector{strRec(u"d"), longRec(5)}, slow)),
              "d:5");
    EXPECT_EQ(textOf(gizmo.MemberCallCache(c, g, std::vector{strRec(u"e")}, slow)), "e:0");
    MethodCache withNull;
    EXPECT_EQ(textOf(member(g, u"Total", {nullRec(), intRec(1), longRec(2)}, &withNull)), "null:3");
    EXPECT_EQ(textOf(gizmo.MemberCallCache(c, g, std::vector{nullRec(), longRec(6)}, withNull)),
              "null:6");
}

TEST_F(HostCalls, RejectedCandidateLeavesNothingBehind) {
    // Pick(Tag, int) is rejected for the int 5; Pick(int, int = 0) runs.
    EXPECT_EQ(member(newGizmo(), u"Pick", {intRec(5)})->value.asInt32(), 50);
    EXPECT_EQ(member(newGizmo(), u"Pick", {intRec(5), longRec(7)})->value.asInt32(), 57);
    auto tag = rec(Tag::staticType(), Var(make<Tag>(u"t")));
    EXPECT_EQ(textOf(member(newGizmo(), u"Pick", {tag, intRec(2)})), "t2");
}

TEST_F(HostCalls, OneMethodOfTheNameRunsUnconverted) {
    // Only(string) is the only "Only": called with an int as it is.
    errorOf(ErrorKind::Argument, [&] { member(newGizmo(), u"Only", {intRec(1)}); });
    EXPECT_EQ(textOf(member(newGizmo(), u"Only", {nullRec()})), "null");
}

TEST_F(HostCalls, InterfaceMethodsAndInstanceMethodsOfBases) {
    EXPECT_EQ(textOf(member(newGizmo(), u"Greet", {})), "gizmo");
    EXPECT_EQ(textOf(member(newGizmo(), u"Describe", {})), "part:gizmo");
    // On the interface's own surface the host dispatches.
    RegHelper_TypeFunction& greeter = h.surface(greeterInterface());
    EXPECT_EQ(textOf(greeter.MemberCall(c, newGizmo(), u"Greet", {}, nullptr)), "gizmo");
}

TEST_F(HostCalls, HasMemberCall) {
    EXPECT_TRUE(gizmo.hasMemberCall(u"Grow"));
    EXPECT_TRUE(gizmo.hasMemberCall(u"Pick"));      // overloaded
    EXPECT_TRUE(gizmo.hasMemberCall(u"Describe"));  // inherited
    EXPECT_FALSE(gizmo.hasMemberCall(u"Nope"));
}

// ---- Generic methods -----------------------------------------------------------------------

TEST_F(HostCalls, StaticGenericMethod) {
    MethodCache cache;
    ValueRef r = statics(u"Max<int>", {intRec(3), intRec(7)}, &cache);
    EXPECT_EQ(r->value.asInt32(), 7);
    EXPECT_EQ(r->type, handle(intT()));
    ASSERT_NE(cache.info, nullptr);
    EXPECT_EQ(cache.info->genericArguments, std::vector<const HostType*>{&intT()});
    // Found again by its key; another type argument is another method.
    const MethodInfo* first = gizmo.FindTMethod(c, u"Max<int>", std::vector{intRec(1), intRec(2)});
    EXPECT_EQ(first, cache.info);
    const MethodInfo* longs =
        gizmo.FindTMethod(c, u"Max<long>", std::vector{longRec(1), longRec(2)});
    ASSERT_NE(longs, nullptr);
    EXPECT_NE(longs, first);
    EXPECT_EQ(gizmo.FindTMethod(c, u"Max<int>", std::vector{intRec(1)}), nullptr);
}

TEST_F(HostCalls, MemberGenericMethodConvertsItsArguments) {
    MethodCache cache;
    Var g = newGizmo();
    ValueRef r = member(g, u"Echo<double>", {intRec(5)}, &cache);
    EXPECT_EQ(r->value.kind(), Kind::Double);
    EXPECT_EQ(r->type, handle(*types::scalar(Kind::Double)));
    // Calls through the cache convert as the first one did.
    EXPECT_EQ(gizmo.MemberCallCache(c, g, std::vector{intRec(6)}, cache)->value.asDouble(), 6.0);
}

TEST_F(HostCalls, GenericLookupFailures) {
    EXPECT_EQ(errorOf(ErrorKind::Exception, [&] { member(newGizmo(), u"Nope<int>", {intRec(1)}); }),
              "函数不存在function:Test.Gizmo.Nope<int>");
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { member(newGizmo(), u"Echo<Nope>", {intRec(1)}); }),
              "generic type argument names no type: Nope");
    EXPECT_EQ(h.env->capture().texts(test::CaptureLogger::Level::Error),
              std::vector<std::string>{"(ZLScript)类型未注册:Nope"});
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { member(newGizmo(), u"Echo<int>", {nullRec()}); }),
              "generic call with an untyped argument: Echo<int>");
    // Keywords are used as cut: " int" names no type.
    errorOf(ErrorKind::Argument, [&] { statics(u"Max<int, int>", {intRec(1), intRec(2)}); });
}

// ---- Call sites -------------------------------------------------------------------------------

TEST_F(HostCalls, ACachedSiteInvokesWhatItHolds) {
    MethodCache cache;
    Var g = newGizmo(10);
    EXPECT_EQ(member(g, u"Grow", {intRec(1)}, &cache)->value.asInt32(), 11);
    EXPECT_EQ(cache.resolvedFor, &Gizmo::staticType());
    EXPECT_EQ(utf8(cache.function), "Grow");
    EXPECT_FALSE(cache.slow);
    // The cache is used as it is: a method put there is the one called.
    cache.info =
        reflect::findMethod(Gizmo::staticType(), u"Foo",
                            std::vector<const HostType*>{types::scalar(Kind::Single), &intT()});
    EXPECT_EQ(
        textOf(gizmo.MemberCallCache(
            c, g, std::vector{rec(*types::scalar(Kind::Single), Var(2.5f)), intRec(1)}, cache)),
        "2.5|1");
}

TEST_F(HostCalls, ASiteThatMeetsAnotherTypeResolvesAgain) {
    MethodCache cache;
    RegHelper_TypeFunction& tags = h.surface(Tag::staticType());
    EXPECT_EQ(textOf(member(newGizmo(), u"Greet", {}, &cache)), "gizmo");
    const MethodInfo* greet = cache.info;
    // The same site on a Tag: Tag has no Greet, and nothing of Gizmo's runs.
    errorOf(ErrorKind::Exception,
            [&] { tags.MemberCallCache(c, Var(make<Tag>(u"t")), std::vector<ValueRef>{}, cache); });
    // ToString exists on both: resolved for Tag, then for Gizmo again.
    MethodCache text;
    EXPECT_EQ(textOf(member(newGizmo(), u"ToString", {}, &text)), "Test.Gizmo");
    EXPECT_EQ(textOf(tags.MemberCallCache(c, Var(make<Tag>(u"t")), {}, text)), "t");
    EXPECT_EQ(text.resolvedFor, &Tag::staticType());
    EXPECT_EQ(textOf(gizmo.MemberCallCache(c, newGizmo(), {}, text)), "Test.Gizmo");
    EXPECT_EQ(text.resolvedFor, &Gizmo::staticType());
    EXPECT_NE(greet, nullptr);
}

TEST_F(HostCalls, ACachedMethodNeverRunsOnAnObjectOfAnotherType) {
    MethodCache cache;
    member(newGizmo(), u"Grow", {intRec(1)}, &cache);
    // The receiver record says Gizmo but holds a Tag: the invocation refuses it.
    errorOf(ErrorKind::Target,
            [&] { gizmo.MemberCallCache(c, Var(make<Tag>(u"t")), std::vector{intRec(1)}, cache); });
}

TEST_F(HostCalls, AFailedResolutionResolvesAgain) {
    MethodCache cache;
    cache.function = u"Grow";
    Var g = newGizmo(1);
    // An empty cache (a site whose first resolution failed) resolves by name.
    EXPECT_EQ(gizmo.MemberCallCache(c, g, std::vector{intRec(2)}, cache)->value.asInt32(), 3);
    EXPECT_NE(cache.info, nullptr);
    MethodCache nothing;
    errorOf(ErrorKind::Exception, [&] { gizmo.StaticCallCache(c, {}, nothing); });
}

TEST_F(HostCalls, CachedConversionsFailAsTheFirstCallFails) {
    // A site resolved by narrowing a long meets a long the int cannot hold:
    // its call fails as the same call on a fresh site, not with a cut value.
    const ValueRef big = longRec(std::int64_t{1} << 40);
    const struct {
        const char16_t* method;
        ErrorKind kind;
    } cases[] = {
        {u"Grow", ErrorKind::Argument},   // one method: called as the arguments are
        {u"Pick", ErrorKind::Exception},  // overloads: none takes it
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(
            std::string(k.method, k.method + std::char_traits<char16_t>::length(k.method)));
        Var g = newGizmo(1);
        const std::string fresh = errorOf(k.kind, [&] { member(g, k.method, {big}); });
        MethodCache cache;
        member(g, k.method, {longRec(2)}, &cache);
        ASSERT_TRUE(cache.slow);
        const std::int32_t size = g.as<Gizmo>()->size;
        EXPECT_EQ(errorOf(k.kind, [&] { gizmo.MemberCallCache(c, g, std::vector{big}, cache); }),
                  fresh);
        EXPECT_EQ(g.as<Gizmo>()->size, size);
        // The cache stays as it was resolved: a long it holds still narrows.
        EXPECT_TRUE(cache.slow);
        EXPECT_NO_THROW(gizmo.MemberCallCache(c, g, std::vector{longRec(3)}, cache));
    }
    // A static call through its cache the same way (Part.Make(int), found
    // through the base).
    MethodCache cache;
    EXPECT_EQ(statics(u"Make", {longRec(3)}, &cache)->value.as<Gizmo>()->size, 3);
    ASSERT_TRUE(cache.slow);
    const std::string fresh = errorOf(ErrorKind::Argument, [&] { statics(u"Make", {big}); });
    EXPECT_EQ(
        errorOf(ErrorKind::Argument, [&] { gizmo.StaticCallCache(c, std::vector{big}, cache); }),
        fresh);
}

TEST_F(HostCalls, MissingArgumentWithoutDefaultFailsThroughTheCache) {
    // One method of the name, found by the slow search's last rule: calls
    // through the cache do not invent a value for its missing parameter.
    MethodCache cache;
    errorOf(ErrorKind::TargetParameterCount, [&] { member(newGizmo(), u"Only", {}, &cache); });
    ASSERT_TRUE(cache.slow);
    EXPECT_EQ(
        errorOf(ErrorKind::Argument, [&] { gizmo.MemberCallCache(c, newGizmo(), {}, cache); }),
        "Missing parameter does not have a default value.\nParameter name: parameters");
}

}  // namespace
}  // namespace zoka::hostbind
