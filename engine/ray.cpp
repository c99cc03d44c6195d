/*
 * Binds Ray3 and Ray2 as script value types through one shared template, and formats both as text.
 */
#include "engine/ray.h"

#include "core/binder.h"
#include "core/string.h"

namespace zoka::engine {
namespace {

// Both rays bind alike over their vector type V.
template <class R, class V>
void bindRay(TypeBuilder<R>& b) {
    // The type of b depends on R, so the template keyword is needed for ctor's type arguments to
    // parse.
    b.template ctor<>().template ctor<const V&, const V&>().args(u"origin", u"direction");
    // The getters build a new vector from the ray's own. The direction setter goes through
    // setDirection, so a script's (0, 0, 5) is stored as (0, 0, 1).
    b.property(
         u"origin", [](const R& r) { return make<V>(r.origin()); },
         [](R& r, const V& v) { r.setOrigin(v); })
        .property(
            u"direction", [](const R& r) { return make<V>(r.direction()); },
            [](R& r, const V& v) { r.setDirection(v); })
        .method(u"GetPoint", [](const R& r, float d) { return make<V>(r.getPoint(d)); })
        .arg(u"distance")
        .method(u"ToString", [](const R& r) { return r.toString(); });
}

template <class R>
Ref<String> rayText(const R& r) {
    // Each view is copied while the temporary string it points into is still held.
    return String::make(u"Origin: " + std::u16string(r.origin().toString()->view()) + u", Dir: " +
                        std::u16string(r.direction().toString()->view()));
}

}  // namespace

Ref<String> Ray3::toString() const {
    return rayText(*this);
}

Ref<String> Ray2::toString() const {
    return rayText(*this);
}

const HostType& Ray3::staticType() {
    static const HostType type =
        describe<Ray3>(u"Engine", u"Ray3", &bindRay<Ray3, Vector3>, TypeFlags::ValueType);
    return type;
}

const HostType& Ray2::staticType() {
    static const HostType type =
        describe<Ray2>(u"Engine", u"Ray2", &bindRay<Ray2, Vector2>, TypeFlags::ValueType);
    return type;
}

ZOKA_DESCRIBE_AT_START(Ray3::staticType())
ZOKA_DESCRIBE_AT_START(Ray2::staticType())

}  // namespace zoka::engine
