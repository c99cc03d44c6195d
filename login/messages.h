#pragma once
// The login layer's message texts: the log lines operators search for (kept
// as the deployed client writes them, spelling included), the warnings of
// this build's own checks, and the message keys shown to the player.

#include <string_view>

namespace zoka::login::msg {

// Message keys, resolved through the localisation table.
inline constexpr std::u16string_view kConnectFail = u"MSG_CONNECT_FAIL";
inline constexpr std::u16string_view kServerMaintenance = u"MSG_SERVER_MAINTENANCE";

// Patch entries.
inline constexpr std::u16string_view kFormatInvalid = u"format invalid url=";
inline constexpr std::u16string_view kBadSize = u"patch entry size invalid, skipped: ";
inline constexpr std::u16string_view kBadScheme = u"patch entry address refused, skipped: ";
inline constexpr std::u16string_view kBadFileName = u"patch entry file name refused, skipped: ";
inline constexpr std::u16string_view kBadDigest =
    u"patch entry digest ignored, not 64 hex digits: ";
inline constexpr std::u16string_view kDigestMismatch = u"patch file digest mismatch: ";

// The patch cache.
inline constexpr std::u16string_view kCacheBadRecord = u"ABCache record skipped: ";
inline constexpr std::u16string_view kCacheDeleteFailed = u"ABCache delete failed: ";

// Gateway and server state.
inline constexpr std::u16string_view kGatewayAddress = u"CorGetServerList:";
inline constexpr std::u16string_view kGatewayBody = u"CorGetServerList:cb";
inline constexpr std::u16string_view kGatewayError = u"CorGetServerList error=";
inline constexpr std::u16string_view kNoticeCount = u"Open NewNotice Panel,DataCount:";
inline constexpr std::u16string_view kHorseLight = u"HorseLight=";
inline constexpr std::u16string_view kBadInt = u"gateway value is no integer, default kept: ";
inline constexpr std::u16string_view kBadKind = u"no asset kind, entry skipped: ";
inline constexpr std::u16string_view kStateCallback = u"callback";
inline constexpr std::u16string_view kStateError = u",error";
inline constexpr std::u16string_view kStateBody = u"CheckServerState:cb";
inline constexpr std::u16string_view kStateUnreadable = u"CheckServerState reply unreadable: ";
inline constexpr std::u16string_view kFaildOpen = u"faild_open";
inline constexpr std::u16string_view kFailed = u"failed";

// The patch loaders.
inline constexpr std::u16string_view kDownload = u"download";
inline constexpr std::u16string_view kLoad = u"load";
inline constexpr std::u16string_view kErrorSep = u"error:";
inline constexpr std::u16string_view kNotListedFile =
    u"downloaded file is not the listed one, deleted: ";
inline constexpr std::u16string_view kNoBundle = u"not a bundle, deleted";

// Steps of Main.LogServer.
inline constexpr std::u16string_view kStepServerList = u"GetServerList";
inline constexpr std::u16string_view kStepServerState = u"GetServerState";

}  // namespace zoka::login::msg
