#pragma once
// The token-list stream: a token list as bytes, all numbers little-endian and
// unsigned.
//
//   2      N, the number of tokens
//   2      S, the number of distinct token texts
//   ...    S texts, each a 2-byte byte length and that many bytes of UTF-8, in
//          the order in which each text first occurs; equal texts share one
//   4 * N  per token: (text index * 256) + kind
//   2      M, the line of the last token (0 for an empty list)
//   2 * M  for each line k = 1 .. M, the index of the first token on line k
//          or later
//
// Positions are not stored: a list read back has every pos 0. A stream that
// ends right after the token words has no line table and gives every line 0.
// A stream ends exactly after its line table, so streams may follow each
// other in one byte stream.

#include <vector>

#include "core/memory_stream.h"
#include "script/runtime/token.h"

namespace zoka {

// Writes the stream of `tokens` at the stream's position. A list the format
// cannot hold exactly is refused with a script error and nothing is written.
void saveTokenList(const std::vector<Token>& tokens, MemoryStream& stream);

// Reads one stream from the stream's position. Nothing read is trusted: a
// stream that ends early or does not fit together fails with a script error
// (an out-of-range text index with an argument-out-of-range error).
std::vector<Token> readTokenList(MemoryStream& stream);

}  // namespace zoka
