#pragma once
// Device: what the client reads of the machine it runs on: memory size,
// processor count, model, a unique id, and the addresses of its own host
// name.
//
// Headless defaults come from the machine where that is cheap (memory,
// processors) and are plain otherwise: the model "Headless" and a unique id
// of 32 hexadecimal digits drawn once per process (the client keeps the id
// it first saw in its stored settings). Tests set any of them, and may put
// their own answer in place of the host-name lookup. Main thread only.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/host_type.h"

namespace zoka::engine {

// The name lookup of the own host failed; the text is the resolver's.
class HostLookupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Device {
public:
    Device();

    std::int32_t memorySizeMb() const noexcept { return memoryMb_; }
    void setMemorySizeMb(std::int32_t mb) noexcept { memoryMb_ = mb; }
    std::int32_t processorCount() const noexcept { return processors_; }
    void setProcessorCount(std::int32_t n) noexcept { processors_ = n; }
    const std::u16string& model() const noexcept { return model_; }
    void setModel(std::u16string m) { model_ = std::move(m); }
    const std::u16string& uniqueId() const noexcept { return uniqueId_; }
    void setUniqueId(std::u16string id) { uniqueId_ = std::move(id); }

    // The addresses (IPv4 and IPv6 texts) that the name lookup of this
    // host's own name gives, in the resolver's order. Throws
    // HostLookupError when the name cannot be looked up.
    std::vector<std::string> ownHostAddresses() const;
    // Answers ownHostAddresses with `lookup` instead; none restores the
    // real lookup.
    using HostLookup = std::function<std::vector<std::string>()>;
    void setOwnHostLookup(HostLookup lookup) { lookup_ = std::move(lookup); }

private:
    std::int32_t memoryMb_;
    std::int32_t processors_;
    std::u16string model_ = u"Headless";
    std::u16string uniqueId_;
    HostLookup lookup_;
};

// The addresses the resolver gives for `name`; HostLookupError on failure.
std::vector<std::string> lookUpHost(const std::string& name);

// The process-wide device.
Device& device();

// The script face, the static type Engine.DeviceInfo: systemMemorySize,
// processorCount, deviceModel, deviceUniqueIdentifier.
const HostType& deviceInfoType();

}  // namespace zoka::engine
