#pragma once
// Test helpers for code that must not depend on the process locale: switch
// the C and C++ locales to one whose decimal separator is a comma.
//
// For the C locale an installed German or French locale is used when there
// is one; otherwise one is compiled with localedef into a private folder
// named by LOCPATH. When neither works the test is skipped, since nothing
// would be shown. The C++ global locale gets a comma through a facet of its
// own (glibc leaks when a named C++ locale is loaded through LOCPATH).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>

namespace zoka::test {

class CommaLocale {
public:
    CommaLocale() : savedC_(std::setlocale(LC_ALL, nullptr)), savedCpp_(std::locale()) {}
    ~CommaLocale() {
        std::setlocale(LC_ALL, savedC_.c_str());
        std::locale::global(savedCpp_);
        if (!folder_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(folder_, ec);
        }
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Switches both locales; false when no comma locale could be had.
    bool enter() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (use(name)) return true;
        return compile() && use("de_DE.UTF-8");
    }

private:
    struct CommaPoint : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    bool use(const char* name) {
        if (!std::setlocale(LC_ALL, name)) return false;
        if (std::string(std::localeconv()->decimal_point) != ",") return false;
        // An unnamed locale: installing it leaves the C locale as set above.
        std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
        return true;
    }

    bool compile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zoka-locale-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return false;
        folder_ = pattern;
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + pattern + "/de_DE.UTF-8' >/dev/null 2>&1";
        // localedef may exit non-zero for mere warnings; use() decides.
        (void)std::system(command.c_str());
        return setenv("LOCPATH", pattern.c_str(), 1) == 0;
    }

    std::string savedC_;
    std::locale savedCpp_;
    std::filesystem::path folder_;
};

// Enters a comma locale for the rest of the scope, or skips the test.
#define ZOKA_ENTER_COMMA_LOCALE(guard) \
    ::zoka::test::CommaLocale guard;   \
    if (!guard.enter()) GTEST_SKIP() << "no locale with a decimal comma"

}  // namespace zoka::test
