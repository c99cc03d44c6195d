/*
 * Loads objects by path or bundle entry, trying the rows of the asset kind table in order until
 * one that fits the asked type yields an object. Rows marked as kept store their result in a map,
 * which a sweep later empties of objects nobody else holds. Asynchronous calls only queue a
 * closure; the End phase runs the queue through the same synchronous functions and then completes
 * each operation. The script functions at the bottom forward to the content of the running engine.
 */
#include "engine/content.h"

#include "core/binder.h"
#include "core/reflection.h"
#include "core/utf.h"
#include "engine/asset_kinds.h"
#include "engine/engine.h"
#include "engine/failure.h"
#include "engine/log.h"
#include "engine/messages.h"

namespace zoka::engine {
namespace {

constexpr std::string_view kRequestWork = "content request";

// The kind may be the asked type or derived from it. Asking for a base class can match several
// rows, and then the row order decides.
bool fits(const AssetKind& kind, const HostType& asked) {
    return reflect::isAssignableFrom(asked, kind.type());
}

}  // namespace

Content::Content(Engine& engine) : engine_(engine) {
    // The callback holds a bare pointer to this object, which must therefore live as long as the
    // engine can still run its End phase.
    engine_.addPhaseWork(FramePhase::End, [this] { serveRequests(); });
}

void Content::addClip(std::string path, double lengthSeconds) {
    const auto kinds = assetKinds();
    // Kept objects are keyed by row as well as path, so the path is dropped under every row. This
    // has to come before the path is moved from below.
    for (std::size_t row = 0; row < kinds.size(); ++row) builtIn_.erase({row, path});
    clips_[std::move(path)] = lengthSeconds;
}

std::optional<double> Content::clipLength(std::string_view path) const {
    const auto it = clips_.find(path);
    if (it == clips_.end()) return std::nullopt;
    return it->second;
}

void Content::addTexture(std::string path, Ref<Texture2> texture) {
    textures_[std::move(path)] = std::move(texture);
}

Ref<Texture2> Content::texture(std::string_view path) const {
    const auto it = textures_.find(path);
    return it == textures_.end() ? Ref<Texture2>() : it->second;
}

Ref<Object> Content::load(std::string_view path, const HostType& type) {
    const auto kinds = assetKinds();
    for (std::size_t row = 0; row < kinds.size(); ++row) {
        const AssetKind& kind = kinds[row];
        if (!fits(kind, type)) continue;
        std::pair<std::size_t, std::string> key{row, std::string(path)};
        if (kind.kept) {
            if (auto it = builtIn_.find(key); it != builtIn_.end()) return it->second;
        }
        Ref<Object> made = kind.builtIn(*this, path);
        // A fitting row without content for the path passes the search on to the next row. Misses
        // are not stored, so something registered later under this path can still be found.
        if (!made) continue;
        if (kind.kept) builtIn_.emplace(std::move(key), made);
        return made;
    }
    return {};
}

Ref<Object> Content::loadFromBundle(Bundle& bundle, std::string_view name, const HostType& type) {
    const Ref<TextAsset> entry = bundle.load(name);
    if (!entry) return {};
    const auto kinds = assetKinds();
    for (std::size_t row = 0; row < kinds.size(); ++row) {
        const AssetKind& kind = kinds[row];
        if (!fits(kind, type)) continue;
        // Keyed by the entry's address, not its name, so entries of the same name in two bundles
        // stay apart.
        const std::pair<std::size_t, const TextAsset*> key{row, entry.get()};
        if (kind.kept) {
            if (auto it = fromEntries_.find(key); it != fromEntries_.end()) return it->second;
        }
        Ref<Object> made = kind.fromEntry(*this, entry);
        if (!made) continue;
        if (kind.kept) fromEntries_.emplace(key, made);
        return made;
    }
    return {};
}

// The queue and the closure both hold the operation, so it survives until served even if the
// caller drops its reference.
template <class Op>
Ref<Op> Content::request(std::function<void(Op&)> work) {
    Ref<Op> op = make<Op>();
    requests_.push_back({op, [op, work = std::move(work)] { work(*op); }});
    return op;
}

Ref<LoadRequest> Content::loadAsync(std::string_view path, const HostType& type) {
    // The path is copied because the caller's view may be gone by the End phase. The type is
    // captured by reference and must outlive the request.
    return request<LoadRequest>(
        [this, path = std::string(path), &type](LoadRequest& op) { op.finish(load(path, type)); });
}

Ref<LoadRequest> Content::loadFromBundleAsync(Ref<Bundle> bundle, std::string_view name,
                                              const HostType& type) {
    return request<LoadRequest>(
        [this, bundle = std::move(bundle), name = std::string(name), &type](LoadRequest& op) {
            // A null bundle is not an error here: the request finishes without an object.
            op.finish(bundle ? loadFromBundle(*bundle, name, type) : Ref<Object>());
        });
}

Ref<BundleRequest> Content::openBundleAsync(std::filesystem::path file) {
    return request<BundleRequest>([file = std::move(file)](BundleRequest& op) {
        try {
            // Only BundleError is turned into a warning here; other exceptions travel on to the
            // runGuarded call in serveRequests.
            op.finish(Bundle::openFile(file));
        } catch (const BundleError& e) {
            std::string line(msg::kBundleNotOpened);
            line += file.string();
            line += ": ";
            line += e.what();
            writeLog(LogSeverity::Warning, line);
            op.finish({});
        }
    });
}

Ref<AsyncOperation> Content::unloadUnusedAssets() {
    return request<AsyncOperation>([this](AsyncOperation&) { releaseUnused(); });
}

std::size_t Content::collectGarbage() {
    return releaseUnused();
}

std::size_t Content::releaseUnused() {
    // Held by the map alone. A kept object from a bundle whose bundle was
    // unloaded with its objects reads as destroyed, and goes too.
    const auto unused = [](const auto& item) { return item.second->useCount() == 1; };
    // The sweep reports a difference in size: with 5 kept before and 3 after, it returns 2.
    const std::size_t before = keptCount();
    std::erase_if(builtIn_, unused);
    std::erase_if(fromEntries_, [&](const auto& item) {
        // Reads the raw entry pointer in the key, which relies on the kept object still holding
        // that entry.
        return unused(item) || item.first.second->isDestroyed();
    });
    return before - keptCount();
}

void Content::serveRequests() {
    std::vector<Request> queued;
    // Swapping first lets the work queue new requests without touching the vector being walked;
    // they land in the emptied member and wait.
    queued.swap(requests_);
    for (Request& r : queued) {
        // A request that failed is done all the same, without a result.
        runGuarded(msg::kPhaseWorkFailed, kRequestWork, nullptr, r.work);
        // Completed after the work has run, so a load has already handed over its result through
        // finish.
        r.operation->complete();
    }
}

// ---- Script-facing statics ---------------------------------------------------------

namespace {

// Looked up at each call and not at binding time, so scripts reach whichever engine is running
// then.
Content& runningContent() {
    return Engine::running().content();
}

const HostType& typeArgument(const MethodInfo& m) {
    return *m.genericArguments.at(0);
}

void bindContent(TypeBuilder<Object>& b) {
    b.staticGenericMethod(u"load", 1,
                          [](const MethodInfo& m, std::u16string path) {
                              return Var(runningContent().load(utf16ToUtf8(path), typeArgument(m)));
                          })
        .arg(u"path")
        .staticGenericMethod(u"loadAsync", 1,
                             [](const MethodInfo& m, std::u16string path) {
                                 return runningContent().loadAsync(utf16ToUtf8(path),
                                                                   typeArgument(m));
                             })
        .arg(u"path")
        .staticMethod(u"unloadUnusedAssets", [] { return runningContent().unloadUnusedAssets(); })
        .staticMethod(u"collectGarbage", [] { runningContent().collectGarbage(); });
}

}  // namespace

const HostType& resourcesType() {
    static const HostType type =
        describe<Object>(u"Engine", u"BuiltInResources", &bindContent, TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(resourcesType())

}  // namespace zoka::engine
