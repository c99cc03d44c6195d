#include "codec/rpc_masks.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace zoka {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

template <class T>
bool parseNumber(std::string_view s, T& out, bool allowHex) {
    int base = 10;
    if (allowHex && (s.starts_with("0x") || s.starts_with("0X"))) {
        s.remove_prefix(2);
        base = 16;
    }
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

RpcMaskFile failure(std::size_t line, std::string_view what) {
    RpcMaskFile f;
    f.error = "line " + std::to_string(line) + ": " + std::string(what);
    return f;
}

}  // namespace

RpcMaskFile parseRpcMasks(std::string_view text) {
    RpcMaskFile file;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        std::size_t gap = 0;
        while (gap < line.size() && !isBlank(line[gap])) ++gap;
        const std::string_view idText = line.substr(0, gap);
        const std::string_view maskText = trim(line.substr(gap));
        std::uint16_t id;
        std::uint32_t mask;
        if (!parseNumber(idText, id, false))
            return failure(lineNumber, "the RPC id is not a number from 0 to 65535");
        if (maskText.empty() || maskText.find_first_of(" \t") != std::string_view::npos ||
            !parseNumber(maskText, mask, true))
            return failure(lineNumber, "the mask is not a 32-bit number");
        if (!file.masks.emplace(id, mask).second)
            return failure(lineNumber, "RPC id " + std::to_string(id) + " appears twice");
    }
    return file;
}

RpcMaskFile loadRpcMasks(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in) {
        RpcMaskFile f;
        f.error = "cannot read the file";
        return f;
    }
    return parseRpcMasks(text.str());
}

}  // namespace zoka
