#include "engine/device.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <random>
#include <thread>

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/messages.h"

namespace zoka::engine {
namespace {

constexpr long long kBytesPerMb = 1024 * 1024;

std::int32_t machineMemoryMb() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    const long long mb = static_cast<long long>(pages) * pageSize / kBytesPerMb;
    return static_cast<std::int32_t>(std::min<long long>(mb, INT32_MAX));
}

std::u16string randomId() {
    constexpr std::u16string_view kHex = u"0123456789abcdef";
    std::random_device device;
    std::u16string id;
    for (int i = 0; i < 32; ++i) id += kHex[device() % kHex.size()];
    return id;
}

std::string addressText(const addrinfo& a) {
    char text[INET6_ADDRSTRLEN] = {};
    const void* bytes = nullptr;
    if (a.ai_family == AF_INET)
        bytes = &reinterpret_cast<const sockaddr_in*>(a.ai_addr)->sin_addr;
    else if (a.ai_family == AF_INET6)
        bytes = &reinterpret_cast<const sockaddr_in6*>(a.ai_addr)->sin6_addr;
    if (!bytes || !::inet_ntop(a.ai_family, bytes, text, sizeof text)) return {};
    return text;
}

void bindDeviceInfo(TypeBuilder<Object>& b) {
    b.guard(&requireMainThread);
    b.staticProperty(u"systemMemorySize", [] { return device().memorySizeMb(); })
        .staticProperty(u"processorCount", [] { return device().processorCount(); })
        .staticProperty(u"deviceModel", [] { return device().model(); })
        .staticProperty(u"deviceUniqueIdentifier", [] { return device().uniqueId(); });
}

}  // namespace

Device::Device()
    : memoryMb_(machineMemoryMb()),
      processors_(static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()))),
      uniqueId_(randomId()) {}

std::vector<std::string> Device::ownHostAddresses() const {
    if (lookup_) return lookup_();
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        throw HostLookupError(std::string(msg::kHostHasNoName));
    return lookUpHost(name);
}

std::vector<std::string> lookUpHost(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int rc = ::getaddrinfo(name.c_str(), nullptr, &hints, &found); rc != 0)
        throw HostLookupError(::gai_strerror(rc));
    std::vector<std::string> addresses;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        std::string text = addressText(*a);
        if (!text.empty()) addresses.push_back(std::move(text));
    }
    ::freeaddrinfo(found);
    return addresses;
}

Device& device() {
    static Device d;
    return d;
}

const HostType& deviceInfoType() {
    static const HostType type =
        describe<Object>(u"Engine", u"DeviceInfo", &bindDeviceInfo, TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(deviceInfoType())

}  // namespace zoka::engine
