// The six built-in types: what each answers and what it refuses, text
// concatenation and equality, concatenation onto null, and the conversion
// of script functions and lambdas into host delegates.

#include "script/runtime/class_type.h"
#include "script/runtime/script_callables.h"
#include "tests/script/runtime/operator_trees.h"

namespace zoka::test {
namespace {

// The tests compare these handles by pointer, so they rely on From giving the same handle for the
// same host type.
const ZLType* str() {
    return ZLType::From(types::string());
}
// Each call makes a new String, so two equal texts from here are different objects. The equality
// and conversion tests below depend on that difference.
Var textVar(std::u16string s) {
    return Var(String::make(std::move(s)));
}

// A host delegate binding that records what it was asked to wrap.
class FakeDelegateBinding final : public IZLS_Type, public IZLS_Type_Dele {
public:
    // The handle is taken from the given host type, so a conversion whose target is type() can be
    // matched to this binding once it is registered.
    explicit FakeDelegateBinding(const HostType& type) : type_(ZLType::From(type)) {}
    const std::u16string& keyword() const override { return keyword_; }
    const std::u16string& _namespace() const override { return keyword_; }
    const ZLType* type() const override { return type_; }
    Var DefValue() override { return {}; }
    // The conversion tests have no need of this or the arithmetic and comparison members below, so
    // a call to one of them shows up as an error and not as a made-up result.
    Ref<IZLS_Value> MakeValue(const Var&) override { throwError(ErrorKind::NotImplemented); }
    Var ConvertTo(ZLS_Content&, const Var& src, const ZLType*) override { return src; }
    Var Math2Value(ZLS_Content&, char16_t, const Var&, const Value&, const ZLType*&) override {
        throwError(ErrorKind::NotImplemented);
    }
    bool MathLogic(ZLS_Content&, logictoken, const Var&, const Value&) override {
        throwError(ErrorKind::NotImplemented);
    }
    IZLS_TypeFunction* function() override { return nullptr; }
    // The result is a text and not a delegate. The encoded value then tells which overload ran,
    // and wrapped tells which function it was given.
    Var CreateDelegate(IZLS_Environment&, const DeleFunction& f) override {
        wrapped = f.function;
        return Var(String::make(u"delegate of a function"));
    }
    // A fixed word is recorded here in place of a function name. It overwrites what an earlier
    // call left in wrapped.
    Var CreateDelegate(IZLS_Environment&, const DeleLambda&) override {
        wrapped = u"lambda";
        return Var(String::make(u"delegate of a lambda"));
    }

    std::u16string wrapped;

private:
    const ZLType* type_;
    std::u16string keyword_ = u"Handler";
};

class BuiltinTypesTest : public OperatorTest {
protected:
    // left + right through the left record's type.
    std::string plus(const ZLType* lt, const Var& left, const ZLType* rt, const Var& right) {
        // This builds a + node over two typed leaves and evaluates it, so the whole operator path
        // is tested and not just the type's own method. The result comes back as type and value,
        // such as string:a1.
        return value(math(u'+', typed(lt, left), typed(rt, right)));
    }
    std::string equal(const ZLType* lt, const Var& left, const ZLType* rt, const Var& right,
                      logictoken op = logictoken::equal) {
        // Unlike plus, this calls MathLogic on the left type directly, without a node. The right
        // side travels as a Value because its type matters as well as its content.
        ValueRef r = Value::make(rt, right);
        try {
            return typeOf(lt).MathLogic(*content, op, left, *r) ? "True" : "False";
        } catch (const HostError& e) {
            // A refusal is returned as the name of its exception type, so one string comparison
            // covers true, false and an error.
            return utf8(e.exception()->hostType().name());
        }
    }
};

// The order of makeBuiltinTypes is part of what is checked: keywords and handles are matched by
// index. The null type is the one whose handle is a null pointer, and bool is the one whose
// default is a value, False.
TEST_F(BuiltinTypesTest, KeywordsHandlesAndDefaults) {
    std::vector<TypeRef> all = makeBuiltinTypes();
    const char* keywords[] = {"bool", "string", "var", "null", "(){}", "()=>"};
    const ZLType* handles[] = {boolType(),
                               str(),
                               varType(),
                               nullptr,
                               ZLType::From(DeleFunction::staticType()),
                               ZLType::From(DeleLambda::staticType())};
    // This has to be an ASSERT: the loop indexes two arrays of six entries by the size of the
    // list, and a longer list would read past their ends.
    ASSERT_EQ(all.size(), 6u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(utf8(all[i]->keyword()), keywords[i]);
        EXPECT_TRUE(all[i]->_namespace().empty());
        EXPECT_EQ(all[i]->type(), handles[i]);
        EXPECT_EQ(encode(all[i]->DefValue()), i == 0 ? "False" : "null");
    }
    // The var type has a marker host type of its own, so its handle is compared with the one made
    // from that marker.
    EXPECT_EQ(varType(), ZLType::From(ZLS_Type_Var::varMarker()));
}

TEST_F(BuiltinTypesTest, RefusedOperations) {
    ZLS_Type_Bool boolean;
    ZLS_Type_Var var;
    ZLS_Type_NULL none;
    ValueRef one = Value::make(numberType(NumericTypeUtils::T_Int), Var(1));
    // The casts give both addresses one pointer type. Without them the braced list would mix two
    // types, and the loop could not deduce its element.
    for (IZLS_Type* t : {static_cast<IZLS_Type*>(&boolean), static_cast<IZLS_Type*>(&var)}) {
        const ZLType* rt = nullptr;
        EXPECT_THROW(t->MakeValue(Var(true)), HostError);
        EXPECT_THROW(t->ConvertTo(*content, Var(true), objectType()), HostError);
        EXPECT_THROW(t->Math2Value(*content, u'+', Var(true), *one, rt), HostError);
        EXPECT_THROW(t->MathLogic(*content, logictoken::equal, Var(true), *one), HostError);
        EXPECT_THROW(t->function(), HostError);
    }
    // The null type is kept out of the loop because it does answer conversion, constants, equality
    // and joining with text. Asking it for its functions is still refused.
    EXPECT_THROW(none.function(), HostError);
    // Each refusal is the not-implemented error with its default text.
    try {
        // FAIL returns from the test and does not throw, so the handler below cannot hide a
        // missing exception.
        boolean.ConvertTo(*content, Var(true), objectType());
        FAIL();
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::NotImplemented));
        EXPECT_EQ(utf8(e.message()), "The method or operation is not implemented.");
    }
    // So true + "a", storing true into an object and an untyped var + 1 fail.
    EXPECT_EQ(failure(math(u'+', lit(true), text(u"a"))), "NotImplementedException");
    EXPECT_EQ(failure(castTo(objectType(), lit(true))), "NotImplementedException");
    EXPECT_EQ(failure(math(u'+', typed(varType(), Var()), lit(1))), "NotImplementedException");
}

// ---- string ---------------------------------------------------------------------------

TEST_F(BuiltinTypesTest, TextConcatenatesTheRightValuesDefaultText) {
    // A null handle on the right is the type of the null literal. It joins as the word null, and
    // so does a string that has no value. A double is written with up to 15 significant digits and
    // a float with up to 7, so a third gives 15 threes or 7. An object without text of its own
    // gives its type name.
    const ZLType* dbl = numberType(NumericTypeUtils::T_Double);
    const ZLType* flt = numberType(NumericTypeUtils::T_Float);
    struct Case {
        const ZLType* rt;
        Var right;
        const char* expected;
    } cases[] = {
        {numberType(NumericTypeUtils::T_Int), Var(1), "string:a1"},
        {boolType(), Var(true), "string:aTrue"},
        {nullptr, Var(), "string:anull"},
        {str(), Var(), "string:anull"},
        {dbl, Var(0.1), "string:a0.1"},
        {dbl, Var(1e16), "string:a1E+16"},
        {dbl, Var(1.0 / 3), "string:a0.333333333333333"},
        {flt, Var(1.0f / 3), "string:a0.3333333"},
        {numberType(NumericTypeUtils::T_Char), Var(u'z'), "string:az"},
        {objectType(), Var(make<ZLS_Type_Bool>()), "string:aZOKA.IZLS_Type"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plus(str(), textVar(u"a"), c.rt, c.right), c.expected) << c.expected;
    // A string variable without a value joins as empty text.
    EXPECT_EQ(plus(str(), Var(), str(), textVar(u"a")), "string:a");
    // The result keeps the string type although the right side is an int, so a chain of + goes on
    // as concatenation.
    EXPECT_EQ(run(math(u'+', text(u"a"), lit(1)))->type, str());
}

// The second case has a left value marked as string that really holds the int 5. It must fail as a
// bad cast and not be turned into the text 5.
TEST_F(BuiltinTypesTest, TextRefusesOtherOperatorsAndOtherLeftValues) {
    EXPECT_EQ(failure(math(u'-', text(u"a"), text(u"b"))), "NotImplementedException");
    EXPECT_EQ(failure(math(u'+', typed(str(), Var(5)), text(u"b"))), "InvalidCastException");
}

TEST_F(BuiltinTypesTest, TextEqualityIsOrdinal) {
    // The two sides are separate String objects, so True here means that the characters are
    // compared and not the references.
    EXPECT_EQ(equal(str(), textVar(u"ab"), str(), textVar(u"ab")), "True");
    EXPECT_EQ(equal(str(), textVar(u"ab"), str(), textVar(u"ab"), logictoken::not_equal), "False");
    EXPECT_EQ(equal(str(), textVar(u"ab"), str(), textVar(u"AB")), "False");
    EXPECT_EQ(equal(str(), Var(), str(), Var()), "True");
    EXPECT_EQ(equal(str(), textVar(u"a"), str(), Var()), "False");
    // The int 1 is not turned into text for the comparison: a right side that is no string is a
    // bad cast, not simply unequal.
    EXPECT_EQ(equal(str(), textVar(u"1"), numberType(NumericTypeUtils::T_Int), Var(1)),
              "InvalidCastException");
    EXPECT_EQ(equal(str(), textVar(u"a"), str(), textVar(u"b"), logictoken::less),
              "NotImplementedException");
    // Through the comparison node.
    EXPECT_EQ(value(logic(logictoken::equal, text(u"q"), text(u"q"))), "True");
}

// Targets fall into three groups. string and object get the very same String object back, checked
// by pointer. int and void get no value and raise no error. A null target or a script class raises
// an error, for the class a null-object one.
TEST_F(BuiltinTypesTest, TextConvertsOnlyToTypesThatTakeAString) {
    ZLS_Type_String s;
    const Var t = textVar(u"5");
    EXPECT_EQ(s.ConvertTo(*content, t, str()).object(), t.object());
    EXPECT_EQ(s.ConvertTo(*content, t, objectType()).object(), t.object());
    EXPECT_TRUE(s.ConvertTo(*content, t, numberType(NumericTypeUtils::T_Int)).isNone());
    EXPECT_TRUE(s.ConvertTo(*content, t, ZLType::From(types::voidType())).isNone());
    EXPECT_THROW(s.ConvertTo(*content, t, nullptr), HostError);
    ZLS_Type_Class cls(u"C", false, u"");
    try {
        s.ConvertTo(*content, t, cls.type());
        FAIL();
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::NullReference));
    }
    // So the text 5 stored into an int stores no value.
    EXPECT_EQ(value(castTo(numberType(NumericTypeUtils::T_Int), text(u"5"))), "null");
}

// No value is accepted as a string constant and stays without one, while an int is refused as a
// bad cast. The leaf carries the string handle as its type.
TEST_F(BuiltinTypesTest, TextConstants) {
    ZLS_Type_String s;
    Ref<IZLS_Value> leaf = s.MakeValue(textVar(u"k"));
    EXPECT_EQ(leaf->type(), str());
    EXPECT_EQ(encode(leaf->value()), "string:k");
    EXPECT_TRUE(s.MakeValue(Var())->value().isNone());
    try {
        s.MakeValue(Var(5));
        FAIL();
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::InvalidCast));
    }
    EXPECT_NE(s.function(), nullptr);
}

// ---- null -----------------------------------------------------------------------------

TEST_F(BuiltinTypesTest, NullJoinsTextAndConvertsToNothing) {
    // The left null contributes the word null, giving nulla. A string without a value on the right
    // adds nothing, so the next line expects just null, whereas the string type writes null for
    // the same right side.
    EXPECT_EQ(value(math(u'+', null(), text(u"a"))), "string:nulla");
    EXPECT_EQ(plus(nullptr, Var(), str(), Var()), "string:null");
    EXPECT_EQ(failure(math(u'+', null(), lit(1))), "NotImplementedException");
    ZLS_Type_NULL none;
    // The source does not matter to this conversion: even the text x asked for as a string gives
    // no value.
    EXPECT_TRUE(none.ConvertTo(*content, textVar(u"x"), str()).isNone());
    EXPECT_EQ(value(castTo(numberType(NumericTypeUtils::T_Int), null())), "null");
    // The int 3 handed in does not make a constant of 3; the leaf is the null leaf whatever the
    // argument.
    Ref<IZLS_Value> leaf = none.MakeValue(Var(3));
    EXPECT_NE(dynamic_cast<ZLS_Value_Null*>(leaf.get()), nullptr);
    ValueRef some = Value::make(str(), textVar(u"x"));
    ValueRef nothing = Value::make(str(), Var());
    // Equality with null looks at whether the right side holds a value, not at its type: a string
    // without a value equals null although its type is string. Ordering operators are refused.
    EXPECT_TRUE(none.MathLogic(*content, logictoken::not_equal, Var(), *some));
    EXPECT_TRUE(none.MathLogic(*content, logictoken::equal, Var(), *nothing));
    EXPECT_FALSE(none.MathLogic(*content, logictoken::equal, Var(), *some));
    EXPECT_THROW(none.MathLogic(*content, logictoken::less, Var(), *some), HostError);
}

// ---- Script function and lambda values ------------------------------------------------------

class CallableValueTest : public BuiltinTypesTest {
protected:
    // Members are initialized before this body runs, so the binding exists by now. It must be
    // registered before a test converts to its type, since the conversion is given just the type
    // handle.
    CallableValueTest() { env->RegType(binding); }

    const HostType& handlerType() {
        // Being static, the host type is shared by the fixtures of all tests and outlives every
        // binding made from it, so the handle a binding keeps stays valid.
        static const HostType type(u"Test", u"Handler", TypeFlags::Delegate, nullptr);
        return type;
    }
    Ref<FakeDelegateBinding> binding = make<FakeDelegateBinding>(handlerType());
    ZLS_Type_Class cls{u"C", false, u""};
};

TEST_F(CallableValueTest, FunctionsAndLambdasConvertToHostDelegates) {
    ZLS_Type_Delegate function;
    ZLS_Type_Lambda lambda;
    auto f = make<DeleFunction>(Ref<SType>(&cls.stype()), nullptr, u"Run");
    // The conversion receives only the target's handle. It has to find the registered binding and
    // call its overload for functions, which leaves the name Run in wrapped.
    Var made = function.ConvertTo(*content, Var(f), binding->type());
    EXPECT_EQ(encode(made), "string:delegate of a function");
    EXPECT_EQ(utf8(binding->wrapped), "Run");
    // The smallest lambda will do, with no parameters and the constant 1 as its body, because the
    // binding does not run it.
    auto l = make<DeleLambda>(*content, ExprList{}, lit(1), LambdaNames{});
    EXPECT_EQ(encode(lambda.ConvertTo(*content, Var(l), binding->type())),
              "string:delegate of a lambda");
    // To a type that is no delegate binding, or from a value of another
    // kind: the null-object error.
    for (const ZLType* target : {objectType(), static_cast<const ZLType*>(nullptr)}) {
        try {
            function.ConvertTo(*content, Var(f), target);
            FAIL();
        } catch (const HostError& e) {
            EXPECT_TRUE(e.is(ErrorKind::NullReference));
        }
    }
    // The two callable types do not accept each other's values: a function given to the lambda
    // type is an error, and so is an empty value given to the function type.
    EXPECT_THROW(lambda.ConvertTo(*content, Var(f), binding->type()), HostError);
    EXPECT_THROW(function.ConvertTo(*content, Var(), binding->type()), HostError);
}

// The refusals differ in kind. Arithmetic gives the not-implemented error with a text of its own,
// and making a constant gives the not-supported error. function() does not throw as it does for
// bool, var and null, but returns a null pointer that callers have to check.
TEST_F(CallableValueTest, EverythingElseIsRefused) {
    ZLS_Type_Delegate function;
    const ZLType* rt = nullptr;
    ValueRef five = Value::make(numberType(NumericTypeUtils::T_Int), Var(5));
    try {
        function.Math2Value(*content, u'+', Var(), *five, rt);
        FAIL();
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::NotImplemented));
        // The text names the operator and then the right side's type and value, here + and an
        // Int32 of 5.
        EXPECT_EQ(utf8(e.message()), "code:+ right:+System.Int32=5");
    }
    // With a right side that has no type, the null-object error comes in place of the refusal, so
    // callers cannot count on one error kind for all unsupported arithmetic.
    ValueRef typeless = Value::make(nullptr, Var());
    try {
        function.Math2Value(*content, u'-', Var(), *typeless, rt);
        FAIL();
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::NullReference));
    }
    try {
        function.MakeValue(Var());
        FAIL();
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::NotSupported));
        EXPECT_EQ(utf8(e.message()), "Specified method is not supported.");
    }
    EXPECT_THROW(function.MathLogic(*content, logictoken::equal, Var(), *five), HostError);
    EXPECT_EQ(function.function(), nullptr);
}

}  // namespace
}  // namespace zoka::test
