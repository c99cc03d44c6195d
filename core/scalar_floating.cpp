/*
 * Instantiates the floating-point binder for float and double, and defines the decimal binder,
 * which adds five constants to the shared number members.
 */
#include "core/detail/scalar_member_blocks.h"

namespace zoka::scalars {

template void bindFloating<float>(TypeBuilder<Object>&);
template void bindFloating<double>(TypeBuilder<Object>&);

void bindDecimal(TypeBuilder<Object>& b) {
    bindNumber<Decimal>(b);
    // Static, because staticField is given their addresses, which have to outlive this call.
    static const Decimal max = Decimal::maxValue();
    static const Decimal min = Decimal::minValue();
    static const Decimal zero;
    static const Decimal one = Decimal::fromInt64(1);
    static const Decimal minusOne = Decimal::fromInt64(-1);
    b.staticField(u"MaxValue", &max)
        .staticField(u"MinValue", &min)
        .staticField(u"Zero", &zero)
        .staticField(u"One", &one)
        .staticField(u"MinusOne", &minusOne);
}

}  // namespace zoka::scalars
