#pragma once
// The script face of a toolkit enumeration whose members are 0, 1, 2, ...:
// the names are given once, in the order of the C++ declaration.
//
//   constexpr std::u16string_view kSideNames[] = {u"Left", u"Right"};
//   static const HostType type = describeEnum<Side, kSideNames>(u"Anchor+Side");

#include <string>
#include <string_view>

#include "core/binder.h"

namespace zoka::engine::ui {

template <class E, const auto& Names>
HostType describeEnum(std::u16string name) {
    return describe<E>(u"Engine.UI", std::move(name), [](TypeBuilder<E>& b) {
        for (std::size_t i = 0; i < std::size(Names); ++i)
            b.value(std::u16string(Names[i]), static_cast<E>(i));
    });
}

}  // namespace zoka::engine::ui
