#include "engine/engine_object.h"

#include <cstdint>
#include <optional>
#include <string>

#include "core/binder.h"
#include "core/exception.h"
#include "core/reflection.h"
#include "core/utf.h"
#include "engine/animation.h"
#include "engine/attachment.h"
#include "engine/bundle.h"
#include "engine/engine.h"
#include "engine/mesh.h"
#include "engine/messages.h"
#include "engine/node.h"
#include "engine/render.h"
#include "engine/sound_clip.h"
#include "engine/texture.h"
#include "engine/world.h"

namespace zoka::engine {
namespace {

// Members take the object as a Var: the engine's objects share no C++ base
// but Object, which has no descriptor of its own.
Object& objectOf(const Var& v) {
    Object* o = v.object();
    if (!o) throwError(ErrorKind::NullReference);
    if (!reflect::isInstanceOf(engineObjectType(), v)) throwCannotConvert(v, engineObjectType());
    return *o;
}

// The node an object stands for: itself, or an attachment's node (none once
// the attachment is removed).
Node* nodeOf(Object& o) {
    if (auto* n = dynamic_cast<Node*>(&o)) return n->alive() ? n : nullptr;
    if (auto* a = dynamic_cast<Attachment*>(&o)) return a->node();
    return nullptr;
}

bool isSceneObject(const Object& o) {
    return dynamic_cast<const Node*>(&o) || dynamic_cast<const Attachment*>(&o);
}

template <class A>
bool nameOfAsset(const Object& o, std::optional<std::u16string>& out) {
    if (const auto* a = dynamic_cast<const A*>(&o)) out = utf8ToUtf16(a->name());
    return out.has_value();
}

std::optional<std::u16string> assetName(const Object& o) {
    std::optional<std::u16string> name;
    if (const auto* m = dynamic_cast<const Mesh*>(&o)) return m->name;
    nameOfAsset<TextAsset>(o, name) || nameOfAsset<SoundClip>(o, name) ||
        nameOfAsset<TextureBase>(o, name) || nameOfAsset<Shader>(o, name) ||
        nameOfAsset<Material>(o, name) || nameOfAsset<AnimClip>(o, name);
    return name;
}

bool isAlive(Var v) {
    Object* o = v.object();
    if (!o) return false;
    if (isSceneObject(*o)) return nodeOf(*o) != nullptr;
    if (const auto* t = dynamic_cast<const TextureBase*>(o)) return t->alive();
    return true;
}

// The live node of a scene object; a destroyed one fails as a null reference,
// as its own members do.
Node& liveNode(Object& o) {
    Node* n = nodeOf(o);
    if (!n) throwError(ErrorKind::NullReference, utf8ToUtf16(msg::kNodeDestroyed));
    return *n;
}

std::u16string nameOf(Object& o) {
    if (isSceneObject(o)) return utf8ToUtf16(liveNode(o).name());
    if (auto name = assetName(o)) return *name;
    return {};
}

Ref<String> textOf(Object& o) {
    if (!isAlive(Var(Ref<Object>(&o)))) return String::make(u"null");
    return String::make(nameOf(o) + u" (" + o.hostType().name() + u")");
}

std::int32_t instanceId(const Object& o) {
    const auto bits = reinterpret_cast<std::uintptr_t>(&o);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
}

void destroy(Object& o, float delay) {
    if (auto* n = dynamic_cast<Node*>(&o)) {
        if (n->alive()) n->world()->destroy(*n, delay);
    } else if (auto* a = dynamic_cast<Attachment*>(&o)) {
        if (Node* owner = a->node()) owner->world()->destroy(*a, delay);
    } else if (auto* t = dynamic_cast<TextureBase*>(&o); t && delay <= 0) {
        t->destroy();
    } else {
        throwArgumentError(ErrorKind::Argument, utf8ToUtf16(msg::kAssetNotDestroyed), u"obj");
    }
}

Var instantiate(Object& o) {
    if (!isSceneObject(o))
        throwArgumentError(ErrorKind::Argument, utf8ToUtf16(msg::kAssetNotCopied), u"original");
    Node& original = liveNode(o);
    Node& copy = original.world()->instantiate(original);
    auto* a = dynamic_cast<Attachment*>(&o);
    if (!a) return Var(Ref<Object>(&copy));
    // The copy carries the original's attachments in the same order.
    const auto& from = original.allAttachments();
    for (std::size_t i = 0; i < from.size(); ++i)
        if (from[i].get() == a) return Var(copy.allAttachments().at(i));
    return {};
}

void keepAcrossScenes(Object& o) {
    if (isSceneObject(o)) {
        Node& n = liveNode(o);
        n.world()->keepAcrossScenes(n);
    }
}

}  // namespace

const HostType& engineObjectType() {
    static const HostType type = describe<Object>(
        u"Engine", u"EngineObject",
        [](TypeBuilder<Object>& b) {
            b.guard(&requireMainThread)
                .property(u"name", [](Var o) { return nameOf(objectOf(o)); })
                .method(u"GetInstanceID", [](Var o) { return instanceId(objectOf(o)); })
                .method(u"ToString", [](Var o) { return textOf(objectOf(o)); })
                .staticMethod(u"Destroy", [](Var o, float delay) { destroy(objectOf(o), delay); })
                .arg(u"obj")
                .arg(u"t", Var(0.0f))
                .params({&b.type()})
                .staticMethod(u"Instantiate", [](Var o) { return instantiate(objectOf(o)); })
                .arg(u"original")
                .params({&b.type()})
                .returns(b.type())
                .staticMethod(u"DontDestroyOnLoad", [](Var o) { keepAcrossScenes(objectOf(o)); })
                .arg(u"target")
                .params({&b.type()})
                .staticMethod(u"isAlive", &isAlive)
                .arg(u"value")
                .params({&b.type()});
        },
        TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(engineObjectType())

}  // namespace zoka::engine
