#pragma once
// Script fixtures that say in comments what they do when run from
// Program.Main:
//
//   // expect: LINE                  the next line the script traces (in order)
//   // expect runtime error: TEXT    an uncaught script error whose text holds TEXT

#include <string>
#include <vector>

namespace zoka::test {

struct Expectations {
    std::vector<std::string> lines;
    std::string runtimeError;
};

Expectations expectationsOf(const std::string& source);

// The ".cs" files of `folder`, sorted.
std::vector<std::string> csFilesIn(const std::string& folder);

std::string readFile(const std::string& path);

}  // namespace zoka::test
