// The render, animation and physics data scripts reach work on the engine's
// main thread only: from another thread each member use is a script error.

#include <gtest/gtest.h>

#include <thread>

#include "core/exception.h"
#include "core/reflection.h"
#include "core/utf.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/messages.h"
#include "engine/render.h"

namespace zoka::engine {
namespace {

std::string errorOnThread(const MethodInfo& m, const Var& self, std::span<const Var> args) {
    std::string error;
    std::thread worker([&] {
        try {
            reflect::invoke(m, self, args);
        } catch (const HostError& e) {
            error = utf16ToUtf8(e.message());
        }
    });
    worker.join();
    return error;
}

TEST(RenderMainThread, TexturesMaterialsAndComponentsRefuseOtherThreads) {
    Engine engine;
    Node& n = engine.world().create("Actor");
    const Var texture{make<Texture2>(2, 2)};
    const Var material{make<Material>(Shader::define("Test/Threads"))};
    const Var player{Ref<ClipPlayer>(&n.add<ClipPlayer>())};
    const Var point[] = {Var(std::int32_t{0}), Var(std::int32_t{0})};
    const std::string expected(msg::kOffMainThread);
    EXPECT_EQ(
        errorOnThread(*reflect::findMethod(Texture2::staticType(), u"GetPixel"), texture, point),
        expected);
    EXPECT_EQ(
        errorOnThread(*reflect::findMethod(Material::staticType(), u"get_shader"), material, {}),
        expected);
    EXPECT_EQ(
        errorOnThread(*reflect::findMethod(ClipPlayer::staticType(), u"get_isPlaying"), player, {}),
        expected);
    EXPECT_NO_THROW(
        reflect::invoke(*reflect::findMethod(Texture2::staticType(), u"GetPixel"), texture, point));
}

}  // namespace
}  // namespace zoka::engine
