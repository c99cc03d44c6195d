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
    {HostTypeGroup::Own, {  // 1 keyword
      // The adaptive coder: its coding operations hand the output size back through a
      // reference argument, which scripts have no form for.
      u"AHuffman"
    }},
    {HostTypeGroup::OwnArrays, {  // 1 keyword
      // No two-dimensional arrays yet.
      u"DynScirptBehaviour [,]"
    }},
    {HostTypeGroup::Engine, {  // 2 keywords
      // EngineObject: nodes, attachments and assets share no C++ base but
      // Object, and a host base's members are called on the instance as the
      // base's C++ class; a common base needs a new C++ base class under every
      // scene and asset type. PointerEvent: the toolkit's pointer events are
      // messages with a flag or the pointer's movement, and the toolkit
      // camera's Touch already holds the pointer's story; nothing reads a
      // pointer-event record yet.
      u"EngineObject", u"PointerEvent"
    }},
    {HostTypeGroup::Language, {  // 3 keywords
      // File streams.
      u"FileStream", u"FileMode", u"FileAccess"
    }},
};
// clang-format on

inline bool expectedMissing(const HostTypeRow& row) {
    const auto group = kExpectedMissing.find(row.group);
    return group != kExpectedMissing.end() && group->second.contains(row.keyword);
}

}  // namespace zoka::test
