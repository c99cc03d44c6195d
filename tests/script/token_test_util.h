#pragma once
// Helpers of the tokenizer and token-stream tests.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "script/runtime/token.h"

namespace zoka::test {

// UTF-8 test text to UTF-16.
std::u16string u16(std::string_view utf8);

// The kinds and texts of a list, "IDENTIFIER x|PUNCTUATION /=", with line
// breaks, tabs and other control characters in texts written as escapes.
std::string describe(const std::vector<Token>& tokens);

// The lines of a list, in order.
std::vector<std::int32_t> linesOf(const std::vector<Token>& tokens);

// The message (UTF-8) of the script error `run` raises, "" when it raises
// none. Any other exception fails the test.
std::string scriptErrorOf(const std::function<void()>& run);

// The bytes of a file under tests/script/data.
std::string readTestData(std::string_view name);

// The script fixtures under tests/script/data (file names).
std::vector<std::string> scriptFixtures();

}  // namespace zoka::test
