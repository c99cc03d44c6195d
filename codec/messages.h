#pragma once
// The wire codec's message texts, in one place so that tests and callers
// agree on them. Texts that the deployed client writes (log lines operators
// search for, the errors the server's engineers know) are kept byte for
// byte, spelling included; most are followed by a number in decimal.

#include <string_view>

namespace zoka::net::msg {

// The cipher.
inline constexpr std::u16string_view kKeyReadOutside = u"key expansion reads outside the key data";
inline constexpr std::u16string_view kCipherSizeTooLarge = u"cipher size is larger than the data";

// The check value.
inline constexpr std::u16string_view kCrcEndPastData = u"check range ends beyond the data";

// The packet buffer and its pool.
inline constexpr std::u16string_view kPoolContains =
    u"PacketBuff Pool Warning:Instance pool contains PacketBuff";
inline constexpr std::u16string_view kWriteOutOfRange = u"Warning W0004:Out Of Range.RPCID:";
inline constexpr std::u16string_view kWriteNullObject = u"Error:W0001.RPCID:";
inline constexpr std::u16string_view kWriteNullString = u"write string is null.RPCID:";
inline constexpr std::u16string_view kWriteByteArray =
    u"Hello ar!!!!!the lenght of the buffer writing is";
inline constexpr std::u16string_view kReadByteArray = u"The size of downloaded image is";
inline constexpr std::u16string_view kMapKeyRepeat = u"Key Repeat.Key=";
inline constexpr std::u16string_view kReadPastEnd = u"read past the end of the frame.RPCID:";
inline constexpr std::u16string_view kCountPastEnd = u"count runs past the end of the frame.RPCID:";
inline constexpr std::u16string_view kSizePastCapacity = u"frame size beyond the buffer";
inline constexpr std::u16string_view kFrameShorterThanHeader =
    u"frame length is shorter than a frame header:";

// The adaptive coder.
inline constexpr std::u16string_view kNytPrefix = u"Update Error: NYT";
inline constexpr std::u16string_view kNytSuffix = u"reach maximum";
inline constexpr std::u16string_view kTreeCountHalf = u"Tree Count Half!";
inline constexpr std::u16string_view kDecodeCodePrefix = u"Decode Error: code ";
inline constexpr std::u16string_view kDecodeCodeSuffix = u"not found";

// The codec chain.
inline constexpr std::u16string_view kDecodeFailed = u"Warning R0004:Decode failed,RPCID=";
inline constexpr std::u16string_view kEncodeFailed = u"Encode failed,RPCID=";
inline constexpr std::u16string_view kCoderOutOfStep =
    u"coder out of step after a failed frame of this connection,RPCID=";
inline constexpr std::u16string_view kShortFrame = u"frame shorter than its 8-byte header,RPCID=";
inline constexpr std::u16string_view kLengthFieldMismatch =
    u"frame length field differs from the frame's size,RPCID=";
inline constexpr std::u16string_view kAlreadyEncoded = u"frame is already encoded,RPCID=";

// Networked objects.
inline constexpr std::u16string_view kNullNetObject =
    u"RPC Warning:NetObject Read:null object,classId=0";
inline constexpr std::u16string_view kClassIdPrefix = u"ClassID:";
inline constexpr std::u16string_view kClassIdSuffix = u"is not define";
inline constexpr std::u16string_view kChildIndexNegative = u"child index is negative";

}  // namespace zoka::net::msg
