// Skeletons read from their text source, and the clear refusal of bad text.

#include "engine/skeletal_source.h"

#include <gtest/gtest.h>

#include <string>

#include "core/exception.h"
#include "core/utf.h"

namespace zoka::engine::skeletal {
namespace {

// Builds a SkeletonSource from text and checks what came of it: constructing it parses everything
// at once, and skeletonData() then gives the description from which NewSkeleton makes a posed
// skeleton. Good text is followed through to world positions and attachments. Bad text makes the
// constructor throw a HostError, whose kind and exact message are compared. Entries refer to each
// other by name, so their order in the text matters for bones and slots.
constexpr float kEps = 1e-4f;

TEST(SkeletonSource, BonesSlotsAndImagesBecomeTheSkeletonData) {
    // The text mixes both line endings, a # line, a blank line, indentation and repeated spaces,
    // none of which may change the result. The slot names its attachment before the image line
    // that defines it; that works because the name is looked up only when a skeleton is built.
    const auto source = make<SkeletonSource>(
        u"# a figure\r\n"
        u"bone root x=10 y=5\n"
        u"bone arm parent=root x=2 rotation=90\n"
        u"\n"
        u"   slot hand   bone=arm attachment=fist\n"
        u"slot mark bone=root\n"
        u"image fist slot=hand path=parts/fist width=16 height=8 scaleX=2\n"
        u"image open slot=hand skin=gloves path=parts/open x=-1.5e1\n");
    ASSERT_TRUE(source->skeletonData());
    const Ref<Skeleton> s = source->skeletonData()->NewSkeleton();
    ASSERT_EQ(s->bones().size(), 2u);
    const Ref<Bone> arm = s->FindBone(u"arm");
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->parent(), s->FindBone(u"root"));
    EXPECT_NEAR(arm->worldX, 12, kEps);
    // The arm's offset of 2 is added to the root's (10, 5), giving (12, 5). Its own rotation of 90
    // turns the arm but not its position.
    EXPECT_NEAR(arm->worldY, 5, kEps);
    EXPECT_NEAR(arm->WorldRotation(), 90, 1e-3f);
    // An image line without skin= goes into the default skin, which is where the slot's setup
    // attachment is found.
    const auto* fist = dynamic_cast<const ImageAttachment*>(s->FindSlot(u"hand")->attachment.get());
    ASSERT_NE(fist, nullptr);
    EXPECT_EQ(fist->name(), u"fist");
    EXPECT_EQ(fist->path, u"parts/fist");
    EXPECT_EQ(fist->width, 16);
    EXPECT_EQ(fist->height, 8);
    EXPECT_EQ(fist->scaleX, 2);
    // Only scaleX was given; a scale left out stays 1.
    EXPECT_EQ(fist->scaleY, 1);
    EXPECT_FALSE(s->FindSlot(u"mark")->attachment);
    const Ref<Skin> gloves = source->skeletonData()->FindSkin(u"gloves");
    ASSERT_TRUE(gloves);
    const auto* open =
        dynamic_cast<const ImageAttachment*>(gloves->GetAttachment(u"hand", u"open").get());
    ASSERT_NE(open, nullptr);
    // Exponents are read: -1.5e1 is -15.
    EXPECT_EQ(open->x, -15);
    EXPECT_FALSE(s->skin->GetAttachment(u"hand", u"open"));  // not in the default skin
}

TEST(SkeletonSource, BadTextIsAFormatErrorNamingItsLine) {
    struct Case {
        std::u16string text;
        std::string message;
    };
    const Case cases[] = {
        {u"bone root\nmuscle m", "skeleton source line 2: unknown entry: muscle"},
        {u"bone", "skeleton source line 1: missing name"},
        {u"bone x=1", "skeleton source line 1: missing name"},
        {u"bone root colour=red", "skeleton source line 1: unknown key: colour"},
        {u"bone root x=1 x=2", "skeleton source line 1: key given twice: x"},
        {u"bone root x", "skeleton source line 1: expected key=value: x"},
        {u"bone root =1", "skeleton source line 1: expected key=value: =1"},
        {u"bone root x=1,5", "skeleton source line 1: not a number: x=1,5"},
        {u"bone root x=nan", "skeleton source line 1: not a number: x=nan"},
        {u"bone root rotation=inf", "skeleton source line 1: not a number: rotation=inf"},
        {u"bone root x=", "skeleton source line 1: not a number: x="},
        {u"bone arm parent=root", "skeleton source line 1: no bone of that name"},
        {u"bone root\n\nbone root", "skeleton source line 3: a bone of that name exists"},
        {u"slot s", "skeleton source line 1: missing bone="},
        {u"slot s bone=none", "skeleton source line 1: no bone of that name"},
        {u"bone b\nslot s bone=b\nslot s bone=b",
         "skeleton source line 3: a slot of that name exists"},
        {u"image i path=p", "skeleton source line 1: missing slot="},
        {u"image i slot=none", "skeleton source line 1: no slot of that name: none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf16ToUtf8(c.text));
        try {
            make<SkeletonSource>(c.text);
            // Reached only if the constructor did not throw. The failure is recorded and the loop
            // goes on, so one run reports all the texts that are wrongly accepted.
            ADD_FAILURE() << "no error";
        } catch (const HostError& e) {
            EXPECT_TRUE(e.is(ErrorKind::Format));
            // Both sides are compared as UTF-8, so that a mismatch prints as readable text.
            EXPECT_EQ(utf16ToUtf8(e.message()), c.message);
        }
    }
}

TEST(SkeletonSource, AnEmptyTextIsAnEmptySkeleton) {
    const auto source = make<SkeletonSource>(u"# nothing yet\n\n");
    EXPECT_TRUE(source->skeletonData()->NewSkeleton()->bones().empty());
    // The source keeps its text unchanged, including the comment and blank line that parsing
    // skips.
    EXPECT_EQ(source->text(), u"# nothing yet\n\n");
}

}  // namespace
}  // namespace zoka::engine::skeletal
