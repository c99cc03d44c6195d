// zlpack SCRIPT OUT [--image FILE] [--keys A B]
//
// Packs a boot script behind an image into the boot image the client reads
// at start: the image (by default the smallest JPEG head and end), the
// script's UTF-8 bytes scrambled with the key bytes A and B (by default 90
// and 165), and the trailer that carries the script's offset and the keys.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shell/boot_image.h"

namespace {

constexpr std::string_view kUsage = "usage: zlpack SCRIPT OUT [--image FILE] [--keys A B]\n";
constexpr int kExitUsage = 2;
constexpr int kExitFailed = 1;
const std::vector<std::uint8_t> kEmptyJpeg{0xFF, 0xD8, 0xFF, 0xD9};

// Empty only when the file cannot be opened; an empty file gives an empty string. Binary mode
// keeps each byte as stored.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Accepts plain decimal digits from 0 to 255, without sign or spaces. "165" builds up as 1, 16,
// 165; "256" is refused by the range check. The limit of three digits keeps the value at 999 or
// less, so the sum cannot overflow.
std::optional<std::uint8_t> keyByte(std::string_view text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > 255) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

int fail(const std::string& why) {
    std::fprintf(stderr, "zlpack: %s\n", why.c_str());
    return kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    // With an argc of 0 there is no program name to skip, and the range stays empty.
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string_view> files;
    std::optional<std::string_view> imagePath;
    std::uint8_t a = 90;
    std::uint8_t b = 165;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option short of its values matches neither of the first two branches and ends in the
        // usage message, because it starts with "--". For four arguments ending in "--keys 1", i
        // is 2 and i + 2 is not below 4.
        if (args[i] == "--image" && i + 1 < args.size()) {
            imagePath = args[++i];
        } else if (args[i] == "--keys" && i + 2 < args.size()) {
            const auto ka = keyByte(args[i + 1]);
            const auto kb = keyByte(args[i + 2]);
            if (!ka || !kb) {
                std::fputs(kUsage.data(), stderr);
                return kExitUsage;
            }
            a = *ka;
            b = *kb;
            // Skips both values; the loop's own increment then moves past the option.
            i += 2;
        } else if (!args[i].starts_with("--")) {
            files.push_back(args[i]);
        } else {
            std::fputs(kUsage.data(), stderr);
            return kExitUsage;
        }
    }
    if (files.size() != 2) {
        std::fputs(kUsage.data(), stderr);
        return kExitUsage;
    }
    const auto script = readFile(files[0]);
    if (!script) return fail("cannot read " + std::string(files[0]));
    std::vector<std::uint8_t> image = kEmptyJpeg;
    if (imagePath) {
        const auto bytes = readFile(*imagePath);
        if (!bytes) return fail("cannot read " + std::string(*imagePath));
        image.assign(bytes->begin(), bytes->end());
    }
    try {
        // Both inputs are in memory and packing is finished before the output is opened, so a
        // packing error leaves an existing output file as it was, and OUT may name one of the
        // inputs.
        const std::vector<std::uint8_t> packed = zoka::PackImageText(image, *script, a, b);
        const std::filesystem::path out(files[1]);
        // A bare file name has no parent, which leaves no directory to create.
        if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(packed.data()),
                   static_cast<std::streamsize>(packed.size()));
        // The stream reports errors by its state, not by throwing, so this one test catches a
        // failed open, write or flush.
        if (!file.flush()) return fail("cannot write " + out.string());
    } catch (const std::exception& e) {
        // Packing and file system exceptions both end here with exit code 1, apart from the 2 of a
        // bad command line.
        return fail(e.what());
    }
    return 0;
}
