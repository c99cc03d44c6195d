/*
 * Reduces token lists, script errors and test data files to strings and vectors a test can compare
 * directly. Both file helpers start from ZOKA_SCRIPT_TEST_DATA, so a name scriptFixtures returns
 * can be passed to readTestData.
 */
#include "tests/script/token_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/exception.h"
#include "core/utf.h"

namespace zoka::test {

std::u16string u16(std::string_view utf8) {
    return utf8ToUtf16(utf8);
}

std::string describe(const std::vector<Token>& tokens) {
    std::string out;
    for (const Token& t : tokens) {
        // Empty only before the first token, since each token adds at least a space; the bar thus
        // stands only between tokens.
        if (!out.empty()) out += '|';
        out += utf16ToUtf8(tokenTypeName(t.type));
        out += ' ';
        for (char16_t c : t.text) {
            if (c == u'\n')
                out += "\\n";
            else if (c == u'\t')
                out += "\\t";
            else if (c == u'\r')
                out += "\\r";
            else if (c < 0x20)
                out += "\\x" + std::to_string(static_cast<int>(c));
            else
                out += utf16ToUtf8(std::u16string_view(&c, 1));
        }
    }
    return out;
}

std::vector<std::int32_t> linesOf(const std::vector<Token>& tokens) {
    std::vector<std::int32_t> lines;
    for (const Token& t : tokens) lines.push_back(t.line);
    return lines;
}

std::string scriptErrorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const HostError& e) {
        return utf16ToUtf8(e.message());
    }
    return "";
}

std::string readTestData(std::string_view name) {
    const std::filesystem::path path = std::filesystem::path(ZOKA_SCRIPT_TEST_DATA) / name;
    std::ifstream in(path, std::ios::binary);
    // Not fatal: a file that cannot be opened marks the test failed, yet the function goes on and
    // returns an empty string. ASSERT_TRUE would not compile in a function returning a value.
    EXPECT_TRUE(in) << "cannot open " << path;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> scriptFixtures() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ZOKA_SCRIPT_TEST_DATA))
        if (entry.path().extension() == ".cs") names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace zoka::test
