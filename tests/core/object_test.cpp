#include <gtest/gtest.h>

#include "core/exception.h"
#include "core/string.h"

namespace zoka {
namespace {

TEST(Ref, CountsOwners) {
    Ref<String> a = String::make(u"x");
    EXPECT_EQ(a->useCount(), 1);
    {
        Ref<String> b = a;
        EXPECT_EQ(a->useCount(), 2);
    }
    EXPECT_EQ(a->useCount(), 1);
}

}  // namespace
}  // namespace zoka
