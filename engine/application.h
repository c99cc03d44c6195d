#pragma once
// Application: what the client knows of itself and of the platform it runs
// on: its version text and identifier, whether it runs on a phone, the
// internet reachability, the system browser, and the switches of the
// platform's usage analytics and performance reporting.
//
// Headless, everything is plain state with defaults that tests and the
// program may set: version "1.0.0", identifier "zoka.zlclient", not a
// phone, reachable through a local network. Addresses opened in the system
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

    bool isPhonePlatform() const noexcept { return phone_; }
    void setPhonePlatform(bool phone) noexcept { phone_ = phone; }

    NetworkReachability internetReachability() const noexcept { return reachability_; }
    void setInternetReachability(NetworkReachability r) noexcept { reachability_ = r; }

    void openUrl(std::u16string url) { openedUrls_.push_back(std::move(url)); }
    const std::vector<std::u16string>& openedUrls() const noexcept { return openedUrls_; }

    AnalyticsSwitches& analytics() noexcept { return analytics_; }

private:
    std::u16string version_ = u"1.0.0";
    std::u16string identifier_ = u"zoka.zlclient";
    bool phone_ = false;
    NetworkReachability reachability_ = NetworkReachability::ViaLocalNetwork;
    std::vector<std::u16string> openedUrls_;
    AnalyticsSwitches analytics_;
};

// The process-wide application.
Application& application();

// The script face, the static type Engine.Application: version,
// identifier, isMobilePlatform, internetReachability, OpenURL.
const HostType& applicationType();

}  // namespace zoka::engine
