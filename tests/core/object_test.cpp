/*
 * Checks how Ref and Object share a use count: a copy adds an owner, a move or detach passes the
 * count on, and dropping the last owner destroys the object. useCount shows how many still hold an
 * object, while the Census counters show when a gadget really dies.
 */
#include <gtest/gtest.h>

#include "core/exception.h"
#include "core/string.h"
#include "host_fixtures.h"

namespace zoka {
namespace {

using fixture::Census;
using fixture::Gadget;
using fixture::Widget;

using ObjectTest = fixture::LeakCheck;

TEST(Ref, CountsOwners) {
    Ref<String> a = String::make(u"x");
    EXPECT_EQ(a->useCount(), 1);
    {
        Ref<String> b = a;
        EXPECT_EQ(a->useCount(), 2);
    }
    EXPECT_EQ(a->useCount(), 1);
}

TEST_F(ObjectTest, MovesHandOverWithoutCounting) {
    Ref<Gadget> a = make<Gadget>(3);
    Gadget* raw = a.get();
    Ref<Gadget> b = std::move(a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b.get(), raw);
    EXPECT_EQ(b->useCount(), 1);
    Ref<Object> c = std::move(b);  // converting move
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(c->useCount(), 1);
    Ref<Object>& sameC = c;
    c = std::move(sameC);  // self-move keeps the object
    EXPECT_EQ(c.get(), raw);
    EXPECT_EQ(Census::alive(), 1);
}

TEST_F(ObjectTest, LastOwnerDestroys) {
    // The checks compare with this starting value, so gadgets destroyed by earlier tests do not
    // matter.
    const int before = Census::destroyed;
    Ref<Gadget> a = make<Gadget>();
    Ref<Object> b = a;  // converting copy
    EXPECT_EQ(a->useCount(), 2);
    a = nullptr;
    EXPECT_EQ(Census::destroyed, before);
    const Ref<Object>& sameB = b;
    b = sameB;  // self-assignment keeps it
    EXPECT_EQ(b->useCount(), 1);
    b = make<Gadget>();  // replacing the last owner destroys the old object
    EXPECT_EQ(Census::destroyed, before + 1);
}

TEST_F(ObjectTest, DetachHandsTheCountToTheCaller) {
    Ref<Gadget> a = make<Gadget>();
    Gadget* raw = a.detach();
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(raw->useCount(), 1);
    // After detach no Ref is left to drop the count of 1, so without this call the gadget would
    // leak.
    raw->release();
}

TEST_F(ObjectTest, RefCastChecksTheDynamicType) {
    Ref<Object> o = make<Gadget>();
    Ref<Widget> w = refCast<Widget>(o);
    ASSERT_TRUE(w);
    EXPECT_EQ(w.get(), o.get());
    EXPECT_EQ(o->useCount(), 2);
    // A failed cast and a cast of null both give an empty Ref, and neither may change the count of
    // 2.
    EXPECT_FALSE(refCast<String>(o));
    EXPECT_FALSE(refCast<Gadget>(Ref<Object>()));
    EXPECT_EQ(o->useCount(), 2);
}

TEST_F(ObjectTest, ACopiedObjectStartsWithoutOwners) {
    Ref<Widget> a = make<Widget>();
    // This copy lives on the stack with no Ref to it, so it must not take over its source's count
    // of 1.
    Widget copy(*a);
    EXPECT_EQ(copy.useCount(), 0);
    EXPECT_EQ(a->useCount(), 1);
}

TEST_F(ObjectTest, DefaultTextIsTheTypeNameAndEqualityIsIdentity) {
    Ref<Gadget> a = make<Gadget>();
    Ref<Gadget> b = make<Gadget>();
    EXPECT_EQ(a->toString()->text(), u"Test.Gadget");
    EXPECT_TRUE(a->equals(*a));
    EXPECT_FALSE(a->equals(*b));
    EXPECT_EQ(&a->hostType(), &Gadget::staticType());
}

}  // namespace
}  // namespace zoka
