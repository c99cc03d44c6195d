/*
 * Packs the channel SDK's answers into one text and reads them back. The encoders go through
 * encodeFields, which escapes names and values, and the decoders through fieldOf, which searches
 * the text anew for each field, so the order of lines does not matter. An encoder and its decoder
 * must spell a field name alike, since a mismatch reads as empty.
 */
#include "sdk/vendor/channel_records.h"

namespace zoka::sdk {
namespace {

// Leaves no raw newline in a field, which lets fieldOf cut the text into lines before any escape
// is undone.
void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '=':
                out += "\\=";
                break;
            default:
                out += c;
        }
    }
}

// One line as its unescaped name and value; false for a line without an
// unescaped "=".
bool splitLine(std::string_view line, std::string& name, std::string& value) {
    name.clear();
    value.clear();
    std::string* into = &name;
    bool sawEquals = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // An escaped "=" is taken as plain text and does not end the name. A lone backslash at the
        // end of the line is kept.
        if (c == '\\' && i + 1 < line.size()) {
            char next = line[++i];
            *into += next == 'n' ? '\n' : next;
        } else if (c == '=' && !sawEquals) {
            // Only the first bare "=" splits: a=b=c gives the value b=c.
            sawEquals = true;
            into = &value;
        } else {
            *into += c;
        }
    }
    return sawEquals;
}

}  // namespace

std::string encodeFields(const Fields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Even an empty first field adds its "=", so out is empty only before the first one.
        if (!out.empty()) out += '\n';
        appendEscaped(out, name);
        out += '=';
        appendEscaped(out, value);
    }
    return out;
}

std::string fieldOf(std::string_view text, std::string_view name) {
    std::string lineName, value;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Names are compared unescaped, and the first match wins over later duplicates.
        if (splitLine(line, lineName, value) && lineName == name) return value;
    }
    return {};
}

std::string encodeUser(const ChannelUser& user) {
    return encodeFields({{"uid", user.uid},
                         {"userName", user.userName},
                         {"token", user.token},
                         {"message", user.message}});
}

ChannelUser decodeUser(std::string_view text) {
    // Filled by position, so the order must follow the members of ChannelUser.
    return {fieldOf(text, "uid"), fieldOf(text, "userName"), fieldOf(text, "token"),
            fieldOf(text, "message")};
}

std::string encodePayResult(const PayResult& result) {
    return encodeFields({{"orderId", result.orderId},
                         {"cpOrderId", result.cpOrderId},
                         {"extraParam", result.extraParam}});
}

PayResult decodePayResult(std::string_view text) {
    return {fieldOf(text, "orderId"), fieldOf(text, "cpOrderId"), fieldOf(text, "extraParam")};
}

std::string encodeError(std::string_view errMsg) {
    return encodeFields({{"errMsg", std::string(errMsg)}});
}

std::string decodeError(std::string_view text) {
    return fieldOf(text, "errMsg");
}

}  // namespace zoka::sdk
