/*
 * Holds error texts as constant views of string literals, and small functions that build the texts
 * which carry a value. A caller passes a constant straight to throwError or throwArgumentError, as
 * the stream and number formatting code do, and picks the error kind itself, since nothing here
 * ties a text to a kind. The functions all go through join and return a string that owns its
 * characters, so their arguments need not outlive the call. Spaces, quotes and closing punctuation
 * belong to each text and differ from one to the next.
 */
#pragma once
// The language library's message texts, in one place so that tests and
// callers agree on them. They are the platform's own, byte for byte.

#include <initializer_list>
#include <string>
#include <string_view>

namespace zoka::core::msg {

// The upper bound is exclusive: with 3 elements, index 3 already breaks this rule.
// kInsertOutOfRangeUntyped below allows it, since an insertion may land just after the last
// element.
inline constexpr std::u16string_view kIndexOutOfRange =
    u"Index was out of range. Must be non-negative and less than the size of the collection.";
inline constexpr std::u16string_view kStartNegative = u"StartIndex cannot be less than zero.";
// A start equal to the length is within this rule: 4 is not larger than the length of a string of
// 4 characters.
inline constexpr std::u16string_view kStartBeyondLength =
    u"startIndex cannot be larger than length of string.";
// Judges the two numbers together: index 3 with length 2 runs past a string of 4, though either
// number alone would fit.
inline constexpr std::u16string_view kIndexAndLength =
    u"Index and length must refer to a location within the string.";
inline constexpr std::u16string_view kLengthNegative = u"Length cannot be less than zero.";
inline constexpr std::u16string_view kCountNegative = u"Count cannot be less than zero.";
// Names no argument, so which one was wrong has to come from the name that throwArgumentError
// takes beside the text.
inline constexpr std::u16string_view kNonNegative = u"Non-negative number required.";
inline constexpr std::u16string_view kFailedCompare =
    u"Failed to compare two elements in the array.";

inline constexpr std::u16string_view kInsertOutOfRange =
    u"Index must be within the bounds of the List.";
inline constexpr std::u16string_view kInsertOutOfRangeUntyped =
    u"Insertion index was out of range. Must be non-negative and less than or equal to size.";
// Adjacent literals join with nothing between them, so the space that ends the first piece is part
// of the message. Keep such spaces when rewrapping a long text.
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
// Used twice in core/memory_stream.cpp, with the argument name `value`: by the Position setter for
// a negative number and by setPosition for one above the cap.
inline constexpr std::u16string_view kPositionOutOfRange =
    u"Stream position must be non-negative and less than 2^31 - 1.";
// MemoryStream::write raises this before it touches the buffer, when the new bytes would end
// beyond kMaxLength.
inline constexpr std::u16string_view kStreamTooLong = u"Stream was too long.";
// Number formatting raises this for an unknown format letter, for D or X on a value that is not
// integral, and for R on one that is not floating.
inline constexpr std::u16string_view kBadSpecifier = u"Format specifier was invalid.";
inline constexpr std::u16string_view kNoTarget = u"Non-static method requires a target.";
inline constexpr std::u16string_view kWrongTarget = u"Object does not match target type.";
// The last break falls inside `string/array/collection`, so the piece before it must end without a
// space, unlike the other wrapped texts.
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
// This text and kFinished tell the two states apart; kEnumerationOutside further down covers both
// in one sentence.
inline constexpr std::u16string_view kNotStarted = u"Enumeration has not started. Call MoveNext.";
inline constexpr std::u16string_view kFinished = u"Enumeration already finished.";
// By this wording one comparable operand of the two is enough; the failure is that neither is.
inline constexpr std::u16string_view kNoComparable =
    u"At least one object must implement IComparable.";
inline constexpr std::u16string_view kInvalidBase = u"Invalid Base.";
inline constexpr std::u16string_view kNoDigits = u"Could not find any recognizable digits.";
inline constexpr std::u16string_view kArrayStoreType =
    u"Object cannot be stored in an array of this type.";
// Has no closing full stop, like several of the texts below. Adding one for consistency would
// change the message.
inline constexpr std::u16string_view kNoFieldTarget = u"Non-static field requires a target";
inline constexpr std::u16string_view kNotDelegateType = u"Type must derive from Delegate.";
inline constexpr std::u16string_view kEmptyName = u"Empty name is not legal.";
inline constexpr std::u16string_view kZeroLengthString = u"String cannot be of zero length.";
inline constexpr std::u16string_view kConstantField = u"Cannot set a constant field";

inline constexpr std::u16string_view kEmptyPath = u"Empty path name is not legal.";
inline constexpr std::u16string_view kEnumOutOfRange = u"Enum value was out of legal range.";
inline constexpr std::u16string_view kAppendNotWriteOnly =
    u"Append access can be requested only in write-only mode.";
inline constexpr std::u16string_view kFileClosed = u"Cannot access a closed file.";
inline constexpr std::u16string_view kNoReading = u"Stream does not support reading.";
inline constexpr std::u16string_view kNoWriting = u"Stream does not support writing.";
inline constexpr std::u16string_view kAppendSeekBack =
    u"Unable seek backward to overwrite data that previously existed in a file opened in "
    u"Append mode.";

inline constexpr std::u16string_view kKeyNull = u"Key cannot be null.";
inline constexpr std::u16string_view kMonthRange = u"Month must be between one and twelve.";
// Both ends are legal years by this wording, so 0 and 10000 are the nearest values outside it.
inline constexpr std::u16string_view kYearRange = u"Year must be between 1 and 9999.";
inline constexpr std::u16string_view kParamsNotArray = u"a params array must be an array";
inline constexpr std::u16string_view kGenericArity =
    u"The number of generic arguments provided doesn't equal the arity of the generic type "
    u"definition.";
inline constexpr std::u16string_view kLateBound =
    u"Late bound operations cannot be performed on types or methods for which "
    u"ContainsGenericParameters is true.";
inline constexpr std::u16string_view kNotGenericMethod = u"not a generic method definition";
inline constexpr std::u16string_view kIncorrectLength = u"Incorrect length";
inline constexpr std::u16string_view kNullHandlerTarget =
    u"Cannot add a handler to a non static event with a null target";
inline constexpr std::u16string_view kHandlerTarget = u"Object doesn't match target";
inline constexpr std::u16string_view kReturnIncompatible = u"method return type is incompatible";
inline constexpr std::u16string_view kArgumentsIncompatible = u"method arguments are incompatible";
inline constexpr std::u16string_view kNullThis =
    u"Delegate to an instance method cannot have null 'this'.";

// Texts that name values: the fixed parts joined around them.
inline std::u16string join(std::initializer_list<std::u16string_view> parts) {
    // The parts follow each other with no separator, so each fixed part has to bring its own
    // spaces and quotes. An empty value adds nothing, which leaves an empty pair of quotes where
    // the text has them.
    std::u16string text;
    for (std::u16string_view part : parts) text += part;
    return text;
}

inline std::u16string keyNotFound(std::u16string_view key) {
    return join({u"The given key '", key, u"' was not present in the dictionary."});
}
// The key ends the text, with neither quotes nor a full stop after it, so a key `a` gives `Key: a`
// at the end.
inline std::u16string duplicateKey(std::u16string_view key) {
    return join({u"An item with the same key has already been added. Key: ", key});
}
// A Hashtable's wording, which names the key twice.
inline std::u16string duplicateHashtableKey(std::u16string_view key) {
    // Two spaces stand before the second `Key`, and both places show the same argument, because
    // the stored key and the added one are taken as equal in text.
    return join({u"Item has already been added. Key in dictionary: '", key,
                 u"'  Key being added: '", key, u"'"});
}
inline std::u16string notOfType(std::u16string_view typeName) {
    return join({u"Object must be of type ", typeName, u"."});
}
// The source type comes first. Both parameters have the same type, so swapping them compiles and
// yields a wrong message.
inline std::u16string invalidCast(std::u16string_view from, std::u16string_view to) {
    return join({u"Invalid cast from '", from, u"' to '", to, u"'."});
}
inline std::u16string modeAndAccess(std::u16string_view mode, std::u16string_view access) {
    return join({u"Combining FileMode: ", mode, u" with FileAccess: ", access, u" is invalid."});
}
inline std::u16string pathDenied(std::u16string_view path) {
    return join({u"Access to the path '", path, u"' is denied."});
}
inline std::u16string fileNotFound(std::u16string_view path) {
    return join({u"Could not find file '", path, u"'."});
}
// Differs from fileNotFound in what is missing: a part of the path here, the file itself there.
inline std::u16string partOfPathNotFound(std::u16string_view path) {
    return join({u"Could not find a part of the path '", path, u"'."});
}
inline std::u16string fileExists(std::u16string_view path) {
    return join({u"The file '", path, u"' already exists."});
}
// The minimum stands in quotes and the maximum does not: 5 and 3 give `'5' cannot be greater than
// 3.`
inline std::u16string minAboveMax(std::u16string_view min, std::u16string_view max) {
    return join({u"'", min, u"' cannot be greater than ", max, u"."});
}
inline std::u16string thrownText(std::u16string_view typeName) {
    return join({u"Exception of type '", typeName, u"' was thrown."});
}
inline std::u16string notGenericDefinition(std::u16string_view typeName) {
    // The type name opens the text, so the first fixed part starts with a space.
    return join({typeName,
                 u" is not a GenericTypeDefinition. MakeGenericType may only be called on a type "
                 u"for which Type.IsGenericTypeDefinition is true."});
}

// Reflection: the type names are full names.
inline std::u16string cannotConvert(std::u16string_view source, std::u16string_view target) {
    return join({u"Object of type '", source, u"' cannot be converted to type '", target, u"'."});
}
// Adding an event handler words the same failure without quotes.
inline std::u16string handlerCannotConvert(std::u16string_view source, std::u16string_view target) {
    return join({u"Object of type ", source, u" cannot be converted to type ", target, u"."});
}
// Takes the field, then the type that declares it, then the type of the object it was used on; all
// three are plain views, so the compiler cannot catch a wrong order.
inline std::u16string fieldNotOnTarget(std::u16string_view field, std::u16string_view declaring,
                                       std::u16string_view targetType) {
    return join({u"Field ", field, u" defined on type ", declaring,
                 u" is not a field on the target object which is of type ", targetType, u"."});
}
inline std::u16string incompatibleDelegates(std::u16string_view first, std::u16string_view second) {
    return join({u"Incompatible Delegate Types. First is ", first, u" second is ", second, u"."});
}
inline std::u16string openGenericInstance(std::u16string_view typeName) {
    return join({u"Cannot create an instance of ", typeName,
                 u" because Type.ContainsGenericParameters is true."});
}
inline std::u16string noDefaultConstructor(std::u16string_view typeName) {
    return join({u"Default constructor not found for type ", typeName});
}

// Ranges, conversions and states of the language library's own values.
inline constexpr std::u16string_view kMinusSignNotBase10 =
    u"String cannot contain a minus sign if the base is not 10.";
// Speaks of text that began with usable digits and went on with something else; kNoDigits is the
// wording for text without any.
inline constexpr std::u16string_view kTrailingCharacters =
    u"Additional non-parsable characters are at the end of the string.";
inline constexpr std::u16string_view kInconsistentComparer =
    u"Unable to sort because the IComparer.Compare() method returns inconsistent results.";
inline constexpr std::u16string_view kMillisecondRange =
    u"Valid values are between 0 and 999, inclusive.";
// Matches kMonthsToAddRange below, as 10000 years are 120000 months.
inline constexpr std::u16string_view kYearsToAddRange = u"Years value must be between +/-10000.";
inline constexpr std::u16string_view kTicksRange =
    u"Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.";
inline constexpr std::u16string_view kMonthsToAddRange = u"Months value must be between +/-120000.";
inline constexpr std::u16string_view kCollectionModified =
    u"Collection was modified; enumeration operation may not execute.";
// A capacity equal to the size does not fall under this wording, so shrinking to an exact fit is
// within the rule.
inline constexpr std::u16string_view kCapacityBelowSize =
    u"capacity was less than the current size.";
// A twos complement type has one more negative value than positive ones: in 8 bits the minimum is
// -128 but the maximum is 127, so 128 has no representation.
inline constexpr std::u16string_view kNegateMinimum =
    u"Negating the minimum value of a twos complement number is invalid.";
inline constexpr std::u16string_view kNaNArgument =
    u"Function does not accept floating point Not-a-Number values.";
// Kept apart from kDecimalRoundingDigits because the limits differ: 20 digits is outside this
// range but inside the decimal one.
inline constexpr std::u16string_view kRoundingDigits =
    u"Rounding digits must be between 0 and 15, inclusive.";
inline constexpr std::u16string_view kDecimalRoundingDigits =
    u"Decimal can only round to between 0 and 28 digits of precision.";
// Concerns the three parts together: day 30 and month 2 are each plausible, yet no year has that
// date.
inline constexpr std::u16string_view kBadCalendarDate =
    u"Year, Month, and Day parameters describe an un-representable DateTime.";
inline constexpr std::u16string_view kBadTimeOfDay =
    u"Hour, Minute, and Second parameters describe an un-representable DateTime.";
// Blames the size of a numeric component, whereas kBadSpan says the text was not recognized at
// all.
inline constexpr std::u16string_view kSpanComponentOverflow =
    u"The TimeSpan could not be parsed because at least one of the numeric components is out "
    u"of range or contains too many digits.";
// The same asymmetry as in kNegateMinimum: the absolute value of the minimum is one tick more than
// the maximum can hold.
inline constexpr std::u16string_view kDurationOfMinimum =
    u"The duration cannot be returned for TimeSpan.MinValue because the absolute value of "
    u"TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.";
inline constexpr std::u16string_view kSpanNaN =
    u"TimeSpan does not accept floating point Not-a-Number values.";
inline constexpr std::u16string_view kEnumerationOutside =
    u"Enumeration has either not started or has already finished.";

}  // namespace zoka::core::msg
