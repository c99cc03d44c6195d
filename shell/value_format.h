#pragma once
// The closed value format in which scripts keep values as bytes
// (Main.SerializeObject and Main.DeserializeObject). It holds numbers, text,
// truth values, and arrays, lists and maps of them, and nothing else: bytes
// handed in from anywhere can only ever build those, never an arbitrary
// host object.
//
// Layout, every integer little-endian:
//
//   offset  size  content
//   0       4     "ZKVF"
//   4       1     format version, 1
//   5       ...   one value
//
// A value is a tag byte and its payload:
//
//   tag   value            payload
//   0x00  none             -
//   0x01  bool             1 byte, 0 or 1
//   0x02  char             2 bytes
//   0x03  sbyte            1        0x04  byte    1
//   0x05  short            2        0x06  ushort  2
//   0x07  int              4        0x08  uint    4
//   0x09  long             8        0x0A  ulong   8
//   0x0B  float            4 (IEEE bits)
//   0x0C  double           8 (IEEE bits)
//   0x0D  decimal          16: low, middle, high, flags (sign and scale)
//   0x10  string           u32 count of UTF-16 units, the units
//   0x20  T[]              type T, u32 count, the elements
//   0x21  List<T>          type T, u32 count, the elements
//   0x22  ArrayList        u32 count, the elements
//   0x23  Dictionary<K,V>  type K, type V, u32 count, key and value pairs
//   0x24  Hashtable        u32 count, key and value pairs
//
// A type is written with the tag of its values: 0x01 to 0x0D and 0x10 for
// the scalars and string, 0x0F for object, and 0x20 to 0x24 followed by the
// types they are made of (an element type; a key and a value type).
//
// Reading trusts nothing: an unknown tag or version, a count larger than
// the bytes left, an element that its collection's type cannot hold, a
// null or repeated key, nesting deeper than kMaxDepth, a missing or extra
// byte each make the read fail with a reason, and nothing is built.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/var.h"

namespace zoka::valueformat {

inline constexpr std::uint8_t kVersion = 1;
inline constexpr int kMaxDepth = 512;

// The bytes of `value`. A value of any other kind (an enumeration, a date,
// a script object, a list of them), or nesting deeper than kMaxDepth (a
// list that holds itself), is a not-supported error.
std::vector<std::uint8_t> write(const Var& value);

struct ReadResult {
    Var value;
    std::string error;  // empty when the read succeeded
    bool ok() const noexcept { return error.empty(); }
};
ReadResult read(std::span<const std::uint8_t> bytes);

}  // namespace zoka::valueformat
