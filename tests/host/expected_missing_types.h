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
    {HostTypeGroup::Engine, {  // 6 keywords
      // Scene objects as one base, contacts, pointer events, the content cache
      // and the timed wait.
      u"EngineObject", u"Contact3", u"Contact2", u"PointerEvent", u"ContentCache", u"WaitSeconds"
    }},
    {HostTypeGroup::Skeletal, {  // 1 keyword
      // The skeletal stand-in's source asset: no skeleton file format is read yet.
      u"SkeletonSource"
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
