// The global function "trace": its text, its level and its result.

#include "script/runtime/function_trace.h"

#include "tests/script/runtime/statement_trees.h"

namespace zoka::test {
namespace {

// Each test gets a fresh fixture object, and its constructor registers the function before the
// test body runs. The tests then reach it by name through the environment, as a script call would,
// and read its output back from the environment's capture logger.
class TraceTest : public TreeTest {
protected:
    TraceTest() { env->RegFunction(make<FunctionTrace>()); }

    // Calls the registered "trace" with `args`.
    ValueRef trace(std::vector<ValueRef> args) {
        // The argument span only points into the vector, which was taken by value and so stays
        // alive until the call returns.
        return env->GetFunction(u"trace")->Call(*content, Params(args.data(), args.size()));
    }
    // What was logged at the plain level.
    std::vector<std::string> plain() const {
        return env->capture().texts(CaptureLogger::Level::Plain);
    }
};

ValueRef record(const ZLType* type, Var value) {
    return Value::make(type, std::move(value));
}

TEST_F(TraceTest, JoinsTheArgumentsWithNullForNone) {
    ValueRef r = trace({record(intType(), Var(std::int32_t{1})), record(nullptr, Var()),
                        record(stringType(), Var(String::make(u"a")))});
    EXPECT_EQ(plain(), std::vector<std::string>{"trace:1,null,a"});
    // Compares addresses: the result must be the shared void record itself, not just some record
    // without a value.
    EXPECT_EQ(r.get(), Value::Void().get());
    EXPECT_TRUE(env->capture().texts(CaptureLogger::Level::Warn).empty());
    EXPECT_TRUE(env->capture().texts(CaptureLogger::Level::Error).empty());
}

TEST_F(TraceTest, EachValueInItsOwnTextForm) {
    struct Case {
        ValueRef arg;
        const char* text;
    } cases[] = {
        {record(boolType(), Var(true)), "trace:True"},
        {record(doubleType(), Var(2.5)), "trace:2.5"},
        {record(charType(), Var(u'x')), "trace:x"},
        {record(longType(), Var(std::int64_t{-7})), "trace:-7"},
        // A typed record without value, and no record at all.
        {record(stringType(), Var()), "trace:null"},
        {ValueRef(), "trace:null"},
    };
    for (const Case& c : cases) {
        // The capture keeps lines from earlier calls, so without this the second case would see
        // two lines and fail.
        env->capture().lines.clear();
        trace({c.arg});
        EXPECT_EQ(plain(), std::vector<std::string>{c.text});
    }
}

TEST_F(TraceTest, WithoutArgumentsLogsThePrefix) {
    EXPECT_EQ(trace({}).get(), Value::Void().get());
    EXPECT_EQ(plain(), std::vector<std::string>{"trace:"});
    EXPECT_EQ(utf8(FunctionTrace().keyword()), "trace");
}

}  // namespace
}  // namespace zoka::test
