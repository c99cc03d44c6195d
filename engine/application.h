#pragma once
// Application: what the client knows of itself and of the platform it runs
// on: its version text and identifier, the platform (and so whether it runs
// on a phone), the system's language, the internet reachability, the system browser, and the
// switches of the platform's usage analytics and performance reporting.
//
// Headless, everything is plain state with defaults that tests and the
// program may set: version "1.0.0", identifier "zoka.zlclient", Linux (not
// a phone), English, reachable through a local network. Addresses opened in the system
// browser are recorded, never opened. The analytics switches are flags that
// nothing reads but tests. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "core/host_type.h"

namespace zoka::engine {

enum class NetworkReachability : std::int32_t {
    NotReachable = 0,
    ViaCarrierData = 1,
    ViaLocalNetwork = 2,
};
const HostType& hostEnumType(NetworkReachability);

enum class PlatformKind : std::int32_t {
    Linux = 0,
    Windows = 1,
    MacOS = 2,
    Android = 3,
    IPhone = 4,
};
const HostType& hostEnumType(PlatformKind);

// The languages a system may be set to; Unknown for any other.
enum class Language : std::int32_t {
    Unknown = 0,
    English = 1,
    ChineseSimplified = 2,
    ChineseTraditional = 3,
    Japanese = 4,
    Korean = 5,
    Thai = 6,
    Vietnamese = 7,
    Indonesian = 8,
    French = 9,
    German = 10,
    Spanish = 11,
    Portuguese = 12,
    Russian = 13,
};
const HostType& hostEnumType(Language);

struct AnalyticsSwitches {
    bool enabled = true;
    bool deviceStatistics = true;
    bool initializeOnStartup = true;
    bool limitUserTracking = false;
    bool performanceReporting = true;
};

class Application {
public:
    const std::u16string& version() const noexcept { return version_; }
    void setVersion(std::u16string v) { version_ = std::move(v); }
    const std::u16string& identifier() const noexcept { return identifier_; }
    void setIdentifier(std::u16string id) { identifier_ = std::move(id); }

    PlatformKind platform() const noexcept { return platform_; }
    void setPlatform(PlatformKind p) noexcept { platform_ = p; }
    bool isPhonePlatform() const noexcept {
        return platform_ == PlatformKind::Android || platform_ == PlatformKind::IPhone;
    }
    Language systemLanguage() const noexcept { return language_; }
    void setSystemLanguage(Language l) noexcept { language_ = l; }

    NetworkReachability internetReachability() const noexcept { return reachability_; }
    void setInternetReachability(NetworkReachability r) noexcept { reachability_ = r; }

    void openUrl(std::u16string url) { openedUrls_.push_back(std::move(url)); }
    const std::vector<std::u16string>& openedUrls() const noexcept { return openedUrls_; }

    AnalyticsSwitches& analytics() noexcept { return analytics_; }

private:
    std::u16string version_ = u"1.0.0";
    std::u16string identifier_ = u"zoka.zlclient";
    PlatformKind platform_ = PlatformKind::Linux;
    Language language_ = Language::English;
    NetworkReachability reachability_ = NetworkReachability::ViaLocalNetwork;
    std::vector<std::u16string> openedUrls_;
    AnalyticsSwitches analytics_;
};

// The process-wide application.
Application& application();

// The script face, the static type Engine.Application: version,
// identifier, platform, isMobilePlatform, systemLanguage,
// internetReachability, OpenURL.
const HostType& applicationType();

}  // namespace zoka::engine
