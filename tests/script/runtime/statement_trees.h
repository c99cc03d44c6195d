#pragma once
// What the block, flow and trace tests share beyond the tree builders: a
// probe node that runs test code in the middle of a tree, and a small
// stand-in for the numeric types' conversions.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/exception.h"
#include "core/host_type.h"
#include "core/utf.h"
#include "script/runtime/builtin_types.h"
#include "script/runtime/constants.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_flow.h"
#include "script/runtime/stype.h"
#include "tests/support/test_environment.h"
#include "tests/support/tree_builders.h"

namespace zoka::test {

inline std::string utf8(std::u16string_view s) {
    return utf16ToUtf8(s);
}

// ---- A stand-in for the numeric types' conversions -------------------------------

// Converts a few scalar pairs the way the real types will (narrowing
// truncates here; a number to string and a string to anything else give none,
// as the numeric and string types give), and logs
// every request as "Source>Target", so that tests see which type was asked.
class FakeType final : public IZLS_Type {
public:
    FakeType(const ZLType* handle, std::vector<std::string>& log)
        : handle_(handle), keyword_(handle->Name()), log_(&log) {}

    const std::u16string& keyword() const override { return keyword_; }
    const std::u16string& _namespace() const override { return ns_; }
    const ZLType* type() const override { return handle_; }
    Var DefValue() override { return handle_->type()->zeroValue(); }
    Ref<IZLS_Value> MakeValue(const Var&) override { throwError(ErrorKind::NotImplemented); }
    Var ConvertTo(ZLS_Content&, const Var& src, const ZLType* targetType) override {
        log_->push_back(utf8(handle_->Name()) + ">" +
                        (targetType ? utf8(targetType->Name()) : std::string("none")));
        return convert(src, targetType);
    }
    Var Math2Value(ZLS_Content&, char16_t, const Var&, const Value&, const ZLType*&) override {
        throwError(ErrorKind::NotImplemented);
    }
    bool MathLogic(ZLS_Content&, logictoken, const Var&, const Value&) override {
        throwError(ErrorKind::NotImplemented);
    }
    IZLS_TypeFunction* function() override { return nullptr; }

private:
    static double number(const Var& v) {
        if (v.kind() == Kind::Double) return v.asDouble();
        if (v.kind() == Kind::Single) return v.asSingle();
        return static_cast<double>(v.asSigned());
    }
    static Var convert(const Var& src, const ZLType* target) {
        if (src.as<String>()) return Var();  // the string type never parses numbers
        if (target == intType()) return Var(static_cast<std::int32_t>(number(src)));
        if (target == longType()) return Var(static_cast<std::int64_t>(number(src)));
        if (target == floatType()) return Var(static_cast<float>(number(src)));
        if (target == doubleType()) return Var(number(src));
        if (target == stringType()) return Var();
        throwError(ErrorKind::InvalidCast);
    }

    const ZLType* handle_;
    std::u16string keyword_;
    std::u16string ns_;
    std::vector<std::string>* log_;
};

// ---- A probe node ----------------------------------------------------------------

// Runs test code where a statement would run; it pushes and pops itself like
// every node, so stack checks see it.
class Probe final : public ZLS_Expression {
public:
    using Body = std::function<ValueRef(ZLS_Content&)>;
    // The children are never evaluated: they name what the body reads, for
    // what looks at a tree's names (a lambda's captures).
    explicit Probe(Body body) : ZLS_Expression(0, 0, 0, 0, true), body_(std::move(body)) {}

    ValueRef ComputeValue(ZLS_Content& content) override {
        content.InStack(*this);
        ValueRef r = body_(content);
        content.OutStack(*this);
        return r;
    }
    std::u16string ToString() const override { return u"Probe|"; }

private:
    Body body_;
};

inline ExprRef probe(Probe::Body body) {
    return make<Probe>(std::move(body));
}

// Runs its child through the child's own call, as a node the loop does not
// look into; a failure leaves its own entry on the debug stack.
class Through final : public ZLS_Expression {
public:
    explicit Through(ExprRef body) : ZLS_Expression(0, 0, 0, 0, true) {
        children().push_back(std::move(body));
    }
    ValueRef ComputeValue(ZLS_Content& content) override try {
        return children().front()->ComputeValue(content);
    } catch (...) {
        unwound(content);
        throw;
    }
    std::u16string ToString() const override { return u"Through|"; }
};
inline ExprRef throughItsCall(ExprRef body) {
    return make<Through>(std::move(body));
}
// A run's ending without Through's own entry.
inline std::string withoutThrough(std::string ending) {
    const std::string entry = " | Through|";
    if (const std::size_t at = ending.find(entry); at != std::string::npos)
        ending.erase(at, entry.size());
    return ending;
}

// A probe that appends `mark` to `log` and yields no record.
inline ExprRef mark(std::vector<std::string>& log, std::string text) {
    return probe([&log, text](ZLS_Content&) {
        log.push_back(text);
        return ValueRef();
    });
}

inline ValueRef boolRecord(bool b) {
    return Value::make(boolType(), Var(b));
}

// A condition that is true for its first `n` evaluations, logging "c".
inline ExprRef countdown(std::vector<std::string>& log, int n) {
    auto left = std::make_shared<int>(n);
    return probe([&log, left](ZLS_Content&) {
        log.push_back("c");
        return boolRecord((*left)-- > 0);
    });
}

// A probe whose body reads the variables `names` by name.
inline ExprRef probeReading(std::initializer_list<std::u16string_view> names, Probe::Body body) {
    auto p = make<Probe>(std::move(body));
    for (std::u16string_view name : names) p->children().push_back(get(name));
    return p;
}

// ---- The fixture -----------------------------------------------------------------

// An environment whose host types get FakeType, and a content with debugging
// on. `run` evaluates a tree and checks that every node popped itself.
class TreeTest : public ::testing::Test {
protected:
    TreeTest() {
        env->makeHostType = [this](const ZLType* t) { return TypeRef(make<FakeType>(t, asked)); };
    }

    // As host code runs a tree (Expr_Execute): a block code it left ends
    // on the result.
    ValueRef run(const ExprRef& tree) {
        ValueRef r = content->takeFlow(tree->ComputeValue(*content));
        EXPECT_TRUE(content->stackExpr().empty());
        EXPECT_TRUE(content->stackContent().empty());
        return r;
    }
    Value* variable(std::u16string_view name) { return content->FindVariable(Ident::of(name)); }
    std::size_t openBlocks() { return content->Record().blocks; }

    // Conversions asked of the fake types, as "Source>Target".
    std::vector<std::string> asked;
    Ref<TestEnvironment> env = make<TestEnvironment>();
    Ref<ZLS_Content> content = make<ZLS_Content>(env, true);
};

// The message of the host error `f` throws, checking its exact kind.
template <class F>
std::string errorOf(F&& f, ErrorKind kind) {
    try {
        f();
    } catch (const HostError& e) {
        EXPECT_EQ(&e.exception()->hostType(), &Exception::typeOf(kind)) << e.what();
        return utf8(e.message());
    }
    ADD_FAILURE() << "no error";
    return {};
}

}  // namespace zoka::test
