// Every enumeration of the engine and of its skeletal runtime as scripts see
// it: the full name, and each member's name and value in declaration order.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/host_type.h"
#include "core/utf.h"
#include "engine/animation.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/mesh.h"
#include "engine/screen.h"
#include "engine/skeletal.h"
#include "engine/texture.h"

namespace zoka::engine {
namespace {

// "Name=value" for each member, separated by blanks.
std::string membersOf(const HostType& type) {
    // The members are written in the order the type lists them, so swapping two of them changes
    // the text even when names and values stay the same.
    std::string out;
    for (const EnumMember& m : type.enumMembers()) {
        // The blank goes before each member but the first, which leaves none at the end.
        // TextureWrap, for example, becomes "Repeat=0 Clamp=1".
        if (!out.empty()) out += ' ';
        out += utf16ToUtf8(m.name) + "=" + std::to_string(m.value);
    }
    return out;
}

// One row of the table. `type` is a reference so that the address of the registered type can be
// compared, not just its contents.
struct EnumCase {
    const HostType& type;
    std::string_view fullName;
    std::string_view members;
};

// Compares each enumeration with a literal table. Values cannot be worked out from positions:
// ClipWrap goes from 2 to 8, and MeshTopology has no 1. Renaming, renumbering or reordering a
// member fails here, which protects scripts that rely on the names or numbers.
TEST(EngineEnumerations, KeepTheirNamesAndValues) {
    // The argument of hostEnumType only tells which enumeration is meant. Its value plays no part:
    // Key{} is 0, and Key lists no member with that value.
    const EnumCase cases[] = {
        {hostEnumType(Key{}), "Engine.Key", "Escape=27"},
        {hostEnumType(TouchPhase{}), "Engine.TouchPhase", "Began=0 Moved=1 Stationary=2 Ended=3"},
        {hostEnumType(PointerButton{}), "Engine.PointerButton", "Left=0 Right=1 Middle=2"},
        {hostEnumType(ClipWrap{}), "Engine.ClipWrap", "Default=0 Once=1 Loop=2 ClampForever=8"},
        {hostEnumType(NetworkReachability{}), "Engine.NetworkReachability",
         "NotReachable=0 ViaCarrierData=1 ViaLocalNetwork=2"},
        {hostEnumType(PlatformKind{}), "Engine.PlatformKind",
         "Linux=0 Windows=1 MacOS=2 Android=3 IPhone=4"},
        {hostEnumType(Language{}), "Engine.Language",
         "Unknown=0 English=1 ChineseSimplified=2 ChineseTraditional=3 Japanese=4 Korean=5 "
         "Thai=6 Vietnamese=7 Indonesian=8 French=9 German=10 Spanish=11 Portuguese=12 "
         "Russian=13"},
        {hostEnumType(MeshTopology{}), "Engine.MeshTopology",
         "Triangles=0 Quads=2 Lines=3 LineStrip=4 Points=5"},
        {hostEnumType(PrimitiveShape{}), "Engine.PrimitiveShape",
         "Sphere=0 Capsule=1 Cylinder=2 Cube=3 Plane=4 Quad=5"},
        {hostEnumType(ScreenOrientation{}), "Engine.ScreenOrientation",
         "Portrait=1 PortraitUpsideDown=2 LandscapeLeft=3 LandscapeRight=4 AutoRotation=5"},
        {hostEnumType(MovieControlMode{}), "Engine.MovieControlMode",
         "Full=0 Minimal=1 CancelOnInput=2 Hidden=3"},
        {hostEnumType(MovieScalingMode{}), "Engine.MovieScalingMode",
         "None=0 AspectFit=1 AspectFill=2 Fill=3"},
        {hostEnumType(TextureFormat{}), "Engine.TextureFormat", "RGB24=3 ARGB32=5"},
        {hostEnumType(TextureWrap{}), "Engine.TextureWrap", "Repeat=0 Clamp=1"},
        {hostEnumType(TextureFilter{}), "Engine.TextureFilter", "Point=0 Bilinear=1 Trilinear=2"},
        {hostEnumType(skeletal::AttachmentKind{}), "Engine.Skeletal.AttachmentKind",
         "Image=0 Mesh=1 HitBox=2"},
        {hostEnumType(skeletal::AtlasFormat{}), "Engine.Skeletal.AtlasFormat",
         "Alpha=0 Intensity=1 LuminanceAlpha=2 RGB565=3 RGBA4444=4 RGB888=5 RGBA8888=6"},
        {hostEnumType(skeletal::AtlasFilter{}), "Engine.Skeletal.AtlasFilter",
         "Nearest=0 Linear=1 MipMap=2 MipMapNearestNearest=3 MipMapLinearNearest=4 "
         "MipMapNearestLinear=5 MipMapLinearLinear=6"},
    };
    for (const EnumCase& c : cases) {
        // Adds the name of the enumeration to every failure inside the loop, as the checks
        // themselves do not say which row they belong to.
        SCOPED_TRACE(std::string(c.fullName));
        EXPECT_TRUE(c.type.isEnum());
        EXPECT_EQ(utf16ToUtf8(c.type.fullName()), c.fullName);
        // Looking the type up by its full name must lead to the same object, not to an equal one.
        // This also fails when the type was never registered under that name.
        EXPECT_EQ(HostType::findByName(c.type.fullName()), &c.type);
        // Scripts see every one of these enumerations as a 32-bit integer, whatever its purpose.
        EXPECT_EQ(c.type.scalarKind(), Kind::Int32);
        // One comparison of the whole text, so a missing or an extra member is noticed along with
        // a wrong value.
        EXPECT_EQ(membersOf(c.type), c.members);
    }
}

}  // namespace
}  // namespace zoka::engine
