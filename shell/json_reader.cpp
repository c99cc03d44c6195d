// The reader half of JsonEx. It works on the text as UTF-16 code units with
// one index that every step advances, as the token rules are written.

#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "core/collections.h"
#include "core/exception.h"
#include "shell/invariant_number.h"
#include "shell/json_ex.h"
#include "shell/messages.h"

namespace zoka {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool isJsonWhitespace(char16_t c) {
    return c == u'\t' || c == u'\n' || c == u'\r';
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

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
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

class Reader {
public:
    explicit Reader(std::u16string_view text) : s_(text) {}

    Var readTop() { return parseValue(0); }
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

    // The value is chosen by the next token; words and the opening bracket,
    // brace or quote are consumed here, numbers by parseNumber.
    Var parseValue(int depth) {
        std::size_t next = i_;
        switch (nextToken(next)) {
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

    // After the left brace.
    Var parseObject(int depth) {
        Ref<Dictionary> table = Dictionary::makeHashtable();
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
                return Var(std::move(table));
            }
            Var key = parseKey();
            if (failed_) return {};
            const std::size_t colonAt = i_;
            if (nextToken() != JsonEx::TOKEN_COLON) return fail(colonAt);
            Var value = parseValue(depth);
            if (failed_) return {};
            table->set(key, std::move(value));
        }
    }

    // After the left bracket.
    Var parseArray(int depth) {
        Ref<List> untyped;
        std::vector<std::int32_t> numbers;
        for (;;) {
            std::size_t next = i_;
            const int token = nextToken(next);
            if (token == JsonEx::TOKEN_COMMA) {
                i_ = next;
                continue;
            }
            if (token == JsonEx::TOKEN_SQUARED_CLOSE) {
                i_ = next;
                return untyped ? Var(std::move(untyped)) : Var(intList(numbers));
            }
            if (token == JsonEx::TOKEN_NONE) return fail(i_);
            Var value = parseValue(depth);
            if (failed_) return {};
            if (value.kind() == Kind::Double) {
                numbers.push_back(roundToInt32(value.asDouble()));
            } else {
                if (!untyped) untyped = List::makeArrayList();
                untyped->add(std::move(value));
            }
        }
    }

    static Ref<List> intList(const std::vector<std::int32_t>& numbers) {
        Ref<List> list = make<List>(intListType());
        list->reserve(numbers.size());
        for (std::int32_t n : numbers) list->add(Var(n));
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

    // The plain run up to the closing quote, when there is no escape in it.
    std::optional<std::u16string_view> plainRun() {
        for (std::size_t j = i_; j < s_.size(); ++j) {
            if (s_[j] == u'"') {
                const std::u16string_view run = s_.substr(i_, j - i_);
                i_ = j + 1;
                return run;
            }
            if (s_[j] == u'\\') return std::nullopt;
        }
        return std::nullopt;
    }

    // After the opening quote.
    Var parseStringBody() {
        if (auto run = plainRun()) return Var(String::make(std::u16string(*run)));
        std::u16string text;
        if (!readEscaped(text)) return {};
        return Var(String::make(std::move(text)));
    }

    // Keys repeat from object to object, so one String serves each text: a
    // small cache indexed by a hash of the text, where a clash only costs a
    // new String.
    Var parseKey() {
        if (!openString()) return {};
        if (auto run = plainRun()) {
            std::uint32_t h = 2166136261u;  // FNV-1a; keys are short
            for (char16_t c : *run) h = (h ^ c) * 16777619u;
            CachedKey& cached = keys_[h % kKeySlots];
            if (cached.key.isNone() || cached.text != *run) {
                cached.text = *run;
                cached.key = Var(String::make(std::u16string(*run)));
            }
            return cached.key;
        }
        return parseStringBody();
    }

    bool readEscaped(std::u16string& out) {
        for (;;) {
            if (i_ == s_.size()) return failString(i_);
            const char16_t c = s_[i_++];
            if (c == u'"') return true;
            if (c != u'\\') {
                out.push_back(c);
                continue;
            }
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

    bool readUnicode(std::u16string& out) {
        if (s_.size() - i_ < 4) return failString(i_);
        const char16_t unit = unitAt(i_);
        i_ += 4;
        if (isHighSurrogate(unit) && s_.size() - i_ >= 6 && s_[i_] == u'\\' && s_[i_ + 1] == u'u') {
            const char16_t low = unitAt(i_ + 2);
            if (isLowSurrogate(low)) {
                out.push_back(unit);
                out.push_back(low);
                i_ += 6;
                return true;
            }
        }
        out.push_back(isHighSurrogate(unit) || isLowSurrogate(unit) ? kReplacement : unit);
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

    // Plain integers of up to 15 digits are exact doubles; everything else
    // goes through the invariant parser.
    static double runValue(std::u16string_view run) {
        const bool negative = !run.empty() && run.front() == u'-';
        const std::u16string_view digits = negative ? run.substr(1) : run;
        if (digits.empty() || digits.size() > 15) return parseDouble(run);
        std::int64_t v = 0;
        for (char16_t c : digits) {
            if (c < u'0' || c > u'9') return parseDouble(run);
            v = v * 10 + (c - u'0');
        }
        const double d = static_cast<double>(v);
        return negative ? -d : d;
    }

    std::u16string_view s_;
    std::size_t i_ = 0;
    bool failed_ = false;
    std::size_t errorAt_ = 0;
    static constexpr std::size_t kKeySlots = 256;
    struct CachedKey {
        std::u16string_view text;  // a view into the text being read
        Var key;
    };
    std::vector<CachedKey> keys_ = std::vector<CachedKey>(kKeySlots);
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
