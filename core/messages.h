#pragma once
// The language library's message texts, in one place so that tests and
// callers agree on them. They are the platform's own, byte for byte.

#include <string_view>

namespace zoka::core::msg {

inline constexpr std::u16string_view kIndexOutOfRange =
    u"Index was out of range. Must be non-negative and less than the size of the collection.";
inline constexpr std::u16string_view kStartNegative = u"StartIndex cannot be less than zero.";
inline constexpr std::u16string_view kStartBeyondLength =
    u"startIndex cannot be larger than length of string.";
inline constexpr std::u16string_view kIndexAndLength =
    u"Index and length must refer to a location within the string.";
inline constexpr std::u16string_view kLengthNegative = u"Length cannot be less than zero.";
inline constexpr std::u16string_view kCountNegative = u"Count cannot be less than zero.";
inline constexpr std::u16string_view kNonNegative = u"Non-negative number required.";
inline constexpr std::u16string_view kFailedCompare =
    u"Failed to compare two elements in the array.";

inline constexpr std::u16string_view kInsertOutOfRange =
    u"Index must be within the bounds of the List.";
inline constexpr std::u16string_view kInsertOutOfRangeUntyped =
    u"Insertion index was out of range. Must be non-negative and less than or equal to size.";
inline constexpr std::u16string_view kFormatIndexOutOfRange =
    u"Index (zero based) must be greater than or equal to zero and less than the size of the "
    u"argument list.";
inline constexpr std::u16string_view kBadFormat = u"Input string was not in a correct format.";
inline constexpr std::u16string_view kBadDate = u"String was not recognized as a valid DateTime.";
inline constexpr std::u16string_view kBadSpan = u"String was not recognized as a valid TimeSpan.";
inline constexpr std::u16string_view kUnrepresentable =
    u"The added or subtracted value results in an un-representable DateTime.";
inline constexpr std::u16string_view kAddOutOfRange = u"Value to add was out of range.";
inline constexpr std::u16string_view kBadBase64 =
    u"The input is not a valid Base-64 string as it contains a non-base 64 character, more than "
    u"two padding characters, or an illegal character among the padding characters.";
inline constexpr std::u16string_view kBadRange =
    u"Offset and length were out of bounds for the array or count is greater than the number of "
    u"elements from index to the end of the source collection.";
inline constexpr std::u16string_view kPositionOutOfRange =
    u"Stream position must be non-negative and less than 2^31 - 1.";
inline constexpr std::u16string_view kStreamTooLong = u"Stream was too long.";
inline constexpr std::u16string_view kBadSpecifier = u"Format specifier was invalid.";
inline constexpr std::u16string_view kNoTarget = u"Non-static method requires a target.";
inline constexpr std::u16string_view kWrongTarget = u"Object does not match target type.";
inline constexpr std::u16string_view kCountRange =
    u"Count must be positive and count must refer to a location within the string/array/"
    u"collection.";
inline constexpr std::u16string_view kTooLong =
    u"TimeSpan overflowed because the duration is too long.";
inline constexpr std::u16string_view kBadBoolean = u"String was not recognized as a valid Boolean.";
inline constexpr std::u16string_view kNotOneChar = u"String must be exactly one character long.";
inline constexpr std::u16string_view kNotADateTime = u"Object must be of type DateTime.";
inline constexpr std::u16string_view kNotATimeSpan = u"Object must be of type TimeSpan.";
inline constexpr std::u16string_view kNotAString = u"Object must be of type String.";
inline constexpr std::u16string_view kQueueEmpty = u"Queue empty.";
inline constexpr std::u16string_view kNotStarted = u"Enumeration has not started. Call MoveNext.";
inline constexpr std::u16string_view kFinished = u"Enumeration already finished.";
inline constexpr std::u16string_view kNoComparable =
    u"At least one object must implement IComparable.";
inline constexpr std::u16string_view kInvalidBase = u"Invalid Base.";
inline constexpr std::u16string_view kNoDigits = u"Could not find any recognizable digits.";
inline constexpr std::u16string_view kArrayStoreType =
    u"Object cannot be stored in an array of this type.";
inline constexpr std::u16string_view kNoFieldTarget = u"Non-static field requires a target";
inline constexpr std::u16string_view kNotDelegateType = u"Type must derive from Delegate.";
inline constexpr std::u16string_view kEmptyName = u"Empty name is not legal.";
inline constexpr std::u16string_view kZeroLengthString = u"String cannot be of zero length.";
inline constexpr std::u16string_view kConstantField = u"Cannot set a constant field";

}  // namespace zoka::core::msg
