#pragma once
// The game shell's message texts, in one place so that tests and callers
// agree on them. Texts written by the deployed client (log lines that
// operators search for, the platform's exception texts) are kept byte for
// byte, spelling included.

#include <string_view>

namespace zoka::shell::msg {

// Number text (the platform's exception texts).
inline constexpr std::u16string_view kNotANumber = u"Input string was not in a correct format.";
inline constexpr std::u16string_view kInt32Range =
    u"Value was either too large or too small for an Int32.";
inline constexpr std::u16string_view kDoubleRange =
    u"Value was either too large or too small for a Double.";
inline constexpr std::u16string_view kSingleRange =
    u"Value was either too large or too small for a Single.";
inline constexpr std::u16string_view kDuplicateKey =
    u"An item with the same key has already been added. Key: ";
inline constexpr std::u16string_view kIndexOutOfRange =
    u"Index was outside the bounds of the array.";
inline constexpr std::u16string_view kNullName = u"Value cannot be null.";

// CSV tables: "load" + file name + the rest, without blanks around the name.
inline constexpr std::u16string_view kCsvLoad = u"load";
inline constexpr std::u16string_view kCsvFromResources =
    u"from bundle faild,and try load from Resources";
inline constexpr std::u16string_view kCsvFirstLineEmpty = u"faild for first line empty";

// The rename tables.
inline constexpr std::u16string_view kNoScriptBundle = u"sourceBundle==null";
inline constexpr std::u16string_view kNoRenameAsset = u"textAss==null";
inline constexpr std::string_view kRenameAssetShort =
    "rename table asset is shorter than its 32-byte header: ";
inline constexpr std::string_view kRenameSectionPastEnd =
    "rename table asset section runs past the end of the asset: section ";

// The central behaviour's list text takes a list or a map.
inline constexpr std::u16string_view kNotListOrMap = u"The argument is neither a list nor a map.";

// Values as bytes (shell/value_format.h). Writing an unsupported value is
// a not-supported error: the first text, then what was refused.
inline constexpr std::u16string_view kNotSerialisable =
    u"Only numbers, text, truth values and arrays, lists and maps of them can be written as "
    u"bytes, not ";
inline constexpr std::u16string_view kSerialiseTooDeep = u"nesting deeper than 512 levels";
inline constexpr std::u16string_view kSerialiseTooLong = u"a collection of more than 2^32-1 items";
// Reading: the warning is the prefix and one reason (with its offset).
inline constexpr std::string_view kDeserializeWarning = "DeserializeObject: ";
inline constexpr std::string_view kReadNotOurs = "the bytes are not a value of our format";
inline constexpr std::string_view kReadUnknownVersion = "unknown format version ";
inline constexpr std::string_view kReadTruncated = "the value ends early";
inline constexpr std::string_view kReadCountTooLarge = "a count larger than the bytes left";
inline constexpr std::string_view kReadTooDeep = "nesting deeper than 512 levels";
inline constexpr std::string_view kReadUnknownTag = "unknown tag 0x";
inline constexpr std::string_view kReadBadBool = "a truth value other than 0 or 1";
inline constexpr std::string_view kReadBadDecimal = "a decimal with a bad sign or scale";
inline constexpr std::string_view kReadBadElement = "an element its collection cannot hold";
inline constexpr std::string_view kReadNullKey = "a null key";
inline constexpr std::string_view kReadRepeatedKey = "a repeated key";
inline constexpr std::string_view kReadExtraBytes = "bytes after the value";

// Settings.
inline constexpr std::string_view kBadSetting = "setting ignored, its value is not usable: ";
inline constexpr std::string_view kPlainGateway =
    "ZOKA_GATEWAY_SCHEME is http: the gateway's replies travel unprotected";
inline constexpr std::string_view kBadRpcMaskFile =
    "no RPC cipher masks, every frame goes plain: the mask file ";

// The central behaviour's connection handling: the deployed client's log
// lines, and the error line of a script call that failed on the way (the
// call's name and the failure follow).
inline constexpr std::u16string_view kCloseBackToLogin = u"Close-Main BackToLogin()";
inline constexpr std::u16string_view kBackToLogin =
    u"BackToLogin===========================================================";
inline constexpr std::u16string_view kCloseReconnect = u"Close-Reconnect()";
inline constexpr std::u16string_view kReconnect =
    u"Reconnect===========================================================";
inline constexpr std::u16string_view kWaitingForConnect =
    u"waitting for PlayerStatusEnum and aesReady";
inline constexpr std::u16string_view kConnected =
    u"Main.gPlayerStatus==PlayerStatusEnum.InConnect&&Main.globalData.tcpClient.aesReady";
inline constexpr std::string_view kScriptCallFailed = "Main: the script call failed, going on: ";
inline constexpr std::string_view kNoScriptBehaviour = "the object has no script behaviour";

// Start-up and the boot script.
inline constexpr std::u16string_view kLeftPackageRefused =
    u"lastInstallApk is not a package file in the local data folder, left alone: ";
inline constexpr std::u16string_view kBootScriptUnread = u"the boot script could not be read: ";
inline constexpr std::u16string_view kBootScriptEmpty = u"the boot image carries no script";
inline constexpr std::u16string_view kNoScriptHost =
    u"the boot script has no script host to compile it";

// Main's services for scripts: the chat hand-off (index and length follow),
// the click effect (the deployed client's lines), the real-name check.
inline constexpr std::string_view kChatRecord = "CB_SendChat record ";
inline constexpr std::string_view kJsonUnread = "a JSON reply did not read: ";
inline constexpr std::u16string_view kNoClickEffect = u"can't load Static/ClickEffect";
inline constexpr std::u16string_view kNoClickEffectChild =
    u"Static/ClickEffect not exist child transform name 'child'";
inline constexpr std::u16string_view kRealNameNotTls =
    u"real-name check not sent: its address is not https";
inline constexpr std::u16string_view kRealNameMsg = u"msg=";

}  // namespace zoka::shell::msg
