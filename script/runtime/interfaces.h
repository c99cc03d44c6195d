#pragma once
// The interfaces every part of the script engine implements or calls.
//
// They are host objects (Object), because loader scripts reach the engine's
// own pieces (environments, contents, compiled trees) through the registry
// like any other host type.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/object.h"
#include "core/var.h"
#include "script/runtime/value.h"
#include "script/runtime/zl_type.h"

namespace zoka {

class ZLS_Content;
class MethodCache;
class DeleFunction;
class DeleLambda;
class IZLS_Environment;
class IZLS_TokenParser;
class IZLS_Expression;
class IZLS_Value;
class IZLS_Type;
class IZLS_TypeFunction;
class IZLS_Logger;
class MemoryStream;
class SType;
struct Token;

using ExprRef = Ref<IZLS_Expression>;
using ExprList = std::vector<ExprRef>;
using TypeRef = Ref<IZLS_Type>;
using TokenList = std::vector<Token>;
// Argument records of a call.
using Params = std::span<const ValueRef>;

// Comparison codes.
enum class logictoken : std::int32_t {
    less = 0,
    less_equal = 1,
    more = 2,
    more_equal = 3,
    equal = 4,
    not_equal = 5,
};

// One node of a compiled expression tree.
class IZLS_Expression : public Object {
public:
    const HostType& hostType() const override;
    static const HostType& staticType();

    // The children in the node's own order; none for a node without children.
    virtual const ExprList* listParam() const = 0;
    // Evaluates the node; none when it yields no record.
    virtual ValueRef ComputeValue(ZLS_Content& content) = 0;
    virtual std::int32_t tokenBegin() const = 0;
    virtual std::int32_t tokenEnd() const = 0;
    virtual std::int32_t lineBegin() const = 0;
    virtual std::int32_t lineEnd() const = 0;
    // The node's fixed debug text, part of messages and dumps.
    virtual std::u16string ToString() const = 0;
    Ref<String> toString() const override;
};

// A constant leaf.
class IZLS_Value : public IZLS_Expression {
public:
    virtual const ZLType* type() const = 0;
    virtual const Var& value() const = 0;
    virtual void setTokenBegin(std::int32_t v) = 0;
    virtual void setTokenEnd(std::int32_t v) = 0;
    virtual void setLineBegin(std::int32_t v) = 0;
    virtual void setLineEnd(std::int32_t v) = 0;
};

// The callable surface of a type. `cache` is the call site's cache, or none.
class IZLS_TypeFunction {
public:
    virtual ValueRef New(ZLS_Content& environment, Params params) = 0;
    virtual ValueRef StaticCall(ZLS_Content& environment, std::u16string_view function,
                                Params params, MethodCache* cache) = 0;
    virtual ValueRef StaticCallCache(ZLS_Content& environment, Params params,
                                     MethodCache& cache) = 0;
    virtual ValueRef StaticValueGet(ZLS_Content& environment, std::u16string_view valuename) = 0;
    virtual bool StaticValueSet(ZLS_Content& environment, std::u16string_view valuename,
                                const Var& value) = 0;
    virtual bool hasMemberCall(std::u16string_view func) = 0;
    virtual ValueRef MemberCall(ZLS_Content& environment, const Var& object_this,
                                std::u16string_view func, Params params, MethodCache* cache) = 0;
    virtual ValueRef MemberValueGet(ZLS_Content& environment, const Var& object_this,
                                    std::u16string_view valuename) = 0;
    virtual ValueRef MemberCallCache(ZLS_Content& environment, const Var& object_this,
                                     Params params, MethodCache& cache) = 0;
    virtual bool MemberValueSet(ZLS_Content& environment, const Var& object_this,
                                std::u16string_view valuename, const Var& value) = 0;
    virtual ValueRef IndexGet(ZLS_Content& environment, const Var& object_this, const Var& key) = 0;
    virtual void IndexSet(ZLS_Content& environment, const Var& object_this, const Var& key,
                          const Var& value) = 0;

protected:
    ~IZLS_TypeFunction() = default;
};

// A type as scripts see it.
class IZLS_Type : public Object {
public:
    const HostType& hostType() const override;
    static const HostType& staticType();

    virtual const std::u16string& keyword() const = 0;
    virtual const std::u16string& _namespace() const = 0;
    virtual const ZLType* type() const = 0;
    // The value an uninitialised class member of this type gets.
    virtual Var DefValue() = 0;
    virtual Ref<IZLS_Value> MakeValue(const Var& value) = 0;
    // `src` (a value of this type) converted to the type of `targetType`.
    virtual Var ConvertTo(ZLS_Content& env, const Var& src, const ZLType* targetType) = 0;
    // `left` (a value of this type) combined with the record `right` by the
    // operator `code` ('+', '-', '*', '/', '%'); writes the result's type.
    virtual Var Math2Value(ZLS_Content& env, char16_t code, const Var& left, const Value& right,
                           const ZLType*& returntype) = 0;
    virtual bool MathLogic(ZLS_Content& env, logictoken code, const Var& left,
                           const Value& right) = 0;
    virtual IZLS_TypeFunction* function() = 0;
};

class IZLS_Type_WithBase : public IZLS_Type {
public:
    virtual void SetBaseType(std::vector<TypeRef> types) = 0;
};

// A bound host delegate type. Its implementers are host-type bindings, so
// they already are an IZLS_Type; this side is reached from that one with
// dynamic_cast (deriving it from IZLS_Type again would give them two objects).
class IZLS_Type_Dele {
public:
    virtual Var CreateDelegate(IZLS_Environment& env, const DeleFunction& lambda) = 0;
    virtual Var CreateDelegate(IZLS_Environment& env, const DeleLambda& lambda) = 0;

protected:
    ~IZLS_Type_Dele() = default;
};

// A global script function, called by bare name.
class IZLS_Function : public Object {
public:
    const HostType& hostType() const override;
    static const HostType& staticType();

    virtual const std::u16string& keyword() const = 0;
    virtual ValueRef Call(ZLS_Content& content, Params param) = 0;
};

class IZLS_Logger : public Object {
public:
    const HostType& hostType() const override;
    static const HostType& staticType();

    virtual void Log(std::u16string_view str) = 0;
    virtual void Log_Warn(std::u16string_view str) = 0;
    virtual void Log_Error(std::u16string_view str) = 0;
};

// The compiler; `content` is the environment the trees are compiled for.
class IZLS_Expression_Compiler : public Object {
public:
    const HostType& hostType() const override;
    static const HostType& staticType();

    virtual ExprRef Compile(const TokenList& tlist, IZLS_Environment& content) = 0;
    virtual ExprRef Compile_NoBlock(const TokenList& tlist, IZLS_Environment& content) = 0;
    virtual ExprRef Optimize(const ExprRef& value, IZLS_Environment& content) = 0;
    // The classes of one file; none when the file has none to give.
    virtual std::vector<TypeRef> FileCompile(IZLS_Environment& env, std::u16string_view filename,
                                             const TokenList& tlist, bool embDebugToken) = 0;
    virtual std::vector<TypeRef> FilePreCompile(IZLS_Environment& env, std::u16string_view filename,
                                                const TokenList& tlist) = 0;
};

// The registry of types and global functions.
class IZLS_Environment : public Object {
public:
    virtual std::u16string version() const = 0;
    virtual void RegType(const TypeRef& type) = 0;
    virtual IZLS_Type* GetType(const ZLType* type) = 0;
    virtual IZLS_Type* GetTypeByKeyword(std::u16string_view keyword) = 0;
    virtual IZLS_Type* GetTypeByKeywordQuiet(std::u16string_view keyword) = 0;
    virtual void RegFunction(const Ref<IZLS_Function>& func) = 0;
    virtual IZLS_Function* GetFunction(std::u16string_view name) = 0;
    virtual IZLS_Logger& logger() = 0;
    virtual IZLS_TokenParser& tokenParser() = 0;
};

}  // namespace zoka
