/*
 * Shows nodes on off-screen stages and keeps account of which stages are in use. NewInstance
 * reserves an index, makeStage copies the template, mount moves the node under it, and SetData
 * records the owner and marks the index as held. From then on the stage checks its owner late in
 * each frame and gives the index back through giveBack once the owner is gone. The taken indices,
 * the particle flag and the reset count are static and have no lock; the script binding is guarded
 * to the main thread. registerTemplates supplies the templates under the paths that makeStage
 * loads.
 */
#include "assets/render_stages.h"

#include <string>

#include "assets/names.h"
#include "assets/presentation_messages.h"
#include "core/binder.h"
#include "core/exception.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/render_stage.h"
#include "engine/world.h"
#include "shell/main.h"

namespace zoka {

using engine::Float3;
using engine::Node;

namespace {

constexpr float kStageScale = 1.0f / 320.0f;

// A copy of the stage template at `path` at the origin, with its behaviour
// and its "go" child, or none after the warning of the step that failed.
RenderTextureRoot* makeStage(const std::string& path) {
    engine::Engine& engine = engine::Engine::running();
    const Ref<Node> templ = engine.content().load<Node>(path);
    if (!templ) {
        assets::logWarning(assets::msg::kStageLoadFailed);
        return nullptr;
    }
    Node& copy = engine.world().instantiate(*templ, Float3{}, nullptr);
    RenderTextureRoot* stage = copy.attachment<RenderTextureRoot>();
    if (!stage || !engine.world().get(stage->go)) {
        // A copy the stage cannot use is as good as none.
        engine.world().destroy(copy);
        assets::logWarning(assets::msg::kStageInstantiateFailed);
        return nullptr;
    }
    return stage;
}

// Places the stage and puts `g` under its "go" child.
void mount(RenderTextureRoot& stage, Node& g, const Float3& position) {
    Node& root = *stage.node();
    root.setLocalPosition(position);
    root.setLocalScale({kStageScale, kStageScale, kStageScale});
    Node* go = root.world()->get(stage.go);
    // The move comes before the two resets, so the node's former offset and scale do not carry
    // over to the stage.
    g.setParent(go);
    g.setLocalPosition({});
    g.setLocalScale({1.0f, 1.0f, 1.0f});
}

// A node that is already destroyed is refused like a null one.
void requireNode(const Node* n, std::u16string_view name) {
    if (!n || !n->alive()) throwArgumentError(ErrorKind::ArgumentNull, u"", name);
}

}  // namespace

// A cloned field starts with the source's reference; without this the copy's `go` would still name
// the child of the template.
void RenderTextureRoot::remapRefs(const engine::CloneMap& map) {
    go = map.node(go);
}

std::int32_t RenderTextureRoot::GetFreeIndex() {
    for (std::int32_t i = 1; i <= maxCount; ++i) {
        // `emplace` succeeds only for an index that is absent, so the test and the taking are one
        // step. With 1 and 3 taken, this returns 2.
        if (alls.emplace(i, i).second) return i;
    }
    return 0;
}

std::int32_t RenderTextureRoot::NewInstance(Node* p, Node* g) {
    // Checked before an index is reserved, so the exception cannot leave one taken.
    requireNode(g, u"g");
    const std::int32_t index = GetFreeIndex();
    if (index == 0) {
        assets::logError(assets::msg::kStagesFull);
        return 0;
    }
    RenderTextureRoot* stage = makeStage(std::string(kTemplatePath) + std::to_string(index));
    if (!stage) {
        // No stage exists that could give the index back later, so it is released here.
        alls.erase(index);
        return 0;
    }
    // Stages stand 10 units apart: index 1 at x = 60, index 24 at x = 290. The particle stage is
    // at x = -10.
    mount(*stage, *g, {10.0f * static_cast<float>(index) + 50.0f, 10.0f, 0.0f});
    stage->SetData(p, index);
    return index;
}

std::int32_t RenderTextureRoot::NewInstanceParticle(Node* p, Node* g) {
    requireNode(g, u"g");
    if (showingParticle) {
        assets::logWarning(assets::msg::kOneParticleStage);
        return 0;
    }
    RenderTextureRoot* stage = makeStage(std::string(kTemplatePath));
    if (!stage) return 0;
    // Set only once the stage exists, so a failed attempt leaves the particle stage free.
    showingParticle = true;
    mount(*stage, *g, {-10.0f, 10.0f, 0.0f});
    stage->SetData(p, kParticleIndex);
    // 1 only signals success; the stage itself carries index 255.
    return 1;
}

void RenderTextureRoot::Reset() {
    alls.clear();
    showingParticle = false;
    // Existing stages are not destroyed, they only lose their claim. A stage that took index 1 at
    // count 0 finds count 1 when it ends, and leaves index 1 to the newer stage that may hold it.
    ++resets_;
}

void RenderTextureRoot::SetData(Node* p, std::int32_t index) {
    mParent = p ? p->ref() : engine::NodeRef{};
    mIndex = index;
    // An index of 0 or below holds nothing, which also turns off the owner check in onLateFrame.
    holds_ = index > 0;
    epoch_ = resets_;
}

// Runs twice when the owner goes away, from onLateFrame and again from onDestroy. Clearing
// `holds_` first makes the second call do nothing, so it cannot free an index that a new stage
// took in between.
void RenderTextureRoot::giveBack() {
    if (!holds_) return;
    holds_ = false;
    if (epoch_ != resets_) return;
    if (mIndex == kParticleIndex)
        showingParticle = false;
    else
        alls.erase(mIndex);
}

void RenderTextureRoot::onLateFrame() {
    // Once the index is given back `holds_` is false, so the destruction is queued only once.
    if (!holds_ || !node() || node()->world()->alive(mParent)) return;
    giveBack();
    Main::DestoryDelay(node(), 0.0f);
}

void RenderTextureRoot::onDestroy() {
    giveBack();
}

void RenderTextureRoot::registerTemplates(engine::Templates& templates, std::int32_t side) {
    // `side` is captured by value, so the builder stays valid after this function has returned.
    auto build = [side](Node& root) {
        Node& go = engine::buildRenderStage(root, side, side);
        root.add<RenderTextureRoot>().go = go.ref();
    };
    templates.add(std::string(kTemplatePath), build);
    for (std::int32_t i = 1; i <= maxCount; ++i)
        templates.add(std::string(kTemplatePath) + std::to_string(i), build);
}

const HostType& RenderTextureRoot::staticType() {
    static const HostType type = describe<RenderTextureRoot>(
        u"", u"RenderTextureRoot", [](TypeBuilder<RenderTextureRoot>& b) {
            b.guard(&engine::requireMainThread)
                .base<engine::Behaviour>()
                .property(
                    u"go",
                    [](const RenderTextureRoot& r) {
                        // A behaviour without a node has no world to resolve the reference in, so
                        // scripts get an empty one.
                        return Ref<Node>(r.node() ? r.node()->world()->get(r.go) : nullptr);
                    },
                    [](RenderTextureRoot& r, Node* n) { r.go = n ? n->ref() : engine::NodeRef{}; })
                .property(
                    u"mParent",
                    [](const RenderTextureRoot& r) {
                        return Ref<Node>(r.node() ? r.node()->world()->get(r.mParent) : nullptr);
                    })
                .field(u"mIndex", &RenderTextureRoot::mIndex)
                .readOnly()
                .staticProperty(u"maxCount", [] { return maxCount; })
                .staticField(u"showingParticle", &RenderTextureRoot::showingParticle)
                .staticMethod(u"GetFreeIndex", &RenderTextureRoot::GetFreeIndex)
                .staticMethod(u"NewInstance", &RenderTextureRoot::NewInstance)
                .args(u"p", u"g")
                .staticMethod(u"NewInstanceParticle", &RenderTextureRoot::NewInstanceParticle)
                .args(u"p", u"g")
                .staticMethod(u"Reset", &RenderTextureRoot::Reset)
                .method(u"SetData", &RenderTextureRoot::SetData)
                .args(u"p", u"index");
        });
    return type;
}

}  // namespace zoka

ZOKA_DESCRIBE_AT_START(zoka::RenderTextureRoot::staticType())
