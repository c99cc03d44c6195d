#pragma once
// What the call, member and lambda tests share beyond the tree builders:
// script classes filled directly, host delegate types, and stand-ins for
// the numeric types and for a host type's callable surface that record what
// they are asked.

#include <map>
#include <string>
#include <vector>

#include "core/binder.h"
#include "core/delegate.h"
#include "core/number_text.h"
#include "core/reflection.h"
#include "script/runtime/class_type.h"
#include "script/runtime/nodes_call.h"
#include "script/runtime/nodes_member.h"
#include "script/runtime/script_callables.h"
#include "tests/script/runtime/operator_trees.h"
#include "tests/script/runtime/statement_trees.h"

namespace zoka::test {

// ---- A stand-in for the numeric types ---------------------------------------------------

// Bytes, ints, floats and doubles with the platform's promotion for + - * /
// (bytes and ints give an int, a float or double operand a double) and the
// six comparisons; conversions between them truncate, as casts do.
class FakeNumber final : public IZLS_Type {
public:
    explicit FakeNumber(const ZLType* handle) : handle_(handle), keyword_(handle->Name()) {}

    const std::u16string& keyword() const override { return keyword_; }
    const std::u16string& _namespace() const override { return ns_; }
    const ZLType* type() const override { return handle_; }
    Var DefValue() override { return handle_->type()->zeroValue(); }
    Ref<IZLS_Value> MakeValue(const Var&) override { throwError(ErrorKind::NotImplemented); }

    Var ConvertTo(ZLS_Content&, const Var& src, const ZLType* target) override {
        const double v = number(src);
        if (target == intType()) return Var(static_cast<std::int32_t>(v));
        if (target == byteType()) return Var(static_cast<std::uint8_t>(v));
        if (target == longType()) return Var(static_cast<std::int64_t>(v));
        if (target == floatType()) return Var(static_cast<float>(v));
        if (target == doubleType()) return Var(v);
        if (hostTypeOf(target) == &types::object()) return src;
        throwError(ErrorKind::InvalidCast);
    }
    Var Math2Value(ZLS_Content&, char16_t code, const Var& left, const Value& right,
                   const ZLType*& returntype) override {
        if (!isNumber(right.type)) throwError(ErrorKind::NotImplemented);
        const bool floating = !isIntegral(handle_) || !isIntegral(right.type);
        const double a = number(left), b = number(right.value);
        double r = 0;
        switch (code) {
            case u'+':
                r = a + b;
                break;
            case u'-':
                r = a - b;
                break;
            case u'*':
                r = a * b;
                break;
            case u'/':
                r = a / b;
                break;
            default:
                throwError(ErrorKind::NotImplemented);
        }
        returntype = floating ? doubleType() : intType();
        return floating ? Var(r) : Var(static_cast<std::int32_t>(r));
    }
    bool MathLogic(ZLS_Content&, logictoken code, const Var& left, const Value& right) override {
        const double a = number(left), b = number(right.value);
        switch (code) {
            case logictoken::less:
                return a < b;
            case logictoken::less_equal:
                return a <= b;
            case logictoken::more:
                return a > b;
            case logictoken::more_equal:
                return a >= b;
            case logictoken::equal:
                return a == b;
            case logictoken::not_equal:
                return a != b;
        }
        return false;
    }
    IZLS_TypeFunction* function() override { return nullptr; }

    static bool isIntegral(const ZLType* t) { return t == intType() || t == byteType(); }
    static bool isNumber(const ZLType* t) {
        return isIntegral(t) || t == floatType() || t == doubleType();
    }
    static double number(const Var& v) {
        switch (v.kind()) {
            case Kind::Double:
                return v.asDouble();
            case Kind::Single:
                return v.asSingle();
            case Kind::Int32:
                return v.asInt32();
            case Kind::Byte:
                return static_cast<double>(v.asUnsigned());
            default:
                throwError(ErrorKind::InvalidCast);
        }
    }

private:
    const ZLType* handle_;
    std::u16string keyword_;
    std::u16string ns_;
};

// ---- A stand-in for a host type ------------------------------------------------------------

// A host object whose members and elements are plain tables.
class Widget final : public Object {
public:
    explicit Widget(const HostType& type) : type_(&type) {}
    const HostType& hostType() const override { return *type_; }

    std::map<std::u16string, ValueRef> members;
    std::map<std::int32_t, Var> items;

private:
    const HostType* type_;
};

// The script type and callable surface of a Widget host type. Every
// operation writes a line to `log`; a call resolves to the method of that
// name declared by this type and fills the site's cache with it. A call
// through a cache whose method another type declares fails as the host's
// invocation does on a target of the wrong type.
class FakeHostType final : public IZLS_Type, public IZLS_TypeFunction {
public:
    FakeHostType(const HostType& type, std::vector<std::string>& log)
        : host_(&type), handle_(ZLType::From(type)), keyword_(type.name()), log_(&log) {}

    const std::u16string& keyword() const override { return keyword_; }
    const std::u16string& _namespace() const override { return ns_; }
    const ZLType* type() const override { return handle_; }
    Var DefValue() override { return {}; }
    Ref<IZLS_Value> MakeValue(const Var&) override { throwError(ErrorKind::NotImplemented); }
    Var ConvertTo(ZLS_Content&, const Var& src, const ZLType*) override { return src; }
    Var Math2Value(ZLS_Content&, char16_t, const Var&, const Value&, const ZLType*&) override {
        throwError(ErrorKind::NotImplemented);
    }
    bool MathLogic(ZLS_Content&, logictoken, const Var&, const Value&) override {
        throwError(ErrorKind::NotImplemented);
    }
    IZLS_TypeFunction* function() override { return this; }

    // Declares a method; calling it yields the text "<type>.<method>/<arg count>".
    void declare(std::u16string name) {
        MethodInfo m;
        m.name = name;
        m.declaringType = host_;
        methods_.emplace(std::move(name), std::move(m));
    }
    Ref<Widget> widget() const { return make<Widget>(*host_); }

    ValueRef New(ZLS_Content&, Params params) override {
        note("New/" + std::to_string(params.size()));
        return Value::make(handle_, Var(widget()));
    }
    ValueRef StaticCall(ZLS_Content&, std::u16string_view function, Params params,
                        MethodCache* cache) override {
        note("StaticCall " + utf8(function));
        return resolve(function, params, cache);
    }
    ValueRef StaticCallCache(ZLS_Content&, Params params, MethodCache& cache) override {
        note("StaticCallCache " + utf8(cache.info->name));
        return invoke(*cache.info, params);
    }
    ValueRef StaticValueGet(ZLS_Content&, std::u16string_view valuename) override {
        note("StaticValueGet " + utf8(valuename));
        return copy(statics, valuename);
    }
    bool StaticValueSet(ZLS_Content&, std::u16string_view valuename, const Var& value) override {
        note("StaticValueSet " + utf8(valuename));
        return store(statics, valuename, value);
    }
    bool hasMemberCall(std::u16string_view func) override {
        return methods_.count(std::u16string(func)) != 0;
    }
    ValueRef MemberCall(ZLS_Content&, const Var& object_this, std::u16string_view func,
                        Params params, MethodCache* cache) override {
        target(object_this);
        note("MemberCall " + utf8(func));
        return resolve(func, params, cache);
    }
    ValueRef MemberCallCache(ZLS_Content&, const Var& object_this, Params params,
                             MethodCache& cache) override {
        note("MemberCallCache " + utf8(cache.info->name));
        if (&target(object_this).hostType() != cache.info->declaringType)
            throwError(ErrorKind::Target, u"Object does not match target type.");
        return invoke(*cache.info, params);
    }
    ValueRef MemberValueGet(ZLS_Content&, const Var& object_this,
                            std::u16string_view valuename) override {
        note("MemberValueGet " + utf8(valuename));
        return copy(target(object_this).members, valuename);
    }
    bool MemberValueSet(ZLS_Content&, const Var& object_this, std::u16string_view valuename,
                        const Var& value) override {
        note("MemberValueSet " + utf8(valuename));
        return store(target(object_this).members, valuename, value);
    }
    ValueRef IndexGet(ZLS_Content&, const Var& object_this, const Var& key) override {
        note("IndexGet " + utf8(reflect::textOf(key)->view()));
        return Value::make(intType(), target(object_this).items[key.asInt32()]);
    }
    void IndexSet(ZLS_Content&, const Var& object_this, const Var& key, const Var& value) override {
        note("IndexSet " + utf8(reflect::textOf(key)->view()) + "=" +
             utf8(reflect::textOf(value)->view()));
        target(object_this).items[key.asInt32()] = value;
    }

    std::map<std::u16string, ValueRef, std::less<>> statics;

private:
    void note(const std::string& line) { log_->push_back(utf8(host_->name()) + ":" + line); }
    static Widget& target(const Var& object_this) {
        auto* w = object_this.as<Widget>();
        if (!w) throwError(ErrorKind::NullReference);
        return *w;
    }
    ValueRef resolve(std::u16string_view name, Params params, MethodCache* cache) {
        auto it = methods_.find(std::u16string(name));
        if (it == methods_.end()) throwError(ErrorKind::Exception, u"函数不存在function:");
        if (cache) cache->info = &it->second;
        return invoke(it->second, params);
    }
    ValueRef invoke(const MethodInfo& m, Params params) {
        std::u16string text = host_->name() + u"." + m.name + u"/" +
                              formatInteger(static_cast<std::int64_t>(params.size()));
        return Value::make(stringType(), Var(String::make(std::move(text))));
    }
    template <class Table>
    static ValueRef copy(Table& table, std::u16string_view name) {
        auto it = table.find(std::u16string(name));
        return it == table.end() ? nullptr : Value::make(it->second->type, it->second->value);
    }
    template <class Table>
    static bool store(Table& table, std::u16string_view name, const Var& value) {
        auto it = table.find(std::u16string(name));
        if (it == table.end()) return false;
        it->second->value = value;
        return true;
    }

    const HostType* host_;
    const ZLType* handle_;
    std::u16string keyword_;
    std::u16string ns_;
    std::vector<std::string>* log_;
    std::map<std::u16string, MethodInfo> methods_;
};

// A host type "Test.<name>" for Widgets.
inline const HostType& widgetHostType(const char16_t* name) {
    // Never destroyed, like every descriptor.
    static auto& made = *new std::map<std::u16string, const HostType*>();
    const HostType*& t = made[name];
    if (!t) t = new HostType(u"Test", name, TypeFlags::None, nullptr);
    return *t;
}

// ---- Host delegate types ---------------------------------------------------------------

// A delegate type "Test.<name>" with the given result and parameter types,
// made once per name for the process.
inline const HostType& delegateType(const std::u16string& name, const HostType& result,
                                    std::vector<const HostType*> params) {
    static auto& made = *new std::map<std::u16string, const HostType*>();
    const HostType*& t = made[name];
    if (!t)
        t = new HostType(u"Test", name, TypeFlags::Delegate, [&result, params](HostType& self) {
            self.setBase(&types::multicastDelegate());
            bindDelegateInvoke(self, result, params);
        });
    return *t;
}
inline const HostType& hostOf(Kind k) {
    return *types::scalar(k);
}
inline const HostType& intIntToInt() {
    return delegateType(u"IntIntToInt", hostOf(Kind::Int32),
                        {&hostOf(Kind::Int32), &hostOf(Kind::Int32)});
}

// A host callable behind a delegate: the sum of its int arguments, or none.
class SumCallable final : public Callable {
public:
    explicit SumCallable(bool yieldsNull = false) : yieldsNull_(yieldsNull) {}
    const HostType& hostType() const override {
        static const HostType type(u"Test", u"SumCallable", TypeFlags::None, nullptr);
        return type;
    }
    Var call(std::span<const Var> args) const override {
        if (yieldsNull_) return {};
        std::int32_t sum = 0;
        for (const Var& a : args) sum += a.asInt32();
        return Var(sum);
    }

private:
    bool yieldsNull_;
};

// ---- Script classes -------------------------------------------------------------------

// A script class registered in an environment, filled as the compiler would.
class ScriptClass {
public:
    struct Param {
        std::u16string name;
        const ZLType* type;
    };

    ScriptClass(IZLS_Environment& env, std::u16string name, bool isInterface = false)
        : type(make<ZLS_Type_Class>(std::move(name), isInterface, u"")), env_(&env) {
        env.RegType(type);
    }
    // Breaks the cycles a class is in (environment -> class ->
    // member-calculation content -> environment; owner -> cached method
    // delegate -> owner), which plain counting cannot free.
    ~ScriptClass() {
        stype().contentMemberCalc = nullptr;
        stype().deles.clear();
        for (const Ref<SInstance>& i : instances_) i->delegates().clear();
    }
    ScriptClass(const ScriptClass&) = delete;
    ScriptClass& operator=(const ScriptClass&) = delete;

    ScriptClass& function(std::u16string name, std::vector<Param> params, ExprRef body,
                          bool isStatic = false) {
        SType::Function f;
        f.bStatic = isStatic;
        for (Param& p : params) f.addParameter(Ident::of(p.name), TypeRef(env_->GetType(p.type)));
        f.expr_runtime = std::move(body);
        stype().functions.set(name, std::move(f));
        return *this;
    }
    ScriptClass& staticFunction(std::u16string name, std::vector<Param> params, ExprRef body) {
        return function(std::move(name), std::move(params), std::move(body), true);
    }
    ScriptClass& member(std::u16string name, const ZLType* declared, ExprRef init = {},
                        bool isStatic = false) {
        SType::Member m;
        m.type = TypeRef(env_->GetType(declared));
        m.bStatic = isStatic;
        m.expr_defvalue = std::move(init);
        stype().members.set(name, std::move(m));
        return *this;
    }
    // A new instance, made through the class's New.
    Ref<SInstance> instance(ZLS_Content& content, Params args = {}) {
        instances_.emplace_back(stype().New(content, args)->value.as<SInstance>());
        return instances_.back();
    }
    // The record of an instance under this class's handle.
    ExprRef held(const Ref<SInstance>& instance) const {
        auto leaf = make<ZLS_Value_ScriptValue>(Ref<SType>(&stype()), instance);
        return leaf;
    }
    Value& memberOf(const Ref<SInstance>& instance, std::u16string_view name) const {
        return **instance->member.find(name);
    }

    SType& stype() const { return type->stype(); }
    const ZLType* handle() const { return type->type(); }

    Ref<ZLS_Type_Class> type;

private:
    IZLS_Environment* env_;
    std::vector<Ref<SInstance>> instances_;
};

// ---- Host classes bound for real ------------------------------------------------------

inline const HostType& actionType() {
    return delegateType(u"Action", types::voidType(), {});
}

// Two host classes with members of the same names, for call sites that meet
// both: a counter with an int and a byte field, overloads, and a handler
// slot taking a parameterless delegate.
class Counter final : public Object {
    ZOKA_HOST_CLASS(Counter)

public:
    std::int32_t n = 0;
    std::uint8_t b = 250;
    Ref<Delegate> handler;
};

inline const HostType& Counter::staticType() {
    static const HostType type =
        describe<Counter>(u"Test", u"Counter", [](TypeBuilder<Counter>& b) {
            b.ctor<>()
                .field(u"n", &Counter::n)
                .field(u"b", &Counter::b)
                .method(u"Name", [](const Counter&) { return std::u16string(u"counter"); })
                .method(u"Echo",
                        [](const Counter&, std::int32_t) { return std::u16string(u"int"); })
                .method(u"Echo",
                        [](const Counter&, Ref<String>) { return std::u16string(u"string"); })
                .method(u"OnChange", [](Counter& c, Ref<Delegate> d) { c.handler = std::move(d); })
                .params({&actionType()});
        });
    return type;
}

class Meter final : public Object {
    ZOKA_HOST_CLASS(Meter)

public:
    std::int32_t n = 0;
};

inline const HostType& Meter::staticType() {
    static const HostType type = describe<Meter>(u"Test", u"Meter", [](TypeBuilder<Meter>& b) {
        b.ctor<>().field(u"n", &Meter::n).method(u"Name", [](const Meter&) {
            return std::u16string(u"meter");
        });
    });
    return type;
}

// The real numeric, built-in and host-binding types (the operator tests'
// environment), and a content with debugging on.
class RealTypesTest : public ::testing::Test {
protected:
    ValueRef run(const ExprRef& tree) {
        ValueRef r = tree->ComputeValue(*content);
        EXPECT_TRUE(content->stackExpr().empty());
        return r;
    }
    TypeRef typeOf(const HostType& t) { return TypeRef(env->GetType(ZLType::From(t))); }
    // A constant holding `value` under the handle of its run-time type.
    static ExprRef held(const Var& value) { return object(value); }

    Ref<TestEnvironment> env = runtimeEnvironment();
    Ref<ZLS_Content> content = make<ZLS_Content>(env, true);
};

// A probe that counts its evaluations and yields `value` each time.
inline ExprRef counted(int& count, ValueRef value) {
    return probe([&count, value](ZLS_Content&) {
        ++count;
        return value;
    });
}

// ---- The fixture --------------------------------------------------------------------------

// An environment whose numeric handles get FakeNumber, whose Widget and
// Gadget host types are FakeHostType (logging to `hostLog`), and whose other
// host types get the block tests' FakeType.
class CallTest : public TreeTest {
protected:
    CallTest() {
        env->makeHostType = [this](const ZLType* t) -> TypeRef {
            if (FakeNumber::isNumber(t)) return make<FakeNumber>(t);
            return make<FakeType>(t, asked);
        };
        env->RegType(widget_);
        env->RegType(gadget_);
    }

    TypeRef typeOf(const ZLType* handle) { return TypeRef(env->GetType(handle)); }
    // A record holding a new Widget or Gadget under its type's handle.
    ExprRef hostObject(FakeHostType& type, Ref<Widget>* made = nullptr) {
        Ref<Widget> w = type.widget();
        if (made) *made = w;
        auto leaf = make<ZLS_Value_Object>(*hostTypeOf(type.type()));
        leaf->value_value = Var(w);
        return leaf;
    }
    ValueRef eval(const ExprRef& tree) { return tree->ComputeValue(*content); }

    std::vector<std::string> hostLog;
    Ref<FakeHostType> widget_ = make<FakeHostType>(widgetHostType(u"Widget"), hostLog);
    Ref<FakeHostType> gadget_ = make<FakeHostType>(widgetHostType(u"Gadget"), hostLog);
};

}  // namespace zoka::test
