#include "login/asset_content.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>
#include <optional>

#include "core/binder.h"
#include "core/exception.h"
#include "core/utf.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "login/ab_cache.h"
#include "login/login_settings.h"
#include "login/messages.h"
#include "shell/diverse_platform_path.h"
#include "shell/invariant_number.h"
#include "shell/logger.h"

namespace zoka::login {
namespace {

constexpr std::u16string_view kPackagedMarker = u"StreamingAssetsPath/";
constexpr std::u16string_view kPackagedFolder = u"AssetBundles/";

constexpr std::array<std::u16string_view, static_cast<std::size_t>(AssetKind::MAX)> kKindNames = {
    u"Cs", u"Csv", u"Interface", u"Image", u"Sound", u"Actor", u"Effect"};

void warn(std::u16string_view message, std::u16string_view text) {
    std::u16string line(message);
    line.append(text);
    Logger::LogWarning(line);
}

std::vector<std::u16string_view> split(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos) return parts;
        start = end + 1;
    }
}

std::u16string replaceAll(std::u16string_view text, std::u16string_view from,
                          std::u16string_view to) {
    std::u16string out;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(from, start);
        if (at == std::u16string_view::npos) {
            out.append(text.substr(start));
            return out;
        }
        out.append(text.substr(start, at - start)).append(to);
        start = at + from.size();
    }
}

// The size part: "," removed, a 32-bit integer of 0 or more.
std::optional<std::int32_t> readSize(std::u16string_view part) {
    std::u16string digits;
    for (char16_t c : part)
        if (c != u',') digits.push_back(c);
    try {
        const std::int32_t size = parseInt32(digits);
        if (size >= 0) return size;
    } catch (const HostError&) {
    }
    return std::nullopt;
}

char16_t lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// "https" always; "http" only to the loopback host, when allowed. An
// address without a scheme is a relative one, which no transfer can fetch.
bool isAllowedAddress(std::u16string_view url) {
    const std::size_t schemeEnd = url.find(u"://");
    if (schemeEnd == std::u16string_view::npos) return true;
    std::u16string scheme;
    for (char16_t c : url.substr(0, schemeEnd)) scheme.push_back(lower(c));
    if (scheme == u"https") return true;
    if (scheme != u"http" || !LoginSettings::current().loopbackHttp) return false;
    std::u16string_view rest = url.substr(schemeEnd + 3);
    rest = rest.substr(0, rest.find(u'/'));
    std::u16string_view host = rest;
    if (rest.starts_with(u'[')) {
        host = rest.substr(0, rest.find(u']') + 1);
    } else {
        host = rest.substr(0, rest.find(u':'));
    }
    return host == u"127.0.0.1" || host == u"localhost" || host == u"[::1]";
}

bool isHexDigest(std::u16string_view text) {
    if (text.size() != 64) return false;
    for (char16_t c : text) {
        const char16_t l = lower(c);
        if (!((l >= u'0' && l <= u'9') || (l >= u'a' && l <= u'f'))) return false;
    }
    return true;
}

// Lower-case hexadecimal SHA-256 of the file; empty when it cannot be read.
std::string fileSha256(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return {};
    std::array<char, 1 << 16> buffer;
    while (in) {
        in.read(buffer.data(), buffer.size());
        if (in.gcount() > 0) EVP_DigestUpdate(ctx.get(), buffer.data(), in.gcount());
    }
    if (in.bad()) return {};
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest;
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}

}  // namespace

AssetKind assetKindByName(std::u16string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (kKindNames[i] == name) return static_cast<AssetKind>(i);
    return AssetKind::MAX;
}

bool isPlainFileName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name)
        if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == u':' || c == u'|')
            return false;
    return true;
}

Ref<AssetContent> CreateAssetContent(std::u16string_view text, AssetKind kind) {
    auto entry = make<AssetContent>();
    entry->rt = kind;
    std::u16string full(text);
    if (full.find(kPackagedMarker) != std::u16string::npos) {
        std::u16string folder = DiversePlatformPath::GetStreamingAssetsPath();
        folder.append(kPackagedFolder);
        full = replaceAll(full, kPackagedMarker, folder);
        entry->isStreamingAssets = true;
    }
    const std::vector<std::u16string_view> parts = split(full, u'|');
    if (parts.size() < 2) {
        warn(msg::kFormatInvalid, full);
        return nullptr;
    }
    const std::optional<std::int32_t> size = readSize(parts[1]);
    if (!size) {
        warn(msg::kBadSize, full);
        return nullptr;
    }
    entry->url = std::u16string(parts[0]);
    entry->size = *size;
    if (!entry->isStreamingAssets && !isAllowedAddress(entry->url)) {
        warn(msg::kBadScheme, full);
        return nullptr;
    }
    const std::size_t slash = entry->url.rfind(u'/');
    entry->fileName = slash == std::u16string::npos ? entry->url : entry->url.substr(slash + 1);
    if (!isPlainFileName(entry->fileName)) {
        warn(msg::kBadFileName, full);
        return nullptr;
    }
    if (parts.size() >= 3 && !parts[2].empty()) {
        if (isHexDigest(parts[2])) {
            for (char16_t c : parts[2]) entry->sha256.push_back(static_cast<char>(lower(c)));
        } else {
            warn(msg::kBadDigest, full);
        }
    }
    entry->CheckExist();
    Logger::LogInfo(entry->Dump());
    return entry;
}

std::u16string AssetContent::urlLocal() const {
    if (isStreamingAssets) {
        const std::filesystem::path folder =
            engine::folders().path(engine::Folder::StreamingAssets);
        return utf8ToUtf16((folder / "AssetBundles" / utf16ToUtf8(fileName)).string());
    }
    return DiversePlatformPath::GetLocalDataPath() + fileName;
}

std::u16string AssetContent::Dump() const {
    std::u16string s = fileName;
    s.append(u"size=").append(utf8ToUtf16(std::to_string(size)));
    s.append(u"isExist=").append(isExist ? u"True" : u"False");
    s.append(u"url=").append(url);
    return s;
}

void AssetContent::CheckExist() {
    if (isStreamingAssets) {
        isExist = true;
        return;
    }
    isExist = false;
    try {
        const std::string local = utf16ToUtf8(urlLocal());
        if (engine::fileLength(local) != size) return;
        if (!sha256.empty() && fileSha256(engine::folders().checkedPath(local)) != sha256) {
            warn(msg::kDigestMismatch, urlLocal());
            return;
        }
        isExist = true;
    } catch (const engine::FolderError&) {
    }
}

void AssetContent::Cache() const {
    if (!isStreamingAssets) ABCache::Add(DiversePlatformPath::GetLocalDataPath() + fileName);
}

void AssetContent::CacheClear() {
    ABCache::Clear();
}

std::int64_t missingBytes(const PatchLists& lists) {
    std::int64_t sum = 0;
    for (const auto& [kind, entries] : lists)
        for (const Ref<AssetContent>& e : entries)
            if (e && !e->isExist) sum += e->size;
    return sum;
}

const HostType& AssetContent::staticType() {
    static const HostType type =
        describe<AssetContent>(u"", u"PanelVQLogin+AssetContent", [](TypeBuilder<AssetContent>& b) {
            b.field(u"url", &AssetContent::url)
                .field(u"fileName", &AssetContent::fileName)
                .field(u"size", &AssetContent::size)
                .field(u"isExist", &AssetContent::isExist)
                .field(u"isStreamingAssets", &AssetContent::isStreamingAssets)
                .property(u"urlLocal", &AssetContent::urlLocal)
                .property(u"Dump", &AssetContent::Dump)
                .method(u"CheckExist", &AssetContent::CheckExist)
                .method(u"Cache", &AssetContent::Cache)
                .staticMethod(u"CacheClear", &AssetContent::CacheClear);
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(AssetContent::staticType())

}  // namespace zoka::login
