// The host-type table's rows whose types are not built yet, by keyword,
// shared by the host test and the all-layer test. A row that starts to
// resolve fails both until it leaves this list, which is empty when the last
// type lands.

#pragma once

#include <map>
#include <set>
#include <string_view>

#include "host/host_types.h"

namespace zoka::test {

// clang-format off
inline const std::map<HostTypeGroup, std::set<std::u16string_view>> kExpectedMissing = {
    {HostTypeGroup::Engine, {  // 1 keyword
      // PointerEvent: the toolkit camera is given events per node and keeps
      // no pointer position, button or click count. All it has is already
      // read by the handlers: the event's kind is the message's name, its
      // flag or movement the message's argument, and the current and pressed
      // node, delta and total movement are the camera's Touch, so a record
      // would be a second name for the same data.
      u"PointerEvent"
    }},
};
// clang-format on

inline bool expectedMissing(const HostTypeRow& row) {
    const auto group = kExpectedMissing.find(row.group);
    return group != kExpectedMissing.end() && group->second.contains(row.keyword);
}

}  // namespace zoka::test
