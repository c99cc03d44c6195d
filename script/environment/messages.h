#pragma once
// The message texts of the script environment: its registries, its compile
// front and the project stream. Tests assert them whole, so they are written
// only here.

#include <string_view>

namespace zoka::msg {

// ---- Registries: the texts the engine has always written. ----
inline constexpr std::u16string_view kEnvironmentVersion = u"0.64.1Beta";
// Followed by the keyword (error level, through the environment's logger).
inline constexpr std::u16string_view kTypeNotRegistered = u"(ZLScript)类型未注册:";
// Followed by the handle's text (information level).
inline constexpr std::u16string_view kTypeAutoRegistered =
    u"(ZLScript)类型未注册,将自动注册一份匿名:";
// Followed by the name (raised).
inline constexpr std::u16string_view kFunctionNotFound = u"找不到函数:";

// ---- Registries: refusals. ----
inline constexpr std::u16string_view kTypeWithoutHandle =
    u"a type without handle cannot be registered";
// Followed by the class name.
inline constexpr std::u16string_view kClassNotRegistered =
    u"script class is not registered in this environment: ";
// Followed by the keyword.
inline constexpr std::u16string_view kGenericWithoutOpen = u"generic keyword without \"<\": ";
inline constexpr std::u16string_view kGenericArgument =
    u"generic keyword with an argument that is no registered type: ";
inline constexpr std::u16string_view kGenericTooDeep = u"generic keyword nested too deeply: ";
inline constexpr std::u16string_view kNoExpression = u"no expression to execute";

// ---- Project stream. ----
inline constexpr std::u16string_view kProjectEndsEarly = u"project stream ends early";
inline constexpr std::u16string_view kProjectBadName =
    u"project stream is damaged: a file name is not valid UTF-8";
inline constexpr std::u16string_view kProjectTooManyFiles =
    u"project cannot be saved: it has more than 65535 files";
inline constexpr std::u16string_view kProjectNameTooLong =
    u"project cannot be saved: a file name is longer than 255 bytes of UTF-8";
inline constexpr std::u16string_view kProjectNameNotText =
    u"project cannot be saved: a file name holds an unpaired surrogate";

}  // namespace zoka::msg
