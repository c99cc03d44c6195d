#pragma once
// The values and fixture of the numeric, built-in type and operator tests,
// over an environment with the runtime's real types.

#include <cstring>
#include <string>

#include "core/number_text.h"
#include "core/reflection.h"
#include "script/runtime/builtin_types.h"
#include "script/runtime/nodes_operator.h"
#include "script/runtime/numeric_types.h"
#include "script/runtime/reg_helper_type.h"
#include "tests/script/runtime/statement_trees.h"

namespace zoka::test {

// ---- Handles and values ----------------------------------------------------------

inline const ZLType* numberType(int code) {
    return NumericTypeUtils::handleOf(code);
}
inline const ZLType* objectType() {
    return ZLType::From(types::object());
}

// A value's kind and exact bits as text: "int:5", "double:3FF0000000000000"
// (doubles and floats by their bits, chars by their code), "True"/"False",
// "null" for none, the text itself for a string.
inline std::string encode(const Var& v) {
    char buf[40];
    switch (v.kind()) {
        case Kind::None:
            return "null";
        case Kind::Bool:
            return v.asBool() ? "True" : "False";
        case Kind::Double: {
            std::uint64_t bits;
            const double d = v.asDouble();
            std::memcpy(&bits, &d, sizeof bits);
            std::snprintf(buf, sizeof buf, "double:%016llX", static_cast<unsigned long long>(bits));
            return buf;
        }
        case Kind::Single: {
            std::uint32_t bits;
            const float f = v.asSingle();
            std::memcpy(&bits, &f, sizeof bits);
            std::snprintf(buf, sizeof buf, "float:%08X", bits);
            return buf;
        }
        case Kind::Object:
            if (const auto* s = v.as<String>()) return "string:" + s->toUtf8();
            return "object";
        default:
            break;
    }
    const int code = NumericTypeUtils::codeOf(v.runtimeType());
    const std::string keyword = code < 0 ? "?" : utf8(numberType(code)->Name());
    const std::string value =
        v.kind() == Kind::Char ? std::to_string(v.asUnsigned()) : utf8(formatScalar(v));
    return keyword + ":" + value;
}

// A value of the numeric type `keyword` read from a table's text (bits in
// hex for double and float, the code for char).
inline Var decodeNumber(const std::string& keyword, const std::string& text) {
    if (keyword == "double") {
        const std::uint64_t bits = std::stoull(text, nullptr, 16);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return Var(d);
    }
    if (keyword == "float") {
        const auto bits = static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return Var(f);
    }
    if (keyword == "char") return Var(static_cast<char16_t>(std::stoul(text)));
    if (keyword == "ulong") return Var(static_cast<std::uint64_t>(std::stoull(text)));
    const std::int64_t i = std::stoll(text);
    if (keyword == "long") return Var(i);
    if (keyword == "int") return Var(static_cast<std::int32_t>(i));
    if (keyword == "uint") return Var(static_cast<std::uint32_t>(i));
    if (keyword == "short") return Var(static_cast<std::int16_t>(i));
    if (keyword == "ushort") return Var(static_cast<std::uint16_t>(i));
    if (keyword == "sbyte") return Var(static_cast<std::int8_t>(i));
    return Var(static_cast<std::uint8_t>(i));
}

// A constant leaf holding `v` under the handle `type` (none for typeless).
inline ExprRef typed(const ZLType* type, const Var& v) {
    auto leaf = make<ZLS_Value_Object>(types::object());
    leaf->setType(type);
    leaf->value_value = v;
    return leaf;
}
inline ExprRef num(const Var& v) {
    return typed(ZLType::From(*v.runtimeType()), v);
}

// ---- The fixture -------------------------------------------------------------------

// A content with debugging on over the runtime's real types; `run` evaluates a
// tree and checks that every node popped itself.
class OperatorTest : public ::testing::Test {
protected:
    explicit OperatorTest(bool fastPaths = true)
        : env(runtimeEnvironment(fastPaths)), content(make<ZLS_Content>(env, true)) {}

    ValueRef run(const ExprRef& tree) {
        ValueRef r = tree->ComputeValue(*content);
        EXPECT_TRUE(content->stackExpr().empty());
        return r;
    }
    // The value of a tree that must yield a record, encoded.
    std::string value(const ExprRef& tree) {
        ValueRef r = run(tree);
        return r ? encode(r->value) : "no record";
    }
    // The error a tree fails with, evaluated in a clone of the content (it
    // shares the variables), since a failure leaves the debug stack as it
    // was; "none" when it does not fail.
    std::string failure(const ExprRef& tree) { return failed(tree, false); }
    std::string message(const ExprRef& tree) { return failed(tree, true); }
    IZLS_Type& typeOf(const ZLType* t) { return *env->GetType(t); }
    void defineVar(std::u16string_view name, const ZLType* type, Var v) {
        content->DefineAndSet(Ident::of(name), type, std::move(v));
    }
    Value& variable(std::u16string_view name) { return *content->FindVariable(Ident::of(name)); }

    Ref<TestEnvironment> env;
    Ref<ZLS_Content> content;

private:
    std::string failed(const ExprRef& tree, bool text) {
        try {
            tree->ComputeValue(*content->Clone());
        } catch (const HostError& e) {
            return utf8(text ? e.message() : e.exception()->hostType().name());
        }
        return "none";
    }
};

struct Variable {
    const char16_t* name;
    const ZLType* type;
    Var value;
};

// A value with the type its record carries.
struct Typed {
    const ZLType* type;
    Var value;
};

// A long literal.
inline ExprRef lng(std::int64_t v) {
    return ZLS_Value_Value::of(v);
}

// One content over the fast types and one over the decimal path alone, for
// holding a fast path in the nodes to the general evaluation.
class FastAndDecimalTest : public ::testing::Test {
protected:
    FastAndDecimalTest()
        : fastEnv(runtimeEnvironment(true)),
          slowEnv(runtimeEnvironment(false)),
          fast(make<ZLS_Content>(fastEnv, true)),
          slow(make<ZLS_Content>(slowEnv, true)) {}

    void define(const Variable& v) {
        for (ZLS_Content* c : {fast.get(), slow.get()})
            c->DefineAndSet(Ident::of(v.name), v.type, v.value);
    }
    void setValue(std::u16string_view name, const ZLType* type, const Var& v) {
        for (ZLS_Content* c : {fast.get(), slow.get()}) {
            Value* record = c->FindVariable(Ident::of(name));
            record->type = type;
            record->value = v;
        }
    }
    // The outcome of evaluating `tree` in `c`: the result's encoding (or the
    // variable `watch` afterwards when the tree yields no record), or the
    // error's type and text with the debug stack it left.
    // Evaluated in a clone of the content (it shares the variables), since a
    // failure leaves its debug stack in place.
    // A failure's type and text with the debug stack it left in `c` above
    // `depth`.
    static std::string failure(const HostError& e, const ZLS_Content& c, std::size_t depth) {
        std::string s = utf8(e.exception()->hostType().name()) + ": " + utf8(e.message());
        for (std::size_t i = depth; i < c.stackExpr().size(); ++i)
            s += " | " + utf8(c.stackExpr()[i]->ToString());
        return s;
    }
    static std::string outcome(const ExprRef& tree, ZLS_Content& content,
                               std::u16string_view watch) {
        Ref<ZLS_Content> c = content.Clone();
        const std::size_t depth = c->stackExpr().size();
        try {
            ValueRef r = tree->ComputeValue(*c);
            if (c->stackExpr().size() != depth) return "stack left";
            if (r) return encode(r->value) + " as " + utf8(r->type->Name());
            const Value* w = c->FindVariable(Ident::of(watch));
            return w ? encode(w->value) + " in " + utf8(w->type->Name()) : "no record";
        } catch (const HostError& e) {
            return failure(e, *c, depth);
        }
    }
    // Evaluates the same shape, built twice, in both contents; the fast
    // outcome must be the decimal path's. Returns it.
    template <class Build>
    std::string both(Build build, std::u16string_view watch = u"") {
        const std::string f = outcome(build(), *fast, watch);
        const std::string s = outcome(build(), *slow, watch);
        EXPECT_EQ(f, s);
        return f;
    }

    Ref<TestEnvironment> fastEnv, slowEnv;
    Ref<ZLS_Content> fast, slow;
};

}  // namespace zoka::test
