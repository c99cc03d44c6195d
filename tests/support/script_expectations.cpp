/*
 * Turns the comments of a script fixture into the trace lines and error text a test compares with,
 * and finds and reads the fixture files themselves.
 */
#include "tests/support/script_expectations.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace zoka::test {

Expectations expectationsOf(const std::string& source) {
    constexpr std::string_view kLine = "// expect: ";
    constexpr std::string_view kError = "// expect runtime error: ";
    Expectations e;
    std::istringstream in(source);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The marker may stand anywhere in a line, so it can follow code. The colon keeps the two
        // markers apart. Trace lines add up in order, while a later error line replaces an earlier
        // one.
        if (const auto at = line.find(kLine); at != std::string::npos)
            e.lines.push_back(line.substr(at + kLine.size()));
        else if (const auto at2 = line.find(kError); at2 != std::string::npos)
            e.runtimeError = line.substr(at2 + kError.size());
    }
    return e;
}

std::vector<std::string> csFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".cs") files.push_back(entry.path().string());
    // Directory order is unspecified; sorting keeps the order of tests stable.
    std::sort(files.begin(), files.end());
    return files;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace zoka::test
