#pragma once
// The one script environment of the tests and benchmarks: the registry of
// types and functions without the compile front, a logger that keeps what it
// is given (or a quiet one), and a setup with the runtime's real types.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "script/runtime/interfaces.h"
#include "script/runtime/ordered_map.h"

namespace zoka::test {

// Drops every line (benchmarks, whose loops must not grow a log).
class QuietLogger final : public IZLS_Logger {
public:
    void Log(std::u16string_view) override {}
    void Log_Warn(std::u16string_view) override {}
    void Log_Error(std::u16string_view) override {}
};

class CaptureLogger final : public IZLS_Logger {
public:
    enum class Level { Plain, Warn, Error };
    struct Line {
        Level level;
        std::u16string text;
    };

    void Log(std::u16string_view s) override { lines.push_back({Level::Plain, std::u16string(s)}); }
    void Log_Warn(std::u16string_view s) override {
        lines.push_back({Level::Warn, std::u16string(s)});
    }
    void Log_Error(std::u16string_view s) override {
        lines.push_back({Level::Error, std::u16string(s)});
    }
    // The texts logged at `level`, in order, as UTF-8.
    std::vector<std::string> texts(Level level) const;

    std::vector<Line> lines;
};

class TestEnvironment final : public IZLS_Environment {
public:
    // Makes the type of a host-type handle met for the first time; without
    // one, GetType of an unregistered handle fails.
    using HostTypeMaker = std::function<TypeRef(const ZLType*)>;

    // `quiet`: lines logged are dropped rather than kept.
    explicit TestEnvironment(bool quiet = false);
    const HostType& hostType() const override;

    std::u16string version() const override { return u"test"; }
    void RegType(const TypeRef& type) override;
    IZLS_Type* GetType(const ZLType* type) override;
    IZLS_Type* GetTypeByKeyword(std::u16string_view keyword) override;
    IZLS_Type* GetTypeByKeywordQuiet(std::u16string_view keyword) override;
    void RegFunction(const Ref<IZLS_Function>& func) override;
    IZLS_Function* GetFunction(std::u16string_view name) override;
    IZLS_Logger& logger() override;
    IZLS_TokenParser& tokenParser() override;

    CaptureLogger& capture() { return *logger_; }
    HostTypeMaker makeHostType;
    // Answers GetType for records without a type when set; otherwise the
    // type registered as "null" does.
    TypeRef nullType;

private:
    std::map<const ZLType*, TypeRef> types_;
    OrderedMap<TypeRef> keywords_;
    OrderedMap<Ref<IZLS_Function>> calls_;
    Ref<CaptureLogger> logger_;
    Ref<QuietLogger> quiet_;
};

// The runtime's real types in `env`: the numeric types (with or without
// their fast paths), the built-in types, the "null" type for records without
// a type, and every other host type bound through RegHelper_Type when first
// met (`named`: under its full name, as the host gives it).
void useRuntimeTypes(TestEnvironment& env, bool fastPaths = true, bool named = false);
// A new environment with the runtime's real types.
Ref<TestEnvironment> runtimeEnvironment(bool fastPaths = true, bool quiet = false);

}  // namespace zoka::test
