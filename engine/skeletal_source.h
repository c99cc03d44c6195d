#pragma once
// SkeletonSource: the skeletal stand-in's source asset, a skeleton described
// as text and read into SkeletonData when the source is made. One entry a
// line; blank lines and lines starting with "#" are skipped; a line is a
// kind, a name and key=value fields separated by blanks, in any order:
//
//   bone  <name> [parent=<bone>] [x=] [y=] [rotation=]
//   slot  <name> bone=<bone> [attachment=<name shown at setup>]
//   image <name> slot=<slot> [skin=<skin, "default">] [path=] [x=] [y=]
//         [rotation=] [scaleX=] [scaleY=] [width=] [height=]
//
// Bones come after their parents and slots after their bones. Bad input (an
// unknown kind or key, a key given twice, a missing name or required key, a
// number that is not finite, a taken name, an unknown bone) is a format
// error naming the line, and no source is made.

#include <string>

#include "engine/skeletal_pose.h"

namespace zoka::engine::skeletal {

class SkeletonSource final : public Object {
    ZOKA_HOST_CLASS(SkeletonSource)

public:
    explicit SkeletonSource(std::u16string text);

    const std::u16string& text() const noexcept { return text_; }
    const Ref<SkeletonData>& skeletonData() const noexcept { return data_; }

private:
    std::u16string text_;
    Ref<SkeletonData> data_;
};

}  // namespace zoka::engine::skeletal
