#pragma once
// The message texts of the script compiler layer: the tokenizer, the
// token-list stream and the compiler. Tests assert them whole, so they are
// written only here.

#include <string_view>

namespace zoka::msg {

// ---- Tokenizer. ----
// Followed by the token text read so far (strings) or by the text from the
// offending backslash on (characters).
inline constexpr std::u16string_view kUnknownEscape = u"不可识别的转义序列:";
inline constexpr std::u16string_view kStringNotClosed = u"查找字符串失败";
inline constexpr std::u16string_view kCharNotClosed = u"查找字符失败";
// Followed by the line number and kCharTooLongEnd.
inline constexpr std::u16string_view kCharTooLong = u"char 不可超过一个字节(";
inline constexpr std::u16string_view kCharTooLongEnd = u")";
inline constexpr std::u16string_view kTextTooLong =
    u"script text is too long: positions are 32-bit";

// ---- Token-list stream, writing. ----
inline constexpr std::u16string_view kTooManyTokens = u"不支持这么复杂的token保存";
inline constexpr std::u16string_view kTokenTextTooLong =
    u"token list cannot be saved: a token text is longer than 65535 bytes of UTF-8";
inline constexpr std::u16string_view kTooManyLines =
    u"token list cannot be saved: the last token is on a line beyond 65535";
inline constexpr std::u16string_view kBadLines =
    u"token list cannot be saved: token lines must be non-negative and never decrease";
inline constexpr std::u16string_view kBadTokenType =
    u"token list cannot be saved: a token has no valid kind";

// ---- Token-list stream, reading. ----
inline constexpr std::u16string_view kStreamTruncated = u"token-list stream ends early";
inline constexpr std::u16string_view kStreamBadCount =
    u"token-list stream is damaged: more texts than tokens";
inline constexpr std::u16string_view kStreamBadText =
    u"token-list stream is damaged: a token text is not valid UTF-8";
inline constexpr std::u16string_view kStreamBadEntry =
    u"token-list stream is damaged: a token's text index is beyond the text table";
inline constexpr std::u16string_view kStreamBadType =
    u"token-list stream is damaged: a token has no valid kind";
inline constexpr std::u16string_view kStreamBadLines =
    u"token-list stream is damaged: the line table does not fit the tokens";

// ---- Compiler: the texts the engine has always logged or raised. ----
// Logged in the one error form: text + ":" + the covered token texts, each
// followed by a blank, + "(" + first index + "-" + last index + ")".
inline constexpr std::u16string_view kCodeBlockEnd = u"CodeBlock 识别问题,异常结尾";
inline constexpr std::u16string_view kCompileFailed = u"编译失败:";
inline constexpr std::u16string_view kStatementFailed = u"表达式编译失败";
inline constexpr std::u16string_view kOperandFailed = u"编译表达式失败";
inline constexpr std::u16string_view kUnrecognised = u"无法识别的表达式:";
inline constexpr std::u16string_view kBadDefinition = u"不正确的定义表达式:";
inline constexpr std::u16string_view kBadForHeader = u"不可识别的For头:";
inline constexpr std::u16string_view kBadForEachHeader = u"不可识别的ForEach头:";
inline constexpr std::u16string_view kBadWhileHeader = u"不可识别的while头:";
inline constexpr std::u16string_view kBadIf = u"不可识别的if判断:";
inline constexpr std::u16string_view kBadReturn = u"不可识别的return:";
inline constexpr std::u16string_view kSeveralExpressions = u"异常表达式";
inline constexpr std::u16string_view kBadNegative = u"无法识别的负号表达式:";
inline constexpr std::u16string_view kBadNot = u"无法识别的取反表达式:";
// Logged without the error form: the text, then the token's ToString.
inline constexpr std::u16string_view kBadSimpleExpression = u"无法识别的简单表达式";
// Warning level, the text alone.
inline constexpr std::u16string_view kCompiledToNull = u"编译为null:";
// After the file name.
inline constexpr std::u16string_view kFileEndNotFound = u" 查找文件尾失败。";
// After the class name.
inline constexpr std::u16string_view kMemberDefinitionError = u"成员定义错误";
// Raised script errors, each followed by a token's ToString and SourcePos
// (the first three after the class or file name).
inline constexpr std::u16string_view kBadMemberName = u":不可识别的表达式:";
inline constexpr std::u16string_view kBadParameter = u":不可识别的函数头参数:";
inline constexpr std::u16string_view kBadFunction = u":不可识别的函数表达式:";
inline constexpr std::u16string_view kBadStaticAccess = u"不可识别的表达式:";
inline constexpr std::u16string_view kArrayLength = u"数组数量无法识别:";
inline constexpr std::u16string_view kBadConditional = u"三元表达式异常";
// Followed by the node texts of the two sides of the dot.
inline constexpr std::u16string_view kBadMemberAccess = u"不可识别的表达式";
// Followed by the target node's text.
inline constexpr std::u16string_view kBadAssignTarget = u"非法的Member Set表达式";
// The platform's duplicate-key text, followed by the key.
inline constexpr std::u16string_view kDuplicateKey =
    u"An item with the same key has already been added. Key: ";

// ---- Compiler: refusals of code that would otherwise be dropped or misread. ----
// Logged in the error form.
inline constexpr std::u16string_view kUnexpectedToken = u"unexpected token";
inline constexpr std::u16string_view kMissingOperand = u"missing operand";
inline constexpr std::u16string_view kUnmatchedBracket = u"unmatched bracket";
inline constexpr std::u16string_view kUnknownType = u"type is not registered";
inline constexpr std::u16string_view kIntegerTooLarge = u"integer literal is too large";
inline constexpr std::u16string_view kNotDecimal = u"number literal is not a decimal number";
inline constexpr std::u16string_view kBadCharLiteral = u"character literal must hold one character";
inline constexpr std::u16string_view kFloatOutOfRange = u"floating-point literal is out of range";
inline constexpr std::u16string_view kNoConstructor =
    u"no constructor takes this number of arguments";
inline constexpr std::u16string_view kStepAsValue =
    u"this increment or decrement has no value: it must stand as a statement";
inline constexpr std::u16string_view kBareThrow = u"throw needs a value";
inline constexpr std::u16string_view kTryWithoutCatch = u"try needs a catch clause";
inline constexpr std::u16string_view kAccessorBody = u"property accessors cannot have bodies";
inline constexpr std::u16string_view kCircularBase = u"a class cannot derive from itself";
inline constexpr std::u16string_view kElementDoesNotConvert =
    u"array element does not convert to the array's element type";
// Raised: followed by the SourcePos of the token where nesting went too deep.
inline constexpr std::u16string_view kNestedTooDeeply = u"source is nested too deeply";
// Raised by a file compile that logged errors: followed by the file name.
inline constexpr std::u16string_view kFileDidNotCompile = u"file did not compile: ";

}  // namespace zoka::msg
