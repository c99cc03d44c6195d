#pragma once
// Reading the case tables that real C# printed (tests/data/gen/*.cs): one
// case per line, tab-separated columns, '#' lines ignored.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/decimal.h"
#include "core/exception.h"

namespace zoka::cases {

struct Row {
    int line;
    std::vector<std::string> cols;
};

inline std::vector<Row> readTable(const std::string& name) {
    std::ifstream in(std::string(ZOKA_TEST_DATA_DIR) + "/" + name);
    std::vector<Row> rows;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.empty() || text[0] == '#') continue;
        Row row{line, {}};
        std::size_t start = 0;
        for (std::size_t tab; (tab = text.find('\t', start)) != std::string::npos; start = tab + 1)
            row.cols.push_back(text.substr(start, tab - start));
        row.cols.push_back(text.substr(start));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The generators' escapes: \t \n \r \\ and \uXXXX.
inline std::u16string unescape(std::string_view s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += static_cast<char16_t>(static_cast<unsigned char>(s[i]));
            continue;
        }
        const char c = s[++i];
        if (c == 't')
            out += u'\t';
        else if (c == 'n')
            out += u'\n';
        else if (c == 'r')
            out += u'\r';
        else if (c == 'u') {
            out += static_cast<char16_t>(std::stoul(std::string(s.substr(i + 1, 4)), nullptr, 16));
            i += 4;
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

using u128 = unsigned __int128;

// "[-]MANTISSA/SCALE", the exact parts of a decimal.
inline Decimal decodeDecimal(std::string_view s) {
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) s.remove_prefix(1);
    const std::size_t slash = s.find('/');
    u128 m = 0;
    for (char c : s.substr(0, slash)) m = m * 10 + static_cast<unsigned>(c - '0');
    const int scale = std::stoi(std::string(s.substr(slash + 1)));
    return Decimal::fromParts(static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32),
                              static_cast<std::uint32_t>(m >> 64), negative, scale);
}

inline std::string encodeDecimal(const Decimal& d) {
    u128 m = u128{d.hi} << 64 | u128{d.mid} << 32 | d.lo;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    return (d.isNegative() ? "-" : "") + digits + "/" + std::to_string(d.scale());
}

// A failure as the tables write it: "!TYPE: MESSAGE".
inline std::string failureText(const HostError& e) {
    return std::string("!") + e.what();
}

// Runs `f`, giving its result or the failure text of the host error it threw.
template <class F>
std::string outcome(F&& f) {
    try {
        return f();
    } catch (const HostError& e) {
        return failureText(e);
    }
}

// Collects the rows that disagree and reports the first few with their
// line numbers, so that one wrong rule does not bury the output.
class Mismatches {
public:
    explicit Mismatches(std::string table) : table_(std::move(table)) {}
    void check(const Row& row, const std::string& expected, const std::string& actual) {
        ++checked_;
        if (expected == actual) return;
        if (++failed_ <= 25)
            ADD_FAILURE() << table_ << ":" << row.line << ": expected [" << expected << "] got ["
                          << actual << "]";
    }
    int checked() const { return checked_; }
    int failed() const { return failed_; }

private:
    std::string table_;
    int checked_ = 0;
    int failed_ = 0;
};

}  // namespace zoka::cases
