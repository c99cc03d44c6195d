/*
 * Builds the host type descriptors that the binder and reflection tests work on, and the helpers
 * that call and check them. The accessors keep each descriptor in a function-local static, made on
 * the first call and returned by reference from then on, so a type can be compared by its address.
 * The functions declared at the top are defined below, which lets the binding blocks name one
 * another whatever their order: Gadget's block needs Widget, IShape and Notify. Gadget's
 * constructors and destructor feed the Census counters, and LeakCheck compares those around a
 * test.
 */
#pragma once
// Host types bound for the core tests the way real host classes bind
// themselves: a base class and a counting subclass with every kind of member,
// an interface, an enumeration, a boxed struct, a generic class and delegate
// types. Gadget counts its constructions and destructions, so that tests can
// check that no binding path leaks or releases twice.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "core/array.h"
#include "core/binder.h"
#include "core/delegate.h"
#include "core/reflection.h"
#include "core/utf.h"

namespace zoka::fixture {

// The values have a gap, so a value and its position in the list differ: Fast is 5 but stands
// third. Code that took the position for the value would give 2.
enum class Mode : std::int32_t { Off = 0, Slow = 1, Fast = 5 };
// The argument selects this overload by its type; its value is ignored.
const HostType& hostEnumType(Mode);

const HostType& shapeInterface();
const HostType& notifyType();     // void Notify()
const HostType& intFnType();      // int IntFn(int)
const HostType& strFnType();      // string StrFn(string)
const HostType& objFnType();      // object ObjFn(string)
const HostType& boxDefinition();  // Box`1: Value (T), Put(T), Get() -> T, Wrap() -> Box`1[T][]

struct Census {
    static inline std::atomic<int> made{0};
    static inline std::atomic<int> destroyed{0};
    // Loads the two counters one after the other, so the result is exact only while no other
    // thread makes or destroys a Gadget.
    static int alive() { return made - destroyed; }
};

class Widget : public Object {
    ZOKA_HOST_CLASS(Widget)

public:
    // Virtual, unlike hello(): a call through &Widget::name on a Gadget runs Gadget's override and
    // gives "gadget", not "widget".
    virtual std::u16string name() const { return u"widget"; }
    std::u16string hello() const { return u"hello"; }

    std::int32_t weight = 1;
    static inline std::int32_t count = 0;
};

class Gadget final : public Widget {
    ZOKA_HOST_CLASS(Gadget)

public:
    // Delegates to the constructor below, which does the counting, so a default-made Gadget adds
    // one to made and not two.
    Gadget() : Gadget(0) {}
    explicit Gadget(std::int32_t size) : size(size) { ++Census::made; }
    ~Gadget() override { ++Census::destroyed; }

    std::u16string name() const override { return u"gadget"; }
    std::int32_t getSize() const { return size; }
    void setSize(std::int32_t s) { size = s; }
    // Returns the new size, not the amount added: from size 2, grow(3, 4) gives 14. The binding
    // gives times a default of 1.
    std::int32_t grow(std::int32_t by, std::int32_t times) { return size += by * times; }
    // With no delegate in changed this does nothing. The argument list is empty because Notify
    // takes no parameters.
    void fire() const {
        if (changed) changed->invoke({});
    }

    std::int32_t size;
    const std::int32_t serial = 7;
    Ref<String> label;
    Mode mode = Mode::Off;
    Ref<Delegate> changed;
    // Four slots match the mask i & 3 in the indexer below: index 5 reaches slot 1 and -1 reaches
    // slot 3, so no index leaves the array. Changing the length means changing the mask in both
    // the getter and the setter.
    std::int32_t slots[4] = {};

    // The static members outlive a single test. A total or a handler in created that one test
    // leaves behind is still there for the next test in the same process.
    static inline std::int32_t total = 0;
    static inline const std::int32_t kLimit = 100;
    static inline Ref<Delegate> created;
};

// A boxed struct: a value type that is an object, copied on assignment.
class Point final : public Object {
    ZOKA_HOST_CLASS(Point)

public:
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// ---- Binding blocks. ----

inline const HostType& hostEnumType(Mode) {
    static const HostType type = describe<Mode>(u"Test", u"Mode", [](TypeBuilder<Mode>& b) {
        b.value(u"Off", Mode::Off).value(u"Slow", Mode::Slow).value(u"Fast", Mode::Fast);
        // A method whose receiver is the value itself.
        b.method(u"Faster", [](Mode m) { return m == Mode::Off ? Mode::Slow : Mode::Fast; });
    });
    return type;
}

inline const HostType& shapeInterface() {
    // The last argument is where delegateType passes the function that binds members; the
    // interface passes null and declares none.
    static const HostType type(u"Test", u"IShape", TypeFlags::Interface | TypeFlags::Abstract,
                               nullptr);
    return type;
}

inline const HostType& Widget::staticType() {
    static const HostType type = describe<Widget>(u"Test", u"Widget", [](TypeBuilder<Widget>& b) {
        b.ctor<>()
            .method(u"Name", &Widget::name)
            .method(u"Hello", &Widget::hello)
            .staticMethod(u"Make", [] { return make<Widget>(); })
            .field(u"weight", &Widget::weight)
            .staticField(u"count", &Widget::count);
    });
    return type;
}

inline const HostType& Gadget::staticType() {
    // Order matters in this chain: arg, params, paramArray and returns refine the member added
    // just before them. Moving a member without the lines that follow it would attach them to
    // another one. Overloads of one name are separate entries that differ in their parameter
    // types.
    static const HostType type = describe<Gadget>(u"Test", u"Gadget", [](TypeBuilder<Gadget>& b) {
        b.base<Widget>()
            .implements(shapeInterface())
            .ctor<>()
            .ctor<std::int32_t>()
            .arg(u"size")
            .ctor([](Ref<String> label) {
                // A constructor bound as a factory: the lambda makes the object itself and returns
                // it. Size is 1 here, against 0 from the constructor without parameters.
                Ref<Gadget> g = make<Gadget>(1);
                g->label = std::move(label);
                return g;
            })
            .arg(u"label")
            .method(u"Name", &Gadget::name)
            // Overloads, in declaration order.
            .method(u"Add", [](Gadget&, std::int32_t) { return std::u16string(u"int"); })
            .method(u"Add", [](Gadget&, double) { return std::u16string(u"double"); })
            .method(u"Add", [](Gadget&, std::u16string_view) { return std::u16string(u"string"); })
            .method(u"Grow", &Gadget::grow)
            .arg(u"by")
            .arg(u"times", Var(std::int32_t{1}))
            .method(u"Fire", &Gadget::fire)
            .method(u"Declared",
                    [](const MethodInfo& m, const Gadget& g) {
                        // The leading MethodInfo parameter is the bound method itself, passed
                        // ahead of the receiver, so the body can read the type that declares it.
                        return m.declaringType->fullName() + u":" + std::u16string(g.name());
                    })
            .method(u"SetMode", [](Gadget& g, Mode m) { g.mode = m; })
            .property(u"Mode", [](const Gadget& g) { return g.mode; })
            .property(u"Size", &Gadget::getSize, &Gadget::setSize)
            .property(u"Label", [](const Gadget& g) { return g.label; })
            .indexer([](const Gadget& g, std::int32_t i) { return g.slots[i & 3]; },
                     [](Gadget& g, std::int32_t i, std::int32_t v) { g.slots[i & 3] = v; })
            .staticMethod(u"Pick", [](std::int32_t) { return std::u16string(u"int"); })
            .staticMethod(u"Pick", [](std::int64_t) { return std::u16string(u"long"); })
            .staticMethod(u"Pick", [](double) { return std::u16string(u"double"); })
            .staticMethod(u"Which", [](const Var&) { return std::u16string(u"object"); })
            .staticMethod(u"Which", [](Ref<String>) { return std::u16string(u"string"); })
            .staticMethod(u"Sign", [](std::int32_t) { return 1; })
            .staticMethod(u"Sign", [](std::uint32_t) { return 2; })
            .staticMethod(u"Cross", [](const Var&, Ref<String>) { return 1; })
            .staticMethod(u"Cross", [](Ref<String>, const Var&) { return 2; })
            .staticMethod(u"Real", [](double) { return std::u16string(u"double"); })
            .staticMethod(u"Real", [](Decimal) { return std::u16string(u"decimal"); })
            .staticMethod(u"Twice", [](std::int32_t a) { return a * 2; })
            .arg(u"a")
            .staticMethod(u"Half", [](double a) { return a / 2; })
            .staticMethod(u"Shout", [](std::u16string_view s) { return std::u16string(s) + u"!"; })
            .staticMethod(u"Fail", [] { throwError(ErrorKind::NotSupported, u"no"); })
            .staticMethod(u"Size", [](const Gadget& g) { return g.size; })
            // Params arrays: the sum of the ints (-1 for no array), the
            // array as it arrived, and overloads that differ in the element.
            .staticMethod(u"Sum",
                          [](const Array* xs) {
                              // Null and empty are told apart: no array gives -1, an array without
                              // elements gives 0, and 1, 2, 3 give 6. Array does not name its
                              // element type in C++, so the params call after the lambda states
                              // it.
                              if (!xs) return -1;
                              std::int32_t sum = 0;
                              for (const Var& x : xs->items()) sum += x.asInt32();
                              return sum;
                          })
            .params({&HostType::arrayOf(*types::scalar(Kind::Int32))})
            .paramArray()
            .staticMethod(u"Pack", [](Ref<Array> xs) { return xs; })
            .params({&HostType::arrayOf(types::object())})
            .paramArray()
            .returns(HostType::arrayOf(types::object()))
            .staticMethod(u"Label",
                          [](Ref<String>, const Array*) { return std::u16string(u"objects"); })
            .params({&types::string(), &HostType::arrayOf(types::object())})
            .paramArray()
            .staticMethod(u"Label",
                          [](Ref<String>, const Array*) { return std::u16string(u"strings"); })
            .params({&types::string(), &HostType::arrayOf(types::string())})
            .paramArray()
            .genericMethod(u"Echo", 1,
                           [](const MethodInfo&, const Gadget&, const Var& v) { return v; })
            .params({&HostType::methodParameter(0)})
            .returns(HostType::methodParameter(0))
            .staticGenericMethod(
                u"Zero", 1,
                [](const MethodInfo& m) { return m.genericArguments.at(0)->zeroValue(); })
            .returns(HostType::methodParameter(0))
            .field(u"size", &Gadget::size)
            .field(u"serial", &Gadget::serial)
            .field(u"label", &Gadget::label)
            .staticField(u"total", &Gadget::total)
            .staticField(u"Limit", &Gadget::kLimit)
            .event(u"Changed", &Gadget::changed, notifyType())
            .staticEvent(u"Created", &Gadget::created, notifyType());
    });
    return type;
}

inline const HostType& Point::staticType() {
    // The ValueType flag is what marks Point as a struct for the binder; in C++ it is an ordinary
    // Object held by reference.
    static const HostType type = describe<Point>(
        u"Test", u"Point",
        [](TypeBuilder<Point>& b) { b.ctor<>().field(u"x", &Point::x).field(u"y", &Point::y); },
        TypeFlags::ValueType);
    return type;
}

// Makes a new descriptor on every call, even for a name used before. Callers therefore keep the
// result in a static, or two uses of one delegate type would not match by address.
inline const HostType& delegateType(const char16_t* name, const HostType& result,
                                    std::vector<const HostType*> params) {
    // The descriptor is never deleted, so references to it stay valid until the process ends. The
    // lambda copies params, which dies with this call, but holds result by reference, so result
    // must live as long as the binder may run.
    return *new HostType(u"Test", name, TypeFlags::Delegate,
                         [&result, params](HostType& t) { bindDelegateInvoke(t, result, params); });
}

inline const HostType& notifyType() {
    static const HostType& t = delegateType(u"Notify", types::voidType(), {});
    return t;
}
inline const HostType& intFnType() {
    // types::scalar returns a pointer, hence the dereference for the result but not in the
    // parameter list.
    static const HostType& t =
        delegateType(u"IntFn", *types::scalar(Kind::Int32), {types::scalar(Kind::Int32)});
    return t;
}
inline const HostType& strFnType() {
    static const HostType& t = delegateType(u"StrFn", types::string(), {&types::string()});
    return t;
}
inline const HostType& objFnType() {
    static const HostType& t = delegateType(u"ObjFn", types::object(), {&types::string()});
    return t;
}

// Box<T>: members over its type parameter, for the substitution of constructed types.
class Box final : public Object {
public:
    // Keeps the address of the type and does not own it, so a constructed type must outlive its
    // boxes. One C++ class thus serves Box of any T, and hostType() tells them apart.
    explicit Box(const HostType& type) : type_(&type) {}
    const HostType& hostType() const override { return *type_; }
    // Gives the open definition; the constructed type of a particular box comes from hostType().
    static const HostType& staticType() { return boxDefinition(); }
    Var value;

private:
    const HostType* type_;
};

inline const HostType& boxDefinition() {
    // The binder calls boxDefinition() again for the result of Wrap. Entering a static's
    // initialisation from within itself is undefined, so the binder has to run after this static
    // is complete.
    static const HostType type = describe<Box>(
        u"Test", u"Box`1",
        [](TypeBuilder<Box>& b) {
            const HostType* t = &HostType::typeParameter(0);
            // The new box takes its type from the constructor's declaring type, which is how it
            // comes to know its own T.
            b.ctor([](const MethodInfo& m) { return make<Box>(*m.declaringType); })
                .method(u"Put", [](Box& x, Var v) { x.value = std::move(v); })
                .params({t})
                .method(u"Get", [](const Box& x) { return x.value; })
                .returns(*t)
                .method(u"Wrap", [](const Box&) { return Var(); })
                .returns(HostType::arrayOf(HostType::construct(boxDefinition(), {&t, 1})))
                .field(u"Value", &Box::value)
                .fieldType(*t);
        },
        TypeFlags::GenericDefinition, 1);
    return type;
}

// Checks that a test leaves as many Gadgets alive as it found.
class LeakCheck : public ::testing::Test {
protected:
    // Remembers a starting count instead of expecting zero, because statics may still hold Gadgets
    // from earlier tests. A derived fixture with its own SetUp must call this one.
    void SetUp() override { before_ = Census::alive(); }
    // Runs after the locals of the test body are gone but before the fixture's members are
    // destroyed, so a Gadget held by a member still counts as alive.
    void TearDown() override {
        EXPECT_EQ(Census::alive(), before_) << "Gadgets leaked or freed twice";
    }

private:
    int before_ = 0;
};

// The message of the host error `fn` throws, after checking its kind.
template <class F>
std::u16string errorOf(ErrorKind kind, F&& fn) {
    try {
        fn();
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(kind)) << e.what();
        // Comparing addresses demands exactly the type that belongs to kind; a derived exception
        // type would fail here.
        EXPECT_EQ(&e.exception()->hostType(), &Exception::typeOf(kind)) << e.what();
        return std::u16string(e.message());
    }
    // Reached only when fn returns normally. An exception that is not a HostError passes through
    // to the test framework.
    ADD_FAILURE() << "no host error thrown";
    return {};
}

// Calls the method `name` of `type` that takes the run-time types of `args`.
inline Var callNamed(const HostType& type, std::u16string_view name, const Var& target,
                     std::initializer_list<Var> args) {
    std::vector<const HostType*> argTypes;
    for (const Var& a : args) argTypes.push_back(a.runtimeType());
    const MethodInfo* m = reflect::findMethod(type, name, argTypes);
    // Not a HostError, so errorOf does not catch it and a misspelt name cannot pass for an
    // expected host error.
    if (!m) throw std::runtime_error("no such method: " + utf16ToUtf8(name));
    // The span points into the caller's initializer list, which lives until the call expression
    // ends.
    return reflect::invoke(*m, target, std::span<const Var>(args.begin(), args.size()));
}

// UTF-8 for readable failure output.
inline std::string u8(std::u16string_view s) {
    return utf16ToUtf8(s);
}

}  // namespace zoka::fixture
