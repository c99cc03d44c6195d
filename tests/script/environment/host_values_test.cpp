// Host types used from scripts as the same C# would use them: narrow integer
// parameters given int values, host values as conditions, conversions that
// the target type declares, and host value types copied as values.

#include <gtest/gtest.h>

#include "core/binder.h"
#include "core/exception.h"
#include "core/number_text.h"
#include "core/utf.h"
#include "script/runtime/reg_helper_type.h"
#include "tests/script/compiler_test_util.h"

namespace zoka::test {
namespace {

// ---- Host classes ------------------------------------------------------------------

// A constructor of narrow integers, and one static per narrow kind that
// gives back what it was given.
class Narrow final : public Object {
    // The class body declares no staticType() of its own, so the declaration that the definition
    // below needs comes from this macro.
    ZOKA_HOST_CLASS(Narrow)

public:
    Narrow() = default;
    // Script code passes plain ints here, so by the time this runs both arguments have been
    // narrowed: new Narrow(-300, 200) stores s = -300 and b = 200, while 256 for b is refused
    // before the body.
    Narrow(std::int16_t s_, std::uint8_t b_) : s(s_), b(b_) {}

    // These zeros are what a script reads after new Narrow(), which traces 0,0.
    std::int16_t s = 0;
    std::uint8_t b = 0;
};

// The description is a function-local static, built at the first call and then shared. Each call
// gives the same object, so the fixture may keep its address.
const HostType& Narrow::staticType() {
    static const HostType type = describe<Narrow>(u"Test", u"Narrow", [](TypeBuilder<Narrow>& b) {
        // The one-argument statics return their parameter unchanged and in its own type, so a
        // trace shows exactly what arrived after the conversion. The Pick overloads add 1000 or
        // 2000 to tell which one ran: Pick(7, "x") gives 1007, and Pick(300, 5) gives 2000 + 300 +
        // 5 = 2305.
        b.ctor<>()
            .ctor<std::int16_t, std::uint8_t>()
            .field(u"s", &Narrow::s)
            .field(u"b", &Narrow::b)
            .staticMethod(u"SByte", [](std::int8_t v) { return v; })
            .staticMethod(u"Byte", [](std::uint8_t v) { return v; })
            .staticMethod(u"Short", [](std::int16_t v) { return v; })
            .staticMethod(u"UShort", [](std::uint16_t v) { return v; })
            .staticMethod(u"UInt", [](std::uint32_t v) { return v; })
            .staticMethod(u"ULong", [](std::uint64_t v) { return v; })
            // Two overloads of one name: only the one that takes the value fits.
            .staticMethod(u"Pick", [](std::uint8_t v, Ref<String>) { return 1000 + v; })
            .staticMethod(u"Pick", [](std::int16_t v, std::int16_t w) { return 2000 + v + w; });
    });
    return type;
}

// A value with an implicit conversion to bool.
class Hit final : public Object {
    ZOKA_HOST_CLASS(Hit)

public:
    explicit Hit(bool f) : found(f) {}
    bool found;
};

// The ValueType flag makes this a struct to scripts, yet a script variable of the type can still
// be null, which one of the condition tests relies on.
const HostType& Hit::staticType() {
    static const HostType type = describe<Hit>(
        u"Test", u"Hit",
        [](TypeBuilder<Hit>& b) {
            // op_Implicit is the name under which C# stores an implicit conversion operator. The
            // lambda's bool result makes it a conversion to bool, and that is what lets a Hit be
            // used in an if, a loop, a ?: or with !, && and ||.
            b.ctor<bool>().staticMethod(u"op_Implicit", [](const Hit& h) { return h.found; });
        },
        TypeFlags::ValueType);
    return type;
}

class Meters;

// Lengths in feet know nothing of meters ...
class Feet final : public Object {
    ZOKA_HOST_CLASS(Feet)

public:
    explicit Feet(double v) : value(v) {}
    double value;
};

// No op_Implicit is declared here. A Feet therefore becomes a Meters only through the operator on
// the target type, and it has nothing that would turn it into a bool.
const HostType& Feet::staticType() {
    static const HostType type = describe<Feet>(u"Test", u"Feet", [](TypeBuilder<Feet>& b) {
        b.ctor<double>().field(u"value", &Feet::value);
    });
    return type;
}

// ... and meters convert from feet and from numbers.
class Meters final : public Object {
    ZOKA_HOST_CLASS(Meters)

public:
    explicit Meters(double v) : value(v) {}
    // The suffix shows in a trace that a conversion took place: a plain 2 would print as 2, while
    // the Meters made from it prints as 2m.
    Ref<String> toString() const override { return String::make(formatDouble(value) + u"m"); }
    double value;
};

const HostType& Meters::staticType() {
    static const HostType type = describe<Meters>(u"Test", u"Meters", [](TypeBuilder<Meters>& b) {
        // The two op_Implicit entries share a name and differ in the source type, so the argument
        // picks one: a Feet of 10 becomes 10 * 0.3048 = 3.048, and a number is taken as meters
        // unchanged. Both make a new object. Show takes a Meters, so a call with a Feet or a
        // number must convert its argument first.
        b.ctor<double>()
            .field(u"value", &Meters::value)
            .staticMethod(u"op_Implicit",
                          [](const Feet& f) { return make<Meters>(f.value * 0.3048); })
            .staticMethod(u"op_Implicit", [](double v) { return make<Meters>(v); })
            .staticMethod(u"Show", [](const Meters& m) { return m.toString(); });
    });
    return type;
}

// A mutable value type: fields, a property and a method that change it.
class Spot final : public Object {
    ZOKA_HOST_CLASS(Spot)

public:
    Spot(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}
    // The expected traces are written in this form, so a Spot of 1 and 2 prints as (1,2) without
    // spaces.
    Ref<String> toString() const override {
        return String::make(u"(" + formatInteger(x) + u"," + formatInteger(y) + u")");
    }
    // The cast gives null for an object of another type, so comparing with one answers false
    // instead of failing.
    bool equals(const Object& o) const override {
        auto* s = dynamic_cast<const Spot*>(&o);
        return s && s->x == x && s->y == y;
    }
    std::int32_t x;
    std::int32_t y;
};

// ValueType is what asks for copying. Objects of this class are otherwise ordinary heap objects
// with mutable members, so without the flag two script variables could change one shared Spot.
const HostType& Spot::staticType() {
    static const HostType type = describe<Spot>(
        u"Test", u"Spot",
        [](TypeBuilder<Spot>& b) {
            // The field y and the property Y reach the same member, which lets the tests change a
            // value by either route. Shift takes a mutable reference, so its effect stays on the
            // object it is called on. Same compares addresses, not contents, and so tells whether
            // two arguments reached the host as one object.
            b.ctor<std::int32_t, std::int32_t>()
                .field(u"x", &Spot::x)
                .field(u"y", &Spot::y)
                .property(
                    u"Y", [](const Spot& s) { return s.y; },
                    [](Spot& s, std::int32_t v) { s.y = v; })
                .method(u"Shift", [](Spot& s, std::int32_t d) { s.x += d; })
                .staticMethod(u"Same", [](const Spot& a, const Spot& c) { return &a == &c; });
        },
        TypeFlags::ValueType);
    return type;
}

// ---- The fixture -------------------------------------------------------------------

class HostValuesTest : public ::testing::Test, public CompilerFixture {
public:
    HostValuesTest() {
        // Each type is registered under its bare name, so the scripts write Narrow or Spot without
        // the Test namespace. A new host class in this file has to be added to this list before a
        // script can name it.
        for (const HostType* t : {&Narrow::staticType(), &Hit::staticType(), &Feet::staticType(),
                                  &Meters::staticType(), &Spot::staticType()})
            env->RegType(RegHelper_Type::MakeType(*t, t->name()));
        // The array type has a keyword of its own, separate from its element type's, and the cases
        // that write Spot[] depend on it.
        env->RegType(RegHelper_Type::MakeType(HostType::arrayOf(Spot::staticType()), u"Spot[]"));
    }

    // The statements run as a block: their trace lines, or the text of the
    // script error that ended them.
    std::string run(std::string_view statements) {
        // Turning the error into text lets one string comparison serve both outcomes. Only
        // HostError is caught, so an exception of another kind still reaches the test framework
        // and fails the test.
        try {
            return eval(statements);
        } catch (const HostError& e) {
            return "<error> " + utf16ToUtf8(e.message());
        }
    }
};

struct Case {
    const char* source;
    const char* expected;
};

// The cases of one call run in order on the same fixture and so share its environment. EXPECT
// rather than ASSERT lets the rest run after a mismatch, and the source is printed because the
// failing line is the same for every case.
void expectCases(HostValuesTest& t, std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(t.run(c.source), c.expected) << c.source;
}

// ---- Narrow integer parameters -----------------------------------------------------

constexpr const char* kIntToShort =
    "<error> Object of type 'System.Int32' cannot be converted to type 'System.Int16'.";
// The message names the type of the argument and not its value, so 256 and -1 share this text.
constexpr const char* kIntToByte =
    "<error> Object of type 'System.Int32' cannot be converted to type 'System.Byte'.";

// Both ends of the signed ranges and of Byte are tried and are inclusive. The case with v = 300
// shows that a variable's value is judged like a literal's. In Pick(300, 5) the first overload
// fails twice, since 300 exceeds a byte and 5 is no string.
TEST_F(HostValuesTest, AnIntThatFitsANarrowParameterPassesAsIt) {
    expectCases(*this,
                {
                    {"trace(Narrow.SByte(-128), Narrow.SByte(127));", "trace:-128,127"},
                    {"trace(Narrow.Byte(0), Narrow.Byte(255));", "trace:0,255"},
                    {"trace(Narrow.Short(-32768), Narrow.Short(32767));", "trace:-32768,32767"},
                    {"trace(Narrow.UShort(65535));", "trace:65535"},
                    {"trace(Narrow.UInt(7), Narrow.ULong(7));", "trace:7,7"},
                    {"int v = 300; trace(Narrow.Short(v));", "trace:300"},
                    {"trace(Narrow.Pick(7, \"x\"), Narrow.Pick(300, 5));", "trace:1007,2305"},
                });
}

// The values lie just outside a range, such as 32768 against a maximum of 32767. The unsigned
// kinds must refuse -1 and not wrap it, which for UShort would give 65535.
TEST_F(HostValuesTest, AnIntOutsideANarrowParameterIsAnArgumentError) {
    expectCases(
        *this,
        {
            {"Narrow.Short(32768);", kIntToShort},
            {"Narrow.Short(-32769);", kIntToShort},
            {"Narrow.Byte(256);", kIntToByte},
            {"Narrow.Byte(-1);", kIntToByte},
            {"Narrow.SByte(128);",
             "<error> Object of type 'System.Int32' cannot be converted to type 'System.SByte'."},
            {"Narrow.UShort(-1);",
             "<error> Object of type 'System.Int32' cannot be converted to type 'System.UInt16'."},
            {"Narrow.UInt(-1);",
             "<error> Object of type 'System.Int32' cannot be converted to type 'System.UInt32'."},
            {"Narrow.ULong(-1);",
             "<error> Object of type 'System.Int32' cannot be converted to type 'System.UInt64'."},
        });
}

// Each argument is checked against its own parameter: (1, 256) fails on the second with the Byte
// text, and (40000, 1) on the first with the Int16 text. A null is reported as type 'null', not as
// a null-object error.
TEST_F(HostValuesTest, AConstructorOfNarrowParametersTakesIntsThatFit) {
    expectCases(*this, {
                           {"Narrow n = new Narrow(-300, 200); trace(n.s, n.b);", "trace:-300,200"},
                           {"Narrow n = new Narrow(); trace(n.s, n.b);", "trace:0,0"},
                           {"Narrow n = new Narrow(1, 256);", kIntToByte},
                           {"Narrow n = new Narrow(40000, 1);", kIntToShort},
                           // A null fits no narrow parameter either.
                           {"Narrow n = new Narrow(null, 1);",
                            "<error> Object of type 'null' cannot be converted to type "
                            "'System.Int16'."},
                           {"Narrow n = new Narrow(1, null);",
                            "<error> Object of type 'null' cannot be converted to type "
                            "'System.Byte'."},
                       });
}

// ---- Host values as conditions -----------------------------------------------------

TEST_F(HostValuesTest, AHostValueWithAnImplicitBoolIsACondition) {
    // The condition has to be converted anew on each pass. In the for case h is replaced when n is
    // 2, the step then makes n 3, and the next test of h ends the loop, hence 3. The do loop runs
    // its body once before it first looks at h. The mixed cases combine a Hit with a plain bool on
    // either side.
    expectCases(
        *this,
        {
            {"Hit h = new Hit(true); bool b = h; trace(b);", "trace:True"},
            {"Hit h = new Hit(true); if (h) trace(1); else trace(2);", "trace:1"},
            {"Hit h = new Hit(false); if (h) trace(1); else trace(2);", "trace:2"},
            {"Hit h = new Hit(false); int n = 0; while (h) { n++; } trace(n);", "trace:0"},
            {"Hit h = new Hit(false); int n = 0; do { n++; } while (h); trace(n);", "trace:1"},
            {"Hit h = new Hit(true); int n = 0; for (; h; n++) { if (n == 2) h = "
             "new Hit(false); } trace(n);",
             "trace:3"},
            {"Hit h = new Hit(true); trace(h ? 1 : 2, !h);", "trace:1,False"},
            {"Hit h = new Hit(true); Hit m = new Hit(false); trace(h && m, h || m, "
             "m || h, m && h);",
             "trace:False,True,True,False"},
            {"Hit h = new Hit(true); trace(h && true, false || h);", "trace:True,True"},
        });
}

// A number does not count as true, as in C#. A null Hit is neither false nor a bad cast: it has
// the right type but no object to convert, so the null-object error is expected.
TEST_F(HostValuesTest, OtherValuesAreNoConditions) {
    expectCases(
        *this,
        {
            {"Feet f = new Feet(1); if (f) trace(1);", "<error> Specified cast is not valid."},
            {"Feet f = new Feet(1); trace(!f);", "<error> Specified cast is not valid."},
            {"if (1) trace(1);", "<error> Specified cast is not valid."},
            {"Hit h = null; if (h) trace(1);",
             "<error> Object reference not set to an instance of an object."},
        });
}

// ---- Conversions the target type declares ------------------------------------------

TEST_F(HostValuesTest, TheTargetTypesConversionsConvertToIt) {
    // A declaration, a later assignment, an argument and an explicit cast must all find the same
    // operator: 20 feet give 20 * 0.3048 = 6.096. The int 2 reaches the operator that takes a
    // double, so the script's int is widened on the way.
    expectCases(*this,
                {
                    {"Meters m = new Feet(10); trace(m);", "trace:3.048m"},
                    {"Meters m = new Meters(1); m = new Feet(20); trace(m);", "trace:6.096m"},
                    {"trace(Meters.Show(new Feet(10)));", "trace:3.048m"},
                    {"Meters m = (Meters)new Feet(10); trace(m);", "trace:3.048m"},
                    {"Meters m = 2; trace(m, Meters.Show(3));", "trace:2m,3m"},
                    {"Meters m = 2.5; trace(m);", "trace:2.5m"},
                });
}

// ---- Host value types are copied as values -----------------------------------------

TEST_F(HostValuesTest, AHostValueTypeIsCopiedIntoEachVariable) {
    // Each case changes one variable after the copy and traces both. In the third, b starts as
    // (1,2) and Shift(5) makes it (6,2), while a.y = 3 leaves a at (1,3). The Same case guards the
    // other side: passing a twice to a host function must not make two objects of it.
    expectCases(
        *this,
        {
            {"Spot a = new Spot(1, 2); Spot b = a; b.x = 9; trace(a, b);", "trace:(1,2),(9,2)"},
            {"Spot a = new Spot(1, 2); var b = a; b.Y = 7; trace(a, b);", "trace:(1,2),(1,7)"},
            {"Spot a = new Spot(1, 2); Spot b = new Spot(0, 0); b = a; b.Shift(5); a.y = 3; "
             "trace(a, b);",
             "trace:(1,3),(6,2)"},
            {"Spot a = new Spot(1, 2); Spot b = a; b.x += 4; b.y++; trace(a, b);",
             "trace:(1,2),(5,3)"},
            {"Spot a = new Spot(1, 2); trace(Spot.Same(a, a));", "trace:True"},
        });
}

// Storing copies, and so does reading an element into a variable. Writing through an element must
// not copy: arr[0].x = 6 has to change the array itself, giving (6,2), while arr[1], filled from
// the same a, stays (1,2). The array initializer { a, a } must likewise make two separate values.
TEST_F(HostValuesTest, AHostValueTypeIsCopiedIntoElementsAndCollections) {
    expectCases(
        *this,
        {
            {"Spot a = new Spot(1, 2); List<Spot> l = new List<Spot>(); l.Add(a); a.x = 5; "
             "trace(l[0], a);",
             "trace:(1,2),(5,2)"},
            {"Spot a = new Spot(1, 2); List<Spot> l = new List<Spot>(); l.Add(a); Spot b = l[0]; "
             "b.y = 8; trace(l[0], b);",
             "trace:(1,2),(1,8)"},
            {"Spot a = new Spot(1, 2); Spot[] arr = new Spot[2]; arr[0] = a; arr[1] = a; "
             "arr[0].x = 6; a.y = 0; trace(arr[0], arr[1], a);",
             "trace:(6,2),(1,2),(1,0)"},
            {"Spot a = new Spot(1, 2); Spot[] arr = new Spot[] { a, a }; arr[1].y = 4; "
             "trace(arr[0], "
             "arr[1]);",
             "trace:(1,2),(1,4)"},
            {"Spot a = new Spot(1, 2); Dictionary<int, Spot> d = new Dictionary<int, Spot>(); d[1] "
             "= "
             "a; a.x = 3; trace(d[1]);",
             "trace:(1,2)"},
        });
}

TEST_F(HostValuesTest, AHostValueTypeIsCopiedIntoMembersArgumentsAndResults) {
    // The copies in h.spot, Holder.kept and last keep (1,2) when a.x becomes 7. Bump sets x to 100
    // on its own parameter, so a still prints (7,2) after both calls. h.spot.y = 9 writes in place
    // and gives (1,9), whereas Get returns a copy, so got.x = -1 does not reach the holder. The
    // four traces are joined by line breaks.
    EXPECT_EQ(runProgram(R"(
class Holder {
    public Spot spot = new Spot(0, 0);
    public static Spot kept = new Spot(0, 0);
    public Spot Get() { return spot; }
}
class Program {
    static Spot last = new Spot(0, 0);
    static void Bump(Spot s) { s.x = 100; }
    static void Main() {
        Spot a = new Spot(1, 2);
        Holder h = new Holder();
        h.spot = a;
        Holder.kept = a;
        last = a;
        a.x = 7;
        trace(h.spot, Holder.kept, last, a);
        // A second call runs through the site's link to the function.
        for (int i = 0; i < 2; i++) Bump(a);
        trace(a);
        h.spot.y = 9;
        trace(h.spot);
        Spot got = h.Get();
        got.x = -1;
        trace(h.spot, got);
    }
}
)"),
              "trace:(1,2),(1,2),(1,2),(7,2)\ntrace:(7,2)\ntrace:(1,9)\ntrace:(1,9),(-1,9)");
}

}  // namespace
}  // namespace zoka::test
