#pragma once
// The script engine's own message texts. They are fixed strings that scripts
// and the host's logs see; several are Chinese, as the engine has always
// written them.

#include <string_view>

#include "core/messages.h"

namespace zoka::msg {

// Variables and contents.
inline constexpr std::u16string_view kAlreadyDefined = u"已经定义过";
inline constexpr std::u16string_view kValueNotDefinedSet = u"值没有定义过";
inline constexpr std::u16string_view kValuePrefix = u"值";
inline constexpr std::u16string_view kNotDefined = u"没有定义过";
inline constexpr std::u16string_view kInStack = u"InStack error";
inline constexpr std::u16string_view kOutStack = u"OutStack error:";
inline constexpr std::u16string_view kInStackContent = u"InStackContent error";
inline constexpr std::u16string_view kOutStackContent = u"OutStackContent error:";
inline constexpr std::u16string_view kStackErr = u" err:";
inline constexpr std::u16string_view kNoBlock = u"no open block";
inline constexpr std::u16string_view kNoCallingClass = u"no calling class";
inline constexpr std::u16string_view kNoCallingInstance = u"no calling instance";

// Dumps.
inline constexpr std::u16string_view kDumpValue = u"DumpValue:";
inline constexpr std::u16string_view kDumpStack = u"DumpStack:";
inline constexpr std::u16string_view kDumpLine = u"<VEXO>:line(";

// Calls.
inline constexpr std::u16string_view kCallTooDeep = u"script call depth limit reached";

// Blocks, definitions, variables and flow control.
inline constexpr std::u16string_view kTracePrefix = u"trace:";
inline constexpr std::u16string_view kTraceNull = u"null";
// What a value expression that yields no record is named in its error.
inline constexpr std::u16string_view kWhatDefinition = u"definition";
inline constexpr std::u16string_view kWhatAssignment = u"assignment";
inline constexpr std::u16string_view kWhatThrow = u"throw";
inline constexpr std::u16string_view kWhatReturn = u"return";
// A required child missing from a malformed tree: the platform list
// indexer's own text, since that is the error the child list gives.
inline constexpr std::u16string_view kMissingChild = core::msg::kIndexOutOfRange;

// Calls, object creation, indexers, member access and script callables.
inline constexpr std::u16string_view kCallOnNull = u"调用空对象的方法:";
inline constexpr std::u16string_view kZeroLengthArray = u"不能创建0长度数组";
inline constexpr std::u16string_view kLambdaParam = u"DeleLambda 参数不正确";
inline constexpr std::u16string_view kDumpCallIn = u"Dump Call in:";
inline constexpr std::u16string_view kDumpCallLambdaIn = u"Dump Call lambda in:";
// A member read or write that finds no member of that name on a host type.
inline constexpr std::u16string_view kNoMember = u"no member ";
// What an argument or value expression that yields no record is named in its
// error.
inline constexpr std::u16string_view kWhatArgument = u"argument";
inline constexpr std::u16string_view kWhatValue = u"value";

// Numeric types, built-in types and operators.
inline constexpr std::u16string_view kUnknownDecimalType = u"unknown decimal type...";
inline constexpr std::u16string_view kUnknownTargetType = u"unknown target type...";
inline constexpr std::u16string_view kInvalidMathOp = u"Invalid math operation::opCode = ";
inline constexpr std::u16string_view kInvalidLogicOp = u"Invalid logic operation::logicCode = ";
inline constexpr std::u16string_view kBoolOperator = u"bool 不支持此运算符";
inline constexpr std::u16string_view kConditionNotBool = u"三元表达式要求条件为bool型";
// A script function or lambda value used as an operand: "code:" + the
// operator + " right:+" + the right type's text + "=" + the right value.
inline constexpr std::u16string_view kCallableMathCode = u"code:";
inline constexpr std::u16string_view kCallableMathRight = u" right:+";

// Host type binding, host member access and delegate bindings.
inline constexpr std::u16string_view kDelegateNeedsOwnBinding =
    u"你想注册的Type是一个Delegate，需要用特别的注册方法";
inline constexpr std::u16string_view kTooManyDelegateParams = u"还没有支持这么多参数的委托";
inline constexpr std::u16string_view kFunctionMissing = u"函数不存在function:";
// What a failed call adds after the engine's text: the overloads of the name
// and the types of the arguments given.
inline constexpr std::u16string_view kCandidates = u"; candidates: ";
inline constexpr std::u16string_view kCandidateSeparator = u" | ";
inline constexpr std::u16string_view kArgumentsGiven = u"; arguments: (";
inline constexpr std::u16string_view kStaticCandidate = u"static ";
inline constexpr std::u16string_view kNullArgument = u"null";
inline constexpr std::u16string_view kNoIndexer = u"no indexer on ";
inline constexpr std::u16string_view kNotAType = u"generic type argument names no type: ";
inline constexpr std::u16string_view kUntypedGenericArgument =
    u"generic call with an untyped argument: ";
// The platform's text for a missing argument without default.
inline constexpr std::u16string_view kMissingDefault =
    u"Missing parameter does not have a default value.";
inline constexpr std::u16string_view kWrongDelegateShape = u"the delegate's shape does not fit ";

// Assignments used as values.
inline constexpr std::u16string_view kAssignValueShape =
    u"an assignment used as a value needs an assignment node and the read it writes";
inline constexpr std::u16string_view kAssignPartOutside =
    u"part of an assignment evaluated outside its assignment";

}  // namespace zoka::msg
