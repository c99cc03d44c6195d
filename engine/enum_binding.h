#pragma once
// The script face of an engine enumeration whose members are 0, 1, 2, ...:
// the names are given once, in the order of the C++ declaration.
//
//   constexpr std::u16string_view kSideNames[] = {u"Left", u"Right"};
//   static const HostType type = describeEnum<Side, kSideNames>(u"Engine.UI", u"Anchor+Side");

#include <string>
#include <string_view>

#include "core/binder.h"

namespace zoka::engine {

template <class E, const auto& Names>
HostType describeEnum(std::u16string_view nameSpace, std::u16string name) {
    return describe<E>(std::u16string(nameSpace), std::move(name), [](TypeBuilder<E>& b) {
        for (std::size_t i = 0; i < std::size(Names); ++i)
            b.value(std::u16string(Names[i]), static_cast<E>(i));
    });
}

}  // namespace zoka::engine
