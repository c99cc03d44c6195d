#pragma once
// System.Convert: conversions between the scalar types, text and objects
// with the platform's rules: floating values round half to even before they
// become integers, every result outside its type's range is an
// OverflowException with the type's text, text is parsed with the
// invariant culture (none gives zero), and conversions the platform does
// not define (a char to a double, a bool to a char) are InvalidCastException
// "Invalid cast from 'Char' to 'Double'.".

#include "core/host_type.h"

namespace zoka::lib {

const HostType& convertType();

// `value` converted to the scalar kind `target` (Bool .. Decimal).
Var convertScalar(const Var& value, Kind target);

}  // namespace zoka::lib
