// The host-type table's rows whose types are not built yet, by keyword,
// shared by the host test and the all-layer test. Every row's type is built,
// so the list is empty: a row that does not resolve fails both, and one put
// back here that resolves fails them too.

#pragma once

#include <map>
#include <set>
#include <string_view>

#include "host/host_types.h"

namespace zoka::test {

inline const std::map<HostTypeGroup, std::set<std::u16string_view>> kExpectedMissing = {};

inline bool expectedMissing(const HostTypeRow& row) {
    const auto group = kExpectedMissing.find(row.group);
    return group != kExpectedMissing.end() && group->second.contains(row.keyword);
}

}  // namespace zoka::test
