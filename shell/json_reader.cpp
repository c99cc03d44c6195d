// The reader half of JsonEx. It works on the text as UTF-16 code units with
// one index that every step advances, as the token rules are written.

#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/collections.h"
#include "core/exception.h"
#include "core/string.h"
#include "shell/invariant_number.h"
#include "shell/json_ex.h"
#include "shell/messages.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zoka {
namespace {

// Most units are above CR, and one comparison sends them on.
bool isJsonWhitespace(char16_t c) {
    return c <= u'\r' && (c == u'\t' || c == u'\n' || c == u'\r');
}

bool isNumberChar(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e' ||
           c == u'E';
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Where the run of units from `i` that are neither quote nor backslash ends.
// Strings are most of a text, so where the machine has 128-bit vectors eight
// units are looked at in one step.
std::size_t plainEnd(std::u16string_view s, std::size_t i) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i backslash = _mm_set1_epi16(u'\\');
    for (; s.size() - i >= 8; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
        const __m128i hits =
            _mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash));
        // Two mask bits per unit.
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)))
            return i + static_cast<std::size_t>(std::countr_zero(mask)) / 2;
    }
#endif
    while (i < s.size() && s[i] != u'"' && s[i] != u'\\') ++i;
    return i;
}

// Convert.ToInt32 of a double: the nearest integer, halves to even; outside
// the 32-bit range an overflow error.
std::int32_t roundToInt32(double v) {
    const double r = std::nearbyint(v);
    if (!(r >= static_cast<double>(INT32_MIN) && r <= static_cast<double>(INT32_MAX)))
        throwError(ErrorKind::Overflow, shell::msg::kInt32Range);
    return static_cast<std::int32_t>(r);
}

const HostType& intListType() {
    static const HostType& type = List::typeOf(*types::scalar(Kind::Int32));
    return type;
}

// The token of each character that is one by itself; NONE for the others.
constexpr std::array<std::int8_t, 128> punctuationTokens() {
    std::array<std::int8_t, 128> t{};
    t[u'{'] = JsonEx::TOKEN_CURLY_OPEN;
    t[u'}'] = JsonEx::TOKEN_CURLY_CLOSE;
    t[u'['] = JsonEx::TOKEN_SQUARED_OPEN;
    t[u']'] = JsonEx::TOKEN_SQUARED_CLOSE;
    t[u':'] = JsonEx::TOKEN_COLON;
    t[u','] = JsonEx::TOKEN_COMMA;
    t[u'"'] = JsonEx::TOKEN_STRING;
    t[u'-'] = JsonEx::TOKEN_NUMBER;
    for (char16_t d = u'0'; d <= u'9'; ++d) t[d] = JsonEx::TOKEN_NUMBER;
    return t;
}
constexpr std::array<std::int8_t, 128> kPunctuation = punctuationTokens();
static_assert(JsonEx::TOKEN_NONE == 0);

// The words, lower case only.
struct Word {
    std::u16string_view text;
    int token;
};
constexpr Word kWords[] = {
    {u"true", JsonEx::TOKEN_TRUE},
    {u"false", JsonEx::TOKEN_FALSE},
    {u"null", JsonEx::TOKEN_NULL},
};

// What a read works with besides the text. Each thread keeps one between
// reads: the stacks keep their room, and the key cache its Strings, since
// successive texts (replies to the same commands) repeat their keys. A read
// calls out to nothing that could start another read on its thread, so one
// workspace per thread is enough.
struct Workspace {
    static constexpr std::size_t kKeySlots = 256;
    // Stacks that grew past kKeptSize entries give their room back, and keys
    // longer than kKeptKeyLength are not kept, so that no text leaves much
    // memory held for the thread's lifetime.
    static constexpr std::size_t kKeptSize = 4096;
    static constexpr std::size_t kKeptKeyLength = 64;

    // Values and key/value pairs of the open arrays and objects, innermost
    // last, and the numbers of the open arrays.
    std::vector<Var> pending;
    std::vector<std::int32_t> numbers;
    std::u16string scratch;  // the text of an escaped string
    std::array<Ref<String>, kKeySlots> keys{};

    // Empties the stacks, which a failed read leaves filled.
    void reset() {
        pending.clear();
        numbers.clear();
        if (pending.capacity() > kKeptSize) std::vector<Var>().swap(pending);
        if (numbers.capacity() > kKeptSize) std::vector<std::int32_t>().swap(numbers);
        if (scratch.capacity() > kKeptSize) std::u16string().swap(scratch);
    }
};

Workspace& threadWorkspace() {
    thread_local Workspace workspace;
    return workspace;
}

class Reader {
public:
    explicit Reader(std::u16string_view text) : s_(text), w_(threadWorkspace()) {}
    ~Reader() { w_.reset(); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    Var readTop() { return parseNextValue(0); }
    bool failed() const noexcept { return failed_; }
    // Where the failure was found, or where the raised error's text starts.
    std::int32_t errorIndex() const noexcept { return clampIndex(errorAt_); }

private:
    static std::int32_t clampIndex(std::size_t i) {
        return i > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(i);
    }

    Var fail(std::size_t at) {
        failed_ = true;
        errorAt_ = at;
        return {};
    }
    bool failString(std::size_t at) {
        fail(at);
        return false;
    }

    void eatWhitespace(std::size_t& i) const {
        while (i < s_.size() && isJsonWhitespace(s_[i])) ++i;
    }

    int nextToken(std::size_t& i) const {
        eatWhitespace(i);
        if (i == s_.size()) return JsonEx::TOKEN_NONE;
        const char16_t c = s_[i];
        if (c < kPunctuation.size() && kPunctuation[c] != JsonEx::TOKEN_NONE) {
            ++i;  // Of a number only the first character is consumed.
            return kPunctuation[c];
        }
        // An unrecognised character stays where it is.
        for (const Word& w : kWords) {
            if (s_.substr(i, w.text.size()) == w.text) {
                i += w.text.size();
                return w.token;
            }
        }
        return JsonEx::TOKEN_NONE;
    }

    int nextToken() { return nextToken(i_); }

    // The value at the next token.
    Var parseNextValue(int depth) {
        std::size_t next = i_;
        const int token = nextToken(next);
        return parseValue(depth, token, next);
    }

    // The value is chosen by `token`, which the caller found between i_ and
    // `next`; words and the opening bracket, brace or quote are consumed
    // here, numbers by parseNumber.
    Var parseValue(int depth, int token, std::size_t next) {
        switch (token) {
            case JsonEx::TOKEN_CURLY_OPEN:
                if (depth >= JsonEx::kMaxDepth) return fail(i_);
                i_ = next;
                return parseObject(depth + 1);
            case JsonEx::TOKEN_SQUARED_OPEN:
                if (depth >= JsonEx::kMaxDepth) return fail(i_);
                i_ = next;
                return parseArray(depth + 1);
            case JsonEx::TOKEN_STRING:
                i_ = next;
                return parseStringBody();
            case JsonEx::TOKEN_NUMBER:
                return Var(parseNumber());
            case JsonEx::TOKEN_TRUE:
                i_ = next;
                return Var(true);
            case JsonEx::TOKEN_FALSE:
                i_ = next;
                return Var(false);
            case JsonEx::TOKEN_NULL:
                i_ = next;
                return {};
            default:
                return fail(i_);  // The index at which the value was looked for.
        }
    }

    // After the left brace. The members wait on the pending stack until the
    // right brace, so the table is made once at its final size.
    Var parseObject(int depth) {
        const std::size_t base = w_.pending.size();
        for (;;) {
            std::size_t next = i_;
            const int token = nextToken(next);
            if (token == JsonEx::TOKEN_COMMA) {
                i_ = next;
                continue;
            }
            if (token == JsonEx::TOKEN_NONE) return fail(i_);
            if (token == JsonEx::TOKEN_CURLY_CLOSE) {
                i_ = next;
                return Var(takeObject(base));
            }
            Var key = parseKey();
            if (failed_) return {};
            const std::size_t colonAt = i_;
            if (nextToken() != JsonEx::TOKEN_COLON) return fail(colonAt);
            Var value = parseNextValue(depth);
            if (failed_) return {};
            w_.pending.push_back(std::move(key));
            w_.pending.push_back(std::move(value));
        }
    }

    // The key and value pairs pending since `base`, in order; a repeated key
    // keeps its first slot and its last value.
    Ref<Dictionary> takeObject(std::size_t base) {
        Ref<Dictionary> table = Dictionary::makeHashtable();
        table->setPairs(std::span(w_.pending).subspan(base));
        w_.pending.resize(base);
        return table;
    }

    // After the left bracket. Numbers wait on their own stack, the other
    // values on the pending one.
    Var parseArray(int depth) {
        const std::size_t base = w_.pending.size();
        const std::size_t numbersBase = w_.numbers.size();
        for (;;) {
            std::size_t next = i_;
            const int token = nextToken(next);
            if (token == JsonEx::TOKEN_COMMA) {
                i_ = next;
                continue;
            }
            if (token == JsonEx::TOKEN_SQUARED_CLOSE) {
                i_ = next;
                return Var(takeArray(base, numbersBase));
            }
            if (token == JsonEx::TOKEN_NONE) return fail(i_);
            Var value = parseValue(depth, token, next);
            if (failed_) return {};
            if (value.kind() == Kind::Double) {
                w_.numbers.push_back(roundToInt32(value.asDouble()));
            } else {
                w_.pending.push_back(std::move(value));
            }
        }
    }

    // An ArrayList of the pending values when there are any, else the
    // List<int> of the numbers.
    Ref<List> takeArray(std::size_t base, std::size_t numbersBase) {
        Ref<List> list;
        if (w_.pending.size() > base) {
            list = List::makeArrayList();
            list->reserve(w_.pending.size() - base);
            for (std::size_t k = base; k < w_.pending.size(); ++k)
                list->add(std::move(w_.pending[k]));
        } else {
            list = make<List>(intListType());
            list->reserve(w_.numbers.size() - numbersBase);
            for (std::size_t k = numbersBase; k < w_.numbers.size(); ++k)
                list->add(Var(w_.numbers[k]));
        }
        w_.pending.resize(base);
        w_.numbers.resize(numbersBase);
        return list;
    }

    // Steps over the opening character, whatever it is; fails at the end of
    // the text.
    bool openString() {
        eatWhitespace(i_);
        if (i_ == s_.size()) return failString(i_);
        ++i_;
        return true;
    }

    // The text from i_ up to a closing quote with no escape before it; the
    // index then stands after the quote.
    std::optional<std::u16string_view> plainRun() {
        const std::size_t end = plainEnd(s_, i_);
        if (end == s_.size() || s_[end] != u'"') return std::nullopt;
        const std::u16string_view run = s_.substr(i_, end - i_);
        i_ = end + 1;
        return run;
    }

    // After the opening quote. Escaped text is gathered in the workspace's
    // buffer, which every escaped string reuses.
    Var parseStringBody() {
        if (auto run = plainRun()) return Var(String::make(std::u16string(*run)));
        w_.scratch.clear();
        if (!readEscaped(w_.scratch)) return {};
        return Var(String::make(w_.scratch));
    }

    // Keys repeat from object to object, so one String serves each text: a
    // small cache indexed by a hash of the text, where a clash only costs a
    // new String.
    Var parseKey() {
        if (!openString()) return {};
        const auto run = plainRun();
        if (!run) return parseStringBody();
        if (run->size() > Workspace::kKeptKeyLength) return Var(String::make(std::u16string(*run)));
        std::uint32_t h = 2166136261u;  // FNV-1a; keys are short
        for (char16_t c : *run) h = (h ^ c) * 16777619u;
        Ref<String>& cached = w_.keys[h % Workspace::kKeySlots];
        if (!cached || !sameText(cached->view(), *run)) cached = String::make(std::u16string(*run));
        return Var(cached);
    }

    // Runs without escapes are appended whole.
    bool readEscaped(std::u16string& out) {
        for (;;) {
            const std::size_t end = plainEnd(s_, i_);
            out.append(s_.substr(i_, end - i_));
            i_ = end;
            if (i_ == s_.size()) return failString(i_);
            if (s_[i_++] == u'"') return true;
            if (i_ == s_.size()) return failString(i_);
            if (!readEscape(s_[i_++], out)) return false;
        }
    }

    bool readEscape(char16_t c, std::u16string& out) {
        switch (c) {
            case u'"':
            case u'/':
            case u'\\':
                out.push_back(c);
                return true;
            case u'b':
                out.push_back(u'\b');
                return true;
            case u'f':
                out.push_back(u'\f');
                return true;
            case u'n':
                out.push_back(u'\n');
                return true;
            case u'r':
                out.push_back(u'\r');
                return true;
            case u't':
                out.push_back(u'\t');
                return true;
            case u'u':
                return readUnicode(out);
            default:
                return true;  // An unknown escape drops both characters.
        }
    }

    // The unit of the four hexadecimal digits at i.
    char16_t unitAt(std::size_t i) {
        int value = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const int d = hexValue(s_[i + k]);
            if (d < 0) {
                errorAt_ = i;
                throwError(ErrorKind::Format, shell::msg::kNotANumber);
            }
            value = value * 16 + d;
        }
        return static_cast<char16_t>(value);
    }

    // The unit as it is, a surrogate half included: strings are UTF-16, so a
    // lone half read back is the very unit the writer escaped.
    bool readUnicode(std::u16string& out) {
        if (s_.size() - i_ < 4) return failString(i_);
        out.push_back(unitAt(i_));
        i_ += 4;
        return true;
    }

    double parseNumber() {
        eatWhitespace(i_);
        const std::size_t start = i_;
        while (i_ < s_.size() && isNumberChar(s_[i_])) ++i_;
        const std::u16string_view run = s_.substr(start, i_ - start);
        errorAt_ = start;
        return runValue(run);
    }

    // Integers and decimal fractions ("-12", "0.25") of up to 15 digits in
    // all are read here: the digits are an exact double and so is the power
    // of ten, and their quotient is correctly rounded, as the invariant
    // parser's result is. Everything else goes through that parser.
    static double runValue(std::u16string_view run) {
        const bool negative = !run.empty() && run.front() == u'-';
        const std::u16string_view body = negative ? run.substr(1) : run;
        if (body.empty() || body.size() > kExactDigits + 1) return parseDouble(run);
        std::int64_t digits = 0;
        std::size_t count = 0;
        std::size_t point = kNoPoint;  // the number of digits before the point
        for (char16_t c : body) {
            if (c >= u'0' && c <= u'9') {
                digits = digits * 10 + (c - u'0');
                ++count;
            } else if (c == u'.' && point == kNoPoint && count > 0) {
                point = count;
            } else {
                return parseDouble(run);
            }
        }
        if (count > kExactDigits || point == count) return parseDouble(run);
        double d = static_cast<double>(digits);
        if (point != kNoPoint) d /= kPowersOfTen[count - point];
        return negative ? -d : d;
    }

    static constexpr std::size_t kExactDigits = 15;
    static constexpr std::size_t kNoPoint = std::u16string_view::npos;
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};

    std::u16string_view s_;
    Workspace& w_;
    std::size_t i_ = 0;
    bool failed_ = false;
    std::size_t errorAt_ = 0;
};

}  // namespace

JsonEx::Result JsonEx::read(std::u16string_view json, std::int32_t* errorIndex) {
    Reader reader(json);
    try {
        Var value = reader.readTop();
        if (reader.failed()) return {Var(), reader.errorIndex()};
        return {std::move(value), -1};
    } catch (const HostError&) {
        if (errorIndex) *errorIndex = reader.errorIndex();
        throw;
    }
}

}  // namespace zoka
