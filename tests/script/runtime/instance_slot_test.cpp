// Member reads and writes by name inside a class's code, through a site that
// remembers the member's slot: each case runs on one site that has run
// before and on a new site, which looks the member up by name, and both must
// find the same record, write the same value and fail with the same text.

#include "tests/script/runtime/call_trees.h"

namespace zoka::test {
namespace {

class InstanceSlotTest : public CallTest {
protected:
    InstanceSlotTest() {
        c.member(u"a", intType(), lit(1)).member(u"b", intType(), lit(2));
        c.member(u"s", intType(), lit(9), true);
        content->CallType = Ref<SType>(&c.stype());
    }
    // The record the warm site reads for `name` in `self`, checked against
    // what a new site reads there.
    Value* read(const Ref<SInstance>& self) {
        content->CallThis = self;
        Value* warm = run(readB).get();
        EXPECT_EQ(warm, run(get(u"b")).get());
        return warm;
    }
    // Writes `v` through the warm site, and checks it landed where a new
    // site reads.
    void write(const Ref<SInstance>& self, std::int32_t v) {
        content->CallThis = self;
        run(writeB(v));
        EXPECT_EQ(run(get(u"b"))->value.asInt32(), v);
    }
    ExprRef writeB(std::int32_t v) {
        auto* s = static_cast<ZLS_Expression_SetValue*>(setB.get());
        s->children()[0] = lit(v);
        return setB;
    }
    ScriptClass c{*env, u"C"};
    ExprRef readB = get(u"b");
    ExprRef setB = set(u"b", lit(0));
};

TEST_F(InstanceSlotTest, EveryInstanceOfTheClassGetsItsOwnRecord) {
    Ref<SInstance> one = c.instance(*content);
    Ref<SInstance> two = c.instance(*content);
    EXPECT_EQ(read(one), &c.memberOf(one, u"b"));
    EXPECT_EQ(read(two), &c.memberOf(two, u"b"));
    write(one, 7);
    write(two, 8);
    EXPECT_EQ(c.memberOf(one, u"b").value.asInt32(), 7);
    EXPECT_EQ(c.memberOf(two, u"b").value.asInt32(), 8);
    EXPECT_EQ(c.memberOf(one, u"a").value.asInt32(), 1);
}

// A table that added a name of its own has an index of its own; members
// added to the class move the slots of new instances, not of old ones.
TEST_F(InstanceSlotTest, TablesWithOtherSlotsAreLookedUpByName) {
    Ref<SInstance> old = c.instance(*content);
    Ref<SInstance> own = c.instance(*content);
    own->member.set(u"extra", Value::make(intType(), Var(std::int32_t{3})));
    EXPECT_EQ(read(old), &c.memberOf(old, u"b"));
    EXPECT_EQ(read(own), &c.memberOf(own, u"b"));

    OrderedMap<SType::Member> members;
    members.set(u"z", *c.stype().members.find(u"a"));
    members.set(u"y", *c.stype().members.find(u"a"));
    members.set(u"b", *c.stype().members.find(u"b"));
    c.stype().members = members;
    Ref<SInstance> moved = c.instance(*content);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(read(moved), &c.memberOf(moved, u"b"));
        EXPECT_EQ(read(old), &c.memberOf(old, u"b"));
        EXPECT_EQ(read(own), &c.memberOf(own, u"b"));
    }
    write(old, 4);
    write(moved, 5);
    EXPECT_EQ(c.memberOf(old, u"a").value.asInt32(), 1);
    EXPECT_EQ(c.memberOf(moved, u"z").value.asInt32(), 1);
}

// A member made static, or another class calling, is found by name again;
// a site without a calling instance fails as a new one does.
TEST_F(InstanceSlotTest, ChangedDeclarationsAndOtherClassesAreLookedUpByName) {
    Ref<SInstance> one = c.instance(*content);
    EXPECT_EQ(read(one), &c.memberOf(one, u"b"));
    c.stype().members.find(u"b")->bStatic = true;
    c.stype().staticMemberInstance->set(u"b", Value::make(intType(), Var(std::int32_t{6})));
    EXPECT_EQ(read(one)->value.asInt32(), 6);
    c.stype().members.find(u"b")->bStatic = false;

    ScriptClass d(*env, u"D");
    d.member(u"b", intType(), lit(40)).member(u"a", intType(), lit(30));
    Ref<SInstance> other = d.instance(*content);
    content->CallType = Ref<SType>(&d.stype());
    EXPECT_EQ(read(other), &d.memberOf(other, u"b"));
    content->CallType = Ref<SType>(&c.stype());
    EXPECT_EQ(read(one), &c.memberOf(one, u"b"));

    content->CallThis = nullptr;
    const std::string fresh =
        errorOf([&] { get(u"b")->ComputeValue(*content); }, ErrorKind::NullReference);
    content->Restore({0, 0}, nullptr);
    EXPECT_EQ(errorOf([&] { readB->ComputeValue(*content); }, ErrorKind::NullReference), fresh);
    EXPECT_FALSE(fresh.empty());
}

// A variable of the member's name, defined once the site learnt the slot,
// hides the member from the warm site as from a new one, for reads and
// writes, until its block closes.
TEST_F(InstanceSlotTest, VariablesHideTheMemberTheSiteKept) {
    Ref<SInstance> one = c.instance(*content);
    Value* member = read(one);
    write(one, 7);
    content->DepthAdd();
    content->DefineAndSet(Ident::of(u"b"), intType(), Var(std::int32_t{50}));
    Value* variable = content->FindVariable(Ident::of(u"b"));
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(read(one), variable);
    write(one, 51);
    EXPECT_EQ(variable->value.asInt32(), 51);
    EXPECT_EQ(member->value.asInt32(), 7);
    content->DepthRemove();
    EXPECT_EQ(read(one), member);
    write(one, 8);
    EXPECT_EQ(member->value.asInt32(), 8);
}

// A table keeps its first records inline and moves them all to a list when
// names of its own outgrow that; records stay where the sites find them.
TEST_F(InstanceSlotTest, RecordsOutgrowingTheInlinePartKeepTheirPlaces) {
    c.member(u"c", intType(), lit(3)).member(u"d", intType(), lit(4));
    Ref<SInstance> one = c.instance(*content);
    Value* b = read(one);
    for (std::int32_t v = 5; v <= 9; ++v)
        one->member.set(u"e" + std::u16string(1, u'0' + v), Value::make(intType(), Var(v)));
    EXPECT_EQ(read(one), b);
    write(one, 20);
    std::vector<std::int32_t> values;
    for (std::size_t i = 0; i < one->member.size(); ++i)
        values.push_back(one->member.peek(i).value.asInt32());
    EXPECT_EQ(values, (std::vector<std::int32_t>{1, 20, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(one->member.find(u"e7")->get()->value.asInt32(), 7);
    const MemberTable moved = std::exchange(one->member, MemberTable());
    EXPECT_EQ(moved.size(), 9u);
    EXPECT_EQ(one->member.size(), 0u);
    EXPECT_EQ(moved.peek(u"b"), b);
}

}  // namespace
}  // namespace zoka::test
