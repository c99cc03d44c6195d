#pragma once
// The language library's host types, registered under the keywords scripts
// write for them: the basic values and their arrays, the collections and
// their common instances, conversions, maths, culture, text buffers, dates
// and times, iteration and the exception kinds.

namespace zoka {

class IZLS_Environment;

// Registers the table in `env`, in order. Keywords the environment already
// serves with its own types (object, char, ushort, string, List, Dictionary)
// keep them: their numeric, text and generic behaviour is what a plain
// binding would lose. "String" names the very type of "string".
void registerLanguageLibrary(IZLS_Environment& env);

}  // namespace zoka
