// Host type bindings: construction and keywords, the factory, constants,
// conversions and the host operators.
#include <typeinfo>

#include "script/runtime/constants.h"

#include "tests/script/runtime/host_binding_fixtures.h"

namespace zoka::hostbind {
namespace {

const ZLType* handle(const HostType& t) {
    return ZLType::From(t);
}

// ---- Construction and the factory ---------------------------------------------------------

TEST(RegHelperType, KeywordRules) {
    struct Case {
        OptionalKeyword keyword;
        const char* expected;
    };
    const Case cases[] = {
        {std::nullopt, "Gizmo"},
        {u"DynScirptBehaviour [,]", "DynScirptBehaviour[,]"},
        {u" A B ", "AB"},
        {u"", ""},
    };
    for (const Case& c : cases) {
        RegHelper_Type t(Gizmo::staticType(), c.keyword);
        EXPECT_EQ(utf8(t.keyword()), c.expected);
        EXPECT_EQ(t.type(), handle(Gizmo::staticType()));
        EXPECT_EQ(&t.hostTypeBound(), &Gizmo::staticType());
        EXPECT_EQ(utf8(t._namespace()), "Test");
        ASSERT_NE(t.function(), nullptr);
        EXPECT_EQ(&dynamic_cast<RegHelper_TypeFunction&>(*t.function()).type(),
                  &Gizmo::staticType());
    }
    EXPECT_EQ(utf8(RegHelper_Type(Gizmo::staticType()).keyword()), "Gizmo");
}

TEST(RegHelperType, PlainConstructorRefusesADelegateType) {
    EXPECT_EQ(errorOf(ErrorKind::Exception, [] { RegHelper_Type(notifyType(), u"Notify"); }),
              "你想注册的Type是一个Delegate，需要用特别的注册方法");
    // The third constructor makes no test; the factory binds it properly.
    EXPECT_EQ(utf8(RegHelper_Type(notifyType(), u"N", true).keyword()), "N");
    EXPECT_NE(dynamic_cast<IZLS_Type_Dele*>(RegHelper_Type::MakeType(notifyType(), u"N").get()),
              nullptr);
}

TEST(RegHelperType, FactoryChoosesTheBindingByShape) {
    struct Case {
        const HostType* type;
        const std::type_info* binding;
        std::size_t params;
        const HostType* result;
    };
    const Case cases[] = {
        {&Gizmo::staticType(), &typeid(RegHelper_Type), 0, nullptr},
        {&hostEnumType(Color{}), &typeid(RegHelper_Type), 0, nullptr},
        {&notifyType(), &typeid(RegHelper_DeleAction), 0, nullptr},
        {&formatType(), &typeid(RegHelper_DeleNonVoidAction), 1, &types::string()},
        {&sumType(), &typeid(RegHelper_DeleNonVoidAction), 3, &intT()},
    };
    for (const Case& c : cases) {
        for (auto factory : {&RegHelper_Type::MakeType, &RegHelper_Type::Make,
                             &RegHelper_Type::MakeClass, &RegHelper_Type::MakeDelegate}) {
            Ref<RegHelper_Type> t = factory(*c.type, u"k");
            const RegHelper_Type& made = *t;
            EXPECT_EQ(typeid(made), *c.binding) << c.type->debugName();
            EXPECT_EQ(utf8(t->keyword()), "k");
            if (auto* d = dynamic_cast<RegHelper_DeleBinding*>(t.get())) {
                EXPECT_EQ(d->paramCount(), c.params);
                EXPECT_EQ(d->resultType(), c.result);
            }
        }
    }
    EXPECT_EQ(errorOf(ErrorKind::Exception, [] { RegHelper_Type::MakeType(quadType(), u"Q"); }),
              "还没有支持这么多参数的委托");
}

TEST(RegHelperType, AHostBuiltDelegateBindingMustHaveItsShape) {
    EXPECT_EQ(utf8(RegHelper_DeleAction(notifyType(), std::nullopt).keyword()), "Notify");
    EXPECT_EQ(
        errorOf(ErrorKind::Argument, [] { RegHelper_DeleAction(formatType(), std::nullopt); }),
        "the delegate's shape does not fit Test.Format");
    errorOf(ErrorKind::Argument, [] { RegHelper_DeleNonVoidAction(notifyType(), std::nullopt); });
    errorOf(ErrorKind::Argument, [] { RegHelper_DeleAction(quadType(), std::nullopt); });
}

TEST(RegHelperType, ConstantsAndDefault) {
    HostEnv h;
    RegHelper_Type t(Vec::staticType());
    Var v(make<Vec>(1, 2));
    Ref<IZLS_Value> leaf = t.MakeValue(v);
    ASSERT_NE(dynamic_cast<ZLS_Value_Object*>(leaf.get()), nullptr);
    EXPECT_EQ(leaf->type(), handle(Vec::staticType()));
    EXPECT_EQ(leaf->value().object(), v.object());
    ValueRef r = leaf->ComputeValue(*h.content);
    EXPECT_EQ(r->value.object(), v.object());
    EXPECT_TRUE(t.DefValue().isNone());
}

// ---- Conversions ------------------------------------------------------------------------

TEST(RegHelperTypeConvert, KeepsOrDropsByTarget) {
    HostEnv h;
    ZLS_Content& c = *h.content;
    RegHelper_Type gizmo(Gizmo::staticType());
    Var g(make<Gizmo>());
    auto cls = make<SType>(u"Script", u"", u"", false);
    // The very object for its own type, a base, object, no handle and a
    // script class; none for an unrelated type.
    EXPECT_EQ(gizmo.ConvertTo(c, g, handle(Gizmo::staticType())).object(), g.object());
    EXPECT_EQ(gizmo.ConvertTo(c, g, handle(Part::staticType())).object(), g.object());
    EXPECT_EQ(gizmo.ConvertTo(c, g, handle(greeterInterface())).object(), g.object());
    EXPECT_EQ(gizmo.ConvertTo(c, g, handle(types::object())).object(), g.object());
    EXPECT_EQ(gizmo.ConvertTo(c, g, nullptr).object(), g.object());
    EXPECT_EQ(gizmo.ConvertTo(c, g, cls->handle()).object(), g.object());
    EXPECT_TRUE(gizmo.ConvertTo(c, g, handle(Tag::staticType())).isNone());
    // A value held under a base converts down when it is an instance.
    RegHelper_Type part(Part::staticType());
    EXPECT_EQ(part.ConvertTo(c, g, handle(Gizmo::staticType())).object(), g.object());
    EXPECT_TRUE(part.ConvertTo(c, Var(), handle(Gizmo::staticType())).isNone());
}

TEST(RegHelperTypeConvert, ThroughTheSourceTypesThenTheTargetTypesOperators) {
    HostEnv h;
    RegHelper_Type vec(Vec::staticType());
    Var v(make<Vec>(3, 4));
    // Of two operators to double the first in the method list counts.
    Var d = vec.ConvertTo(*h.content, v, handle(*types::scalar(Kind::Double)));
    ASSERT_EQ(d.kind(), Kind::Double);
    EXPECT_EQ(d.asDouble(), 3.0);
    EXPECT_EQ(utf8(vec.ConvertTo(*h.content, v, handle(types::string())).as<String>()->view()),
              "7");
    // Tag declares a conversion from Vec, which Vec itself lacks.
    Var tag = vec.ConvertTo(*h.content, v, handle(Tag::staticType()));
    ASSERT_TRUE(tag.as<Tag>());
    EXPECT_EQ(utf8(tag.as<Tag>()->text), "(3,4)");
    // Nothing converts a Tag to a Vec.
    RegHelper_Type tagType(Tag::staticType());
    EXPECT_TRUE(tagType.ConvertTo(*h.content, tag, handle(Vec::staticType())).isNone());
}

TEST(RegHelperTypeConvert, EnumerationToNumber) {
    HostEnv h;
    RegHelper_Type color(hostEnumType(Color{}));
    const Var blue = Var::enumValue(hostEnumType(Color{}), 4);
    struct Case {
        Kind target;
        Kind result;
    };
    const Case cases[] = {
        {Kind::Int32, Kind::Int32},   {Kind::UInt32, Kind::UInt32}, {Kind::Int16, Kind::Int16},
        {Kind::UInt16, Kind::UInt16}, {Kind::Int64, Kind::Int32},   {Kind::Byte, Kind::Int32},
        {Kind::Double, Kind::Int32},
    };
    for (const Case& k : cases) {
        Var n = color.ConvertTo(*h.content, blue, handle(*types::scalar(k.target)));
        EXPECT_EQ(n.kind(), k.result) << static_cast<int>(k.target);
        EXPECT_EQ(n.asSigned(), 4);
    }
    EXPECT_EQ(color.ConvertTo(*h.content, blue, handle(types::object())).kind(), Kind::Int32);
    EXPECT_EQ(color.ConvertTo(*h.content, blue, nullptr).kind(), Kind::Int32);
    // Its own type keeps the value.
    EXPECT_EQ(color.ConvertTo(*h.content, blue, handle(hostEnumType(Color{}))).kind(), Kind::Enum);
    // A number that does not fit, and a value of the wrong kind.
    RegHelper_Type flags(hostEnumType(Flags{}));
    const Var all = Var::enumValue(hostEnumType(Flags{}), 0xFFFF);
    EXPECT_EQ(flags.ConvertTo(*h.content, all, handle(*types::scalar(Kind::UInt16))).asUnsigned(),
              0xFFFFu);
    errorOf(ErrorKind::Overflow,
            [&] { flags.ConvertTo(*h.content, all, handle(*types::scalar(Kind::Int16))); });
    errorOf(ErrorKind::InvalidCast,
            [&] { color.ConvertTo(*h.content, Var(String::make(u"4")), handle(intT())); });
}

TEST(RegHelperTypeConvert, NumberToEnumeration) {
    HostEnv h;
    RegHelper_Type gizmo(Gizmo::staticType());
    const ZLType* colorHandle = handle(hostEnumType(Color{}));
    IZLS_Type& number = h.type(*types::scalar(Kind::Int64));
    Var v = number.ConvertTo(*h.content, Var(std::int64_t{2}), colorHandle);
    ASSERT_EQ(v.kind(), Kind::Enum);
    EXPECT_EQ(&v.enumType(), &hostEnumType(Color{}));
    EXPECT_EQ(v.enumValue(), 2);
    // A number that names no member still converts.
    EXPECT_EQ(number.ConvertTo(*h.content, Var(std::int64_t{9}), colorHandle).enumValue(), 9);
    // The enumeration's own width holds the number.
    const Var wide =
        number.ConvertTo(*h.content, Var(std::int64_t{0x1FFFF}), handle(hostEnumType(Flags{})));
    EXPECT_EQ(wide.enumValue(), 0xFFFF);
    errorOf(ErrorKind::Argument, [&] { number.ConvertTo(*h.content, Var(2.5), colorHandle); });
    errorOf(ErrorKind::Argument,
            [&] { gizmo.ConvertTo(*h.content, Var(make<Gizmo>()), colorHandle); });
}

// ---- Arithmetic ----------------------------------------------------------------------------

struct VecOps : ::testing::Test {
    HostEnv h;
    RegHelper_Type vec{Vec::staticType()};
    const ZLType* resultType = nullptr;

    Var math(char16_t code, const Var& left, const ValueRef& right) {
        return vec.Math2Value(*h.content, code, left, *right, resultType);
    }
    static ValueRef vecRec(std::int32_t x, std::int32_t y) {
        return rec(Vec::staticType(), Var(make<Vec>(x, y)));
    }
};

TEST_F(VecOps, OperatorMethodsOfTheLeftType) {
    const Var a(make<Vec>(1, 2));
    EXPECT_EQ(utf8(reflect::textOf(math(u'+', a, vecRec(10, 20)))->view()), "(11,22)");
    EXPECT_EQ(resultType, handle(Vec::staticType()));
    EXPECT_EQ(utf8(reflect::textOf(math(u'-', a, vecRec(1, 1)))->view()), "(0,1)");
    EXPECT_EQ(utf8(reflect::textOf(math(u'*', a, intRec(3)))->view()), "(3,6)");
    // The result keeps the left type's handle though the method gives a double.
    Var q = math(u'/', a, intRec(2));
    EXPECT_EQ(q.kind(), Kind::Double);
    EXPECT_EQ(resultType, handle(Vec::staticType()));
}

TEST_F(VecOps, TextOnTheRight) {
    const Var a(make<Vec>(1, 2));
    EXPECT_EQ(utf8(reflect::textOf(math(u'+', a, strRec(u"!")))->view()), "(1,2)!");
    EXPECT_EQ(resultType, handle(types::string()));
    EXPECT_EQ(utf8(reflect::textOf(math(u'+', a, rec(types::string(), Var())))->view()), "(1,2)");
    errorOf(ErrorKind::NullReference, [&] { math(u'+', Var(), strRec(u"x")); });
}

TEST_F(VecOps, NoMethodToCall) {
    const Var a(make<Vec>(1, 2));
    // No op_Modulus, no operator '^', no op_Multiply taking a Vec.
    errorOf(ErrorKind::NullReference, [&] { math(u'%', a, vecRec(1, 1)); });
    errorOf(ErrorKind::NullReference, [&] { math(u'^', a, vecRec(1, 1)); });
    errorOf(ErrorKind::NullReference, [&] { math(u'*', a, vecRec(1, 1)); });
    // A right record without type is refused by the lookup.
    errorOf(ErrorKind::Argument, [&] { math(u'+', a, nullRec()); });
    // A left value of another kind is refused by the operator method.
    errorOf(ErrorKind::Argument, [&] { math(u'+', Var(std::int32_t{1}), vecRec(1, 1)); });
}

TEST_F(VecOps, Comparisons) {
    ZLS_Content& c = *h.content;
    const Var a(make<Vec>(1, 2));
    // op_Equality compares x only.
    EXPECT_TRUE(vec.MathLogic(c, logictoken::equal, a, *vecRec(1, 9)));
    EXPECT_FALSE(vec.MathLogic(c, logictoken::not_equal, a, *vecRec(1, 9)));
    EXPECT_TRUE(vec.MathLogic(c, logictoken::not_equal, a, *vecRec(2, 2)));
    EXPECT_TRUE(vec.MathLogic(c, logictoken::less, a, *vecRec(2, 0)));
    // Identity for a none left value or a right record without type.
    EXPECT_TRUE(vec.MathLogic(c, logictoken::equal, Var(), *nullRec()));
    EXPECT_FALSE(vec.MathLogic(c, logictoken::equal, Var(), *vecRec(1, 2)));
    EXPECT_TRUE(vec.MathLogic(c, logictoken::not_equal, Var(), *vecRec(1, 2)));
    ValueRef untyped = Value::make(nullptr, a);
    EXPECT_TRUE(vec.MathLogic(c, logictoken::equal, a, *untyped));
    untyped->value = Var(make<Vec>(1, 2));
    EXPECT_FALSE(vec.MathLogic(c, logictoken::equal, a, *untyped));
    // No op_GreaterThanOrEqual; an ordering that gives an int or none.
    errorOf(ErrorKind::NullReference,
            [&] { vec.MathLogic(c, logictoken::more_equal, a, *vecRec(0, 0)); });
    errorOf(ErrorKind::InvalidCast, [&] { vec.MathLogic(c, logictoken::more, a, *vecRec(0, 0)); });
    errorOf(ErrorKind::NullReference,
            [&] { vec.MathLogic(c, logictoken::less_equal, a, *vecRec(0, 0)); });
    errorOf(ErrorKind::NullReference,
            [&] { vec.MathLogic(c, static_cast<logictoken>(9), a, *vecRec(0, 0)); });
}

TEST(RegHelperTypeLogic, ValueEqualityWithoutOperator) {
    HostEnv h;
    RegHelper_Type tag(Tag::staticType());
    const Var a(make<Tag>(u"x"));
    const ValueRef same = rec(Tag::staticType(), Var(make<Tag>(u"x")));
    const ValueRef other = rec(Tag::staticType(), Var(make<Tag>(u"y")));
    EXPECT_TRUE(tag.MathLogic(*h.content, logictoken::equal, a, *same));
    EXPECT_FALSE(tag.MathLogic(*h.content, logictoken::equal, a, *other));
    EXPECT_TRUE(tag.MathLogic(*h.content, logictoken::not_equal, a, *other));
    EXPECT_FALSE(tag.MathLogic(*h.content, logictoken::equal, a, *strRec(u"x")));
    errorOf(ErrorKind::NullReference,
            [&] { tag.MathLogic(*h.content, logictoken::less, a, *same); });
}

}  // namespace
}  // namespace zoka::hostbind
