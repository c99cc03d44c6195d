#pragma once
// Off-screen render stages: a character or effect that the interface shows
// through a render texture is moved under the "go" child of a stage made
// from a built-in template, apart from the visible scene. There are 24
// numbered stages and one particle stage at a time.
//
// Indices: `GetFreeIndex` takes the lowest free one at once. A stage gives
// its index back when its owner is gone (late in the frame, queuing its own
// destruction), when it is destroyed by any other way (with its scene), and
// when making it failed. `Reset` forgets every index; a stage that held an
// index from before the reset gives nothing back, so an index handed to a
// newer stage stays taken.

#include <cstdint>
#include <map>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/node.h"

namespace zoka::engine {
class Templates;
}

namespace zoka {

class RenderTextureRoot : public engine::Behaviour {
    ZOKA_HOST_CLASS(RenderTextureRoot)

public:
    static constexpr std::string_view kTemplatePath = "Static/RenderTextureRoot/RenderTextureRoot";
    static constexpr std::int32_t maxCount = 24;
    static constexpr std::int32_t kParticleIndex = 255;

    // The child under which the shown object is placed.
    engine::NodeRef go;
    // The owner; the stage lives while it exists.
    engine::NodeRef mParent;
    // 1..24, 255 for the particle stage, 0 when unset.
    std::int32_t mIndex = 0;

    // Taken indices (index to index), and whether the particle stage is used.
    static inline std::map<std::int32_t, std::int32_t> alls;
    static inline bool showingParticle = false;

    Ref<engine::Attachment> clone() const override { return make<RenderTextureRoot>(*this); }
    void remapRefs(const engine::CloneMap& map) override;

    // The lowest index of 1..24 not taken, taken at once; 0 when all are.
    static std::int32_t GetFreeIndex();
    // Puts `g` on a new numbered stage owned by `p`: the stage index, or 0.
    static std::int32_t NewInstance(engine::Node* p, engine::Node* g);
    // Puts `g` on the particle stage owned by `p`: 1, or 0.
    static std::int32_t NewInstanceParticle(engine::Node* p, engine::Node* g);
    static void Reset();
    // The stage holds `index` for `p` from now on.
    void SetData(engine::Node* p, std::int32_t index);

    // Registers the 24 numbered stage templates and the particle one, each a
    // camera rendering into a side x side target and the "go" child.
    static void registerTemplates(engine::Templates& templates, std::int32_t side = 512);

protected:
    void onLateFrame() override;
    void onDestroy() override;

private:
    // Gives the index back when this stage still owns it.
    void giveBack();

    // The reset count when the index was set; the index counts as owned
    // only while no reset came since.
    std::uint64_t epoch_ = 0;
    bool holds_ = false;
    static inline std::uint64_t resets_ = 0;
};

}  // namespace zoka
