/*
 * A small script environment for tests that keeps types by handle and by keyword, and functions by
 * name. useRuntimeTypes fills it with the numeric and built-in types and sets makeHostType,
 * through which GetType wraps a host type on first use and registers it for later calls. Unknown
 * functions and types that cannot be made raise an error, while an unknown keyword gives null.
 */
#include "tests/support/test_environment.h"

#include "core/exception.h"
#include "core/utf.h"
#include "script/runtime/builtin_types.h"
#include "script/runtime/numeric_types.h"
#include "script/runtime/reg_helper_type.h"

namespace zoka::test {

std::vector<std::string> CaptureLogger::texts(Level level) const {
    std::vector<std::string> out;
    for (const Line& l : lines)
        if (l.level == level) out.push_back(utf16ToUtf8(l.text));
    return out;
}

TestEnvironment::TestEnvironment(bool quiet)
    : logger_(make<CaptureLogger>()), quiet_(quiet ? make<QuietLogger>() : nullptr) {}

// The quiet logger, when there is one, hides the capturing one from callers; GetTypeByKeyword
// still logs its error to the latter.
IZLS_Logger& TestEnvironment::logger() {
    if (quiet_) return *quiet_;
    return *logger_;
}

const HostType& TestEnvironment::hostType() const {
    static const HostType type(u"ZOKA.Test", u"TestEnvironment", TypeFlags::None, nullptr);
    return type;
}

// A type with an empty keyword can be found by handle only.
void TestEnvironment::RegType(const TypeRef& type) {
    if (!type->type()) throwError(ErrorKind::Argument, u"a type without handle");
    types_[type->type()] = type;
    if (!type->keyword().empty()) keywords_.set(type->keyword(), type);
}

IZLS_Type* TestEnvironment::GetType(const ZLType* type) {
    if (!type) return nullType ? nullType.get() : GetTypeByKeywordQuiet(u"null");
    if (auto it = types_.find(type); it != types_.end()) return it->second.get();
    if (!makeHostType || !type->type())
        throwError(ErrorKind::InvalidOperation, u"unregistered type " + type->ToString());
    TypeRef made = makeHostType(type);
    // Registering stores a reference in types_, so the raw pointer returned stays valid after
    // `made` goes.
    RegType(made);
    return made.get();
}

IZLS_Type* TestEnvironment::GetTypeByKeyword(std::u16string_view keyword) {
    IZLS_Type* t = GetTypeByKeywordQuiet(keyword);
    if (!t) logger_->Log_Error(u"(ZLScript)类型未注册:" + std::u16string(keyword));
    return t;
}

IZLS_Type* TestEnvironment::GetTypeByKeywordQuiet(std::u16string_view keyword) {
    const TypeRef* t = keywords_.find(keyword);
    return t ? t->get() : nullptr;
}

void TestEnvironment::RegFunction(const Ref<IZLS_Function>& func) {
    calls_.set(func->keyword(), func);
}

IZLS_Function* TestEnvironment::GetFunction(std::u16string_view name) {
    const Ref<IZLS_Function>* f = calls_.find(name);
    if (!f) throwError(ErrorKind::Exception, u"找不到函数:" + std::u16string(name));
    return f->get();
}

IZLS_TokenParser& TestEnvironment::tokenParser() {
    throwError(ErrorKind::NotSupported, u"the test environment has no tokenizer");
}

void useRuntimeTypes(TestEnvironment& env, bool fastPaths, bool named) {
    for (const TypeRef& t : makeNumericTypes(fastPaths)) env.RegType(t);
    // The null type has no handle to register it under.
    for (const TypeRef& t : makeBuiltinTypes())
        if (t->type()) env.RegType(t);
    env.nullType = make<ZLS_Type_NULL>();
    // `named` is captured by value because the function outlives this call. It decides whether
    // made types carry their own name as keyword or none.
    env.makeHostType = [named](const ZLType* t) -> TypeRef {
        if (!named) return RegHelper_Type::MakeType(*t->type(), std::nullopt);
        const std::u16string name = t->ToString();
        return RegHelper_Type::MakeType(*t->type(), name);
    };
}

Ref<TestEnvironment> runtimeEnvironment(bool fastPaths, bool quiet) {
    auto env = make<TestEnvironment>(quiet);
    useRuntimeTypes(*env, fastPaths);
    return env;
}

}  // namespace zoka::test
