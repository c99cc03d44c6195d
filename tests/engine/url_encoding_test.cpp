/*
 * Checks that urlEncode escapes query text byte by byte, with a space becoming a plus, and that
 * WebForm joins its fields into one body in that same encoding.
 */
#include "engine/url_encoding.h"

#include <gtest/gtest.h>

#include "engine/web_form.h"

namespace zoka::engine {
namespace {

TEST(UrlEncoding, QueryValuesKeepOnlyTheUnreservedBytes) {
    struct Case {
        std::string_view in;
        std::string_view out;
    };
    // The last row gives its length explicitly, since its text begins with a zero byte that would
    // otherwise end it.
    const Case cases[] = {
        {"", ""},
        {"Pixel-7_Pro.v2~", "Pixel-7_Pro.v2~"},
        {"SM G9910", "SM+G9910"},
        {"a+b&c=d?e/f#g%h", "a%2Bb%26c%3Dd%3Fe%2Ff%23g%25h"},
        {"\xE5\xB0\x8F\xE7\xB1\xB3", "%E5%B0%8F%E7%B1%B3"},  // UTF-8 bytes, upper-case hex
        {std::string_view("\0\n\x7F\xFF", 4), "%00%0A%7F%FF"},
    };
    for (const Case& c : cases) EXPECT_EQ(urlEncode(c.in), c.out) << c.in;
}

TEST(WebForm, FieldsKeepTheirOrderAndRepeats) {
    WebForm form;
    EXPECT_EQ(form.encoded(), "");
    form.addField("iType", 1);
    form.addField("v0", "");
    form.addField("name with space", -5);
    // A repeated name is appended, it does not replace the earlier v0.
    form.addField("v0", "x");
    EXPECT_EQ(form.encoded(), "iType=1&v0=&name+with+space=-5&v0=x");
    ASSERT_EQ(form.fields().size(), 4u);
    EXPECT_EQ(form.fields()[2].second, "-5");
}

}  // namespace
}  // namespace zoka::engine
