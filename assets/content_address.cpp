// The content server's base address.

#include <cstdlib>
#include <mutex>
#include <string>

#include "assets/messages.h"
#include "assets/names.h"
#include "assets/resource_manager.h"

namespace zoka {
namespace {

constexpr std::string_view kDefaultURL = "https://localhost/PZW/";

bool usable(std::string_view url) {
    return (url.starts_with("https://") || url.starts_with("http://")) && url.ends_with("/");
}

// An unset or empty variable gives the default silently; a value that fails usable gives it with a
// warning.
std::string fromEnvironment() {
    const char* text = std::getenv("ZOKA_CONTENT_URL");
    if (text == nullptr || *text == '\0') return std::string(kDefaultURL);
    if (usable(text)) return text;
    assets::logWarning(assets::msg::kBadContentAddress);
    return std::string(kDefaultURL);
}

struct Address {
    std::mutex mutex;
    std::string url = fromEnvironment();
};

// Built on first use, so the environment is read once and later changes to it are not seen.
Address& address() {
    static Address a;
    return a;
}

}  // namespace

std::string ResourceManager::ContentURL() {
    Address& a = address();
    std::lock_guard lock(a.mutex);
    // Returned as a copy made under the lock, so a later SetContentURL cannot change the string a
    // caller holds.
    return a.url;
}

void ResourceManager::SetContentURL(std::string_view url) {
    if (url.starts_with("http://"))
        assets::logWarning(assets::joined(assets::msg::kPlainAddress, url));
    Address& a = address();
    std::lock_guard lock(a.mutex);
    a.url = std::string(url);
}

}  // namespace zoka
