/*
 * Builds a small world of host types in which the result of a call shows which member, overload,
 * operator or conversion was picked. Each type is described once, on first use, in a
 * function-local static, so its address can serve as its identity. The type descriptions bind
 * lambdas and members of plain classes; HostEnv puts an environment and a content on top and hands
 * out the bindings, and the record helpers make the values passed in. Static fields of the classes
 * are shared by all tests in the process, so a test that depends on one must set it first.
 */
#pragma once
// Host classes bound the way real host classes bind themselves, for the tests
// of host type binding, host member access and the delegate bindings: a base
// class with statics, a class with overloads, defaults, generic methods,
// fields, properties, events and an indexer, an interface it implements
// without own methods, a value class with operators and conversion
// operators, enumerations and delegate types, and an environment that binds
// them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/array.h"
#include "core/binder.h"
#include "core/delegate.h"
#include "core/exception.h"
#include "core/number_text.h"
#include "core/reflection.h"
#include "core/utf.h"
#include "script/runtime/builtin_types.h"
#include "script/runtime/content.h"
#include "script/runtime/delegate_types.h"
#include "script/runtime/numeric_types.h"
#include "script/runtime/reg_helper_type.h"
#include "script/runtime/reg_helper_type_function.h"
#include "script/runtime/stype.h"
#include "tests/support/test_environment.h"

namespace zoka::hostbind {

inline std::string utf8(std::u16string_view s) {
    return utf16ToUtf8(s);
}

// ---- Delegate types ----------------------------------------------------------------

inline const HostType& delegateType(const char16_t* name, const HostType& result,
                                    std::vector<const HostType*> params) {
    // The type is allocated and never freed, so references to it stay valid until the process
    // ends. The callback copies the parameter list but holds the result type by reference, so that
    // type must live as long as the callback can run.
    return *new HostType(u"Test", name, TypeFlags::Delegate,
                         [&result, params](HostType& t) { bindDelegateInvoke(t, result, params); });
}
inline const HostType& intT() {
    return *types::scalar(Kind::Int32);
}
inline const HostType& notifyType() {  // void Notify()
    // The static reference makes each call return the same object. Calling delegateType again
    // would give a second type with the same name, and address comparisons in the tests would
    // fail.
    static const HostType& t = delegateType(u"Notify", types::voidType(), {});
    return t;
}
inline const HostType& signalType() {  // void Signal(), a second shape-alike type
    // Same signature as Notify but a separate object, which lets tests show that delegates are
    // told apart by type and not by shape.
    static const HostType& t = delegateType(u"Signal", types::voidType(), {});
    return t;
}
inline const HostType& formatType() {  // string Format(int)
    static const HostType& t = delegateType(u"Format", types::string(), {&intT()});
    return t;
}
inline const HostType& sumType() {  // int Sum(int, int, int)
    static const HostType& t = delegateType(u"Sum", intT(), {&intT(), &intT(), &intT()});
    return t;
}
inline const HostType& quadType() {  // void Quad(int, int, int, int)
    static const HostType& t =
        delegateType(u"Quad", types::voidType(), {&intT(), &intT(), &intT(), &intT()});
    return t;
}

// ---- Enumerations ------------------------------------------------------------------

enum class Color : std::int32_t { Red = 1, Green = 2, Blue = 4 };
// The unnamed parameter only selects the overload for this enumeration; its value is ignored.
inline const HostType& hostEnumType(Color) {
    static const HostType type = describe<Color>(u"Test", u"Color", [](TypeBuilder<Color>& b) {
        // The values are separate bits, so a combination such as Red with Blue gives 5, which has
        // no name here.
        b.value(u"Red", Color::Red).value(u"Green", Color::Green).value(u"Blue", Color::Blue);
    });
    return type;
}

// All fills the whole unsigned 16-bit range: it is 65535, and would turn into -1 if read as a
// signed 16-bit number.
enum class Flags : std::uint16_t { None = 0, All = 0xFFFF };
inline const HostType& hostEnumType(Flags) {
    static const HostType type = describe<Flags>(u"Test", u"Flags", [](TypeBuilder<Flags>& b) {
        b.value(u"None", Flags::None).value(u"All", Flags::All);
    });
    return type;
}

// ---- A value class with operators --------------------------------------------------

class Vec final : public Object {
    ZOKA_HOST_CLASS(Vec)

public:
    Vec(std::int32_t x, std::int32_t y) : x(x), y(y) {}
    Ref<String> toString() const override {
        return String::make(u"(" + formatInteger(x) + u"," + formatInteger(y) + u")");
    }
    // An object of another class makes the cast give null and the answer false. Both coordinates
    // count here, while op_Equality below looks at x alone: (1,2) and (1,3) are equal by the
    // operator but not by this method, so a test can tell which one ran.
    bool equals(const Object& o) const override {
        auto* v = dynamic_cast<const Vec*>(&o);
        return v && v->x == x && v->y == y;
    }

    std::int32_t x;
    std::int32_t y;
};

inline const HostType& Vec::staticType() {
    static const HostType type = describe<Vec>(u"Test", u"Vec", [](TypeBuilder<Vec>& b) {
        // The results are chosen to differ. For (3,4), division by 2 reads only x and gives the
        // double 1.5, the implicit conversion gives 3.0, the explicit one to double 4.0, and the
        // one to text "7". op_GreaterThan returns a difference, so (5,0) against (3,0) gives 2,
        // and op_LessThanOrEqual returns an empty value.
        b.ctor<std::int32_t, std::int32_t>()
            .staticMethod(
                u"op_Addition",
                [](const Vec& a, const Vec& c) { return make<Vec>(a.x + c.x, a.y + c.y); })
            .staticMethod(
                u"op_Subtraction",
                [](const Vec& a, const Vec& c) { return make<Vec>(a.x - c.x, a.y - c.y); })
            .staticMethod(u"op_Multiply",
                          [](const Vec& a, std::int32_t k) { return make<Vec>(a.x * k, a.y * k); })
            // An operator whose result is of another type.
            .staticMethod(u"op_Division",
                          [](const Vec& a, std::int32_t k) { return 1.0 * a.x / k; })
            .staticMethod(u"op_Equality", [](const Vec& a, const Vec& c) { return a.x == c.x; })
            .staticMethod(u"op_Inequality", [](const Vec& a, const Vec& c) { return a.x != c.x; })
            .staticMethod(u"op_LessThan", [](const Vec& a, const Vec& c) { return a.x < c.x; })
            // An ordering whose result is no truth value.
            .staticMethod(u"op_GreaterThan", [](const Vec& a, const Vec& c) { return a.x - c.x; })
            .staticMethod(u"op_LessThanOrEqual", [](const Vec&, const Vec&) { return Var(); })
            // Two conversions to the same type: the first counts.
            .staticMethod(u"op_Implicit", [](const Vec& a) { return 1.0 * a.x; })
            .staticMethod(u"op_Explicit", [](const Vec& a) { return 1.0 * a.y; })
            .staticMethod(u"op_Explicit", [](const Vec& a) { return formatInteger(a.x + a.y); });
    });
    return type;
}

// A class without operator methods and with value equality of its own.
class Tag final : public Object {
    ZOKA_HOST_CLASS(Tag)

public:
    explicit Tag(std::u16string t) : text(std::move(t)) {}
    Ref<String> toString() const override { return String::make(text); }
    bool equals(const Object& o) const override {
        auto* t = dynamic_cast<const Tag*>(&o);
        return t && t->text == text;
    }

    std::u16string text;
};

inline const HostType& Tag::staticType() {
    static const HostType type = describe<Tag>(u"Test", u"Tag", [](TypeBuilder<Tag>& b) {
        // The conversion operator sits on the target type, so it is found only if the search
        // covers the target as well as the source. A Vec (1,2) becomes a Tag with the text
        // "(1,2)".
        b.ctor<std::u16string>()
            // Converts the value class, which has no conversion to Tag of its own.
            .staticMethod(u"op_Implicit",
                          [](const Vec& v) { return make<Tag>(v.toString()->text()); })
            .property(u"Text", [](const Tag& t) { return t.text; });
    });
    return type;
}

// ---- A class hierarchy with every kind of member -----------------------------------

// The base: statics that derived keywords reach through the base walk.
class Part : public Object {
    ZOKA_HOST_CLASS(Part)

public:
    virtual std::u16string greet() const { return u"part"; }

    // Process-wide state: a value written by one test is still there for the next.
    static inline std::int32_t made = 0;
    static inline std::int32_t version = 1;
};

inline const HostType& greeterInterface() {
    // The interface has no C++ class of its own, so it is described over Part, yet it is a
    // different host type from Part::staticType(). Greet goes through the virtual call, so on a
    // Gizmo it gives "gizmo".
    static const HostType type = describe<Part>(
        u"Test", u"IGreeter",
        [](TypeBuilder<Part>& b) { b.method(u"Greet", [](const Part& p) { return p.greet(); }); },
        TypeFlags::Interface | TypeFlags::Abstract);
    return type;
}

class Gizmo final : public Part {
    ZOKA_HOST_CLASS(Gizmo)

public:
    Gizmo() = default;
    explicit Gizmo(std::int32_t s) : size(s) {}

    std::u16string greet() const override { return u"gizmo"; }
    void fire() const {
        // The delegate is null until a handler is added and again once the last one is removed, so
        // firing without handlers does nothing.
        if (changed) changed->invoke({});
    }

    std::int32_t size = 0;
    std::int32_t count = 0;
    Ref<String> label;
    // Being const, it cannot be assigned after construction, which makes it the field to test for
    // read-only access.
    const std::int32_t serial = 7;
    Ref<Delegate> changed;
    // Written both by Subscribe and by set_Callback, so tests can compare a delegate passed as an
    // argument with one written to a property.
    Ref<Delegate> callback;
    // The indexer masks the index with 3, so no index leaves the array: 5 reaches slot 1 and -1
    // reaches slot 3.
    std::int32_t slots[4] = {};

    static inline std::int32_t total = 0;
    // Keeps its handlers from test to test; a test that counts them has to reset it to null first.
    static inline Ref<Delegate> created;
};

// Defined after Gizmo because Make creates one and needs the complete class.
inline const HostType& Part::staticType() {
    static const HostType type = describe<Part>(u"Test", u"Part", [](TypeBuilder<Part>& b) {
        // Named turns a null string into "nobody", which shows that null arrived as null. Explode
        // needs its written return type, since a body that only throws would be deduced as void.
        // Describe on a Gizmo gives "part:gizmo", because greet is virtual.
        b.staticMethod(u"Make", [](std::int32_t n) { return make<Gizmo>(n); })
            .staticMethod(u"Named", [](Ref<String> s) { return s ? s->text() : u"nobody"; })
            .staticMethod(
                u"Explode",
                [](std::int32_t) -> std::int32_t { throwError(ErrorKind::NotSupported, u"boom"); })
            .staticField(u"made", &Part::made)
            .staticProperty(
                u"Version", [] { return Part::version; }, [](std::int32_t v) { Part::version = v; })
            .method(u"Describe", [](const Part& p) { return u"part:" + p.greet(); });
    });
    return type;
}

// Formats a float and an int as "a|b", the way the tests compare calls.
inline std::u16string pair(float a, std::int32_t b) {
    return formatSingle(a) + u"|" + formatInteger(b);
}

inline const HostType& Gizmo::staticType() {
    static const HostType type = describe<Gizmo>(u"Test", u"Gizmo", [](TypeBuilder<Gizmo>& b) {
        // Order matters in this chain: arg, params, returns and paramArray apply to the member
        // added just before them. With the default for b, Foo(1.5) gives "1.5|3"; Pick(4) falls to
        // the second overload with y as 0 and gives 40. The two get_Twin methods return 1 and 2,
        // so the result tells which one was called.
        b.base<Part>()
            .implements(greeterInterface())
            .ctor<>()
            .ctor<std::int32_t>()
            .arg(u"size")
            .method(u"Foo", [](Gizmo&, float a, std::int32_t c) { return pair(a, c); })
            .arg(u"a")
            .arg(u"b", Var(std::int32_t{3}))
            // The first overload takes a class the int cannot become.
            .method(u"Pick",
                    [](Gizmo&, const Tag& t, std::int32_t x) { return t.text + formatInteger(x); })
            .method(u"Pick", [](Gizmo&, std::int32_t x, std::int32_t y) { return x * 10 + y; })
            .arg(u"x")
            .arg(u"y", Var(std::int32_t{0}))
            .method(u"Grow", [](Gizmo& g, std::int32_t by) { return g.size += by; })
            // A params array: "label:sum", "label:-" without an array.
            .method(u"Total",
                    [](Gizmo&, Ref<String> label, const Array* xs) {
                        std::u16string text = (label ? label->text() : u"null") + u":";
                        // A null array and an empty one stay distinct: null ends in "-", empty in
                        // "0".
                        if (!xs) return text + u"-";
                        // A 64-bit sum keeps int elements from overflowing: 2147483647 and 1 give
                        // 2147483648.
                        std::int64_t sum = 0;
                        for (const Var& x : xs->items()) sum += x.asInt32();
                        return text + formatInteger(sum);
                    })
            .params({&types::string(), &HostType::arrayOf(*types::scalar(Kind::Int32))})
            .paramArray()
            .method(u"Only", [](Gizmo&, Ref<String> s) { return s ? s->text() : u"null"; })
            .method(u"Subscribe", [](Gizmo& g, Ref<Delegate> d) { g.callback = std::move(d); })
            .params({&notifyType()})
            .genericMethod(u"Echo", 1, [](const MethodInfo&, Gizmo&, const Var& v) { return v; })
            .params({&HostType::methodParameter(0)})
            .returns(HostType::methodParameter(0))
            .staticGenericMethod(
                u"Max", 1,
                [](const MethodInfo&, const Var& a, const Var& c) {
                    // Compares texts, not numbers: for 10 and 9, "10" sorts before "9", so the
                    // result is 9. Equal texts give the first argument.
                    return reflect::textOf(a)->text() < reflect::textOf(c)->text() ? c : a;
                })
            .params({&HostType::methodParameter(0), &HostType::methodParameter(0)})
            .returns(HostType::methodParameter(0))
            .staticMethod(u"Quote",
                          [](Ref<String> s) { return s ? u"'" + s->text() + u"'" : u"-"; })
            .staticMethod(u"Twice", [](std::int32_t a) { return a * 2; })
            .staticMethod(u"Twice", [](double a) { return a * 2; })
            .field(u"count", &Gizmo::count)
            .field(u"label", &Gizmo::label)
            .field(u"serial", &Gizmo::serial)
            .staticField(u"total", &Gizmo::total)
            .property(
                u"Size", [](const Gizmo& g) { return g.size; },
                [](Gizmo& g, std::int32_t s) { g.size = s; })
            .method(u"get_Callback", [](const Gizmo& g) { return g.callback; })
            .returns(notifyType())
            .method(u"set_Callback", [](Gizmo& g, Ref<Delegate> d) { g.callback = std::move(d); })
            .params({&notifyType()})
            .method(u"get_Twin", [](const Gizmo&) { return 1; })
            .method(u"get_Twin", [](const Gizmo&, std::int32_t) { return 2; })
            .indexer([](const Gizmo& g, std::int32_t i) { return g.slots[i & 3]; },
                     [](Gizmo& g, std::int32_t i, std::int32_t v) { g.slots[i & 3] = v; })
            .event(u"Changed", &Gizmo::changed, notifyType())
            .staticEvent(u"Created", &Gizmo::created, notifyType());
    });
    return type;
}

// ---- The environment -----------------------------------------------------------------

// A test environment with the numeric and built-in types, whose other host
// types get their bindings from MakeType when first met.
class HostEnv {
public:
    HostEnv() : env(make<test::TestEnvironment>()) {
        // The types are registered before the content is created over the same environment.
        test::useRuntimeTypes(*env, true, true);
        content = make<ZLS_Content>(Ref<IZLS_Environment>(env));
    }

    IZLS_Type& type(const HostType& t) { return *env->GetType(ZLType::From(t)); }
    RegHelper_TypeFunction& surface(const HostType& t) {
        // The cast is to a reference, so a surface of another class throws std::bad_cast instead
        // of giving a null pointer.
        return dynamic_cast<RegHelper_TypeFunction&>(*type(t).function());
    }

    // Declared before the content, so it is destroyed after it.
    Ref<test::TestEnvironment> env;
    Ref<ZLS_Content> content;
};

// ---- Records ----------------------------------------------------------------------------

inline ValueRef rec(const HostType& t, Var v) {
    // Type and value are paired as given, so the caller must pass a value that fits the type.
    return Value::make(ZLType::From(t), std::move(v));
}
inline ValueRef intRec(std::int32_t v) {
    return rec(intT(), Var(v));
}
inline ValueRef longRec(std::int64_t v) {
    return rec(*types::scalar(Kind::Int64), Var(v));
}
inline ValueRef strRec(std::u16string_view s) {
    return rec(types::string(), Var(String::make(std::u16string(s))));
}
inline ValueRef nullRec() {
    // This is a record without type or value, which is not the same as an empty ValueRef that
    // points to no record.
    return Value::make();
}

// The text of a record's value.
inline std::string textOf(const ValueRef& r) {
    // The reference must point to a record, since it is dereferenced without a check.
    return utf8(reflect::textOf(r->value)->view());
}

// Runs `f`, expecting a host error of `kind`; gives its message.
template <class F>
std::string errorOf(ErrorKind kind, F&& f) {
    // Only HostError is caught; any other exception leaves this function and reaches the test
    // framework.
    try {
        f();
    } catch (const HostError& e) {
        // A wrong kind is recorded but does not stop the test, and the message is still returned.
        // An ASSERT could not be used here, as it needs a function returning void.
        EXPECT_TRUE(e.is(kind)) << e.what();
        return utf8(e.message());
    }
    // Reached only when f returns normally; the failure is recorded and the caller gets an empty
    // message.
    ADD_FAILURE() << "no error";
    return {};
}

}  // namespace zoka::hostbind
