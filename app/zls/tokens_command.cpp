// zls tokens [--text] FILE
//
// Without --text: the token-list stream of FILE, as bytes, on stdout.
// With --text: one token a line, "KIND LINE TEXT", for example
// "IDENTIFIER 3 count". In TEXT a backslash is written "\\", a line feed
// "\n", a carriage return "\r", a tab "\t" and any other control character
// "\uXXXX", so each token stays on its line.

#include <cstdio>
#include <cstring>
#include <string>

#include "app/zls/commands.h"
#include "app/zls/source_text.h"
#include "app/zls/zls_messages.h"
#include "core/exception.h"
#include "core/utf.h"
#include "script/compiler/zls_token_parser.h"

namespace zoka::zls {
namespace {

std::string escapeText(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        switch (c) {
            case u'\\':
                out += "\\\\";
                break;
            case u'\n':
                out += "\\n";
                break;
            case u'\r':
                out += "\\r";
                break;
            case u'\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
                    out += code;
                } else {
                    out += utf16ToUtf8(std::u16string_view(&c, 1));
                }
        }
    }
    return out;
}

std::string tokenLines(const std::vector<Token>& tokens) {
    std::string out;
    for (const Token& t : tokens) {
        out += utf16ToUtf8(tokenTypeName(t.type));
        out += ' ';
        out += std::to_string(t.line);
        out += ' ';
        out += escapeText(t.text);
        out += '\n';
    }
    return out;
}

bool writeOut(const void* data, std::size_t size) {
    return std::fwrite(data, 1, size, stdout) == size && std::fflush(stdout) == 0;
}

}  // namespace

int runTokens(std::span<const std::string_view> args) {
    const bool asText = !args.empty() && args[0] == "--text";
    if (asText) args = args.subspan(1);
    if (args.size() != 1) {
        std::fputs(kUsage.data(), stderr);
        return kExitUsage;
    }
    const std::string path(args[0]);
    std::u16string source;
    try {
        source = decodeScriptText(readFileBytes(path));
    } catch (const InputError& e) {
        printError(path + ": " + e.what());
        return kExitNoInput;
    }
    bool written;
    try {
        ZLS_TokenParser parser;
        const std::vector<Token> tokens = parser.Parse(source);
        if (asText) {
            const std::string lines = tokenLines(tokens);
            written = writeOut(lines.data(), lines.size());
        } else {
            MemoryStream stream;
            parser.SaveTokenList(tokens, stream);
            written = writeOut(stream.buffer().data(), stream.length());
        }
    } catch (const HostError& e) {
        printError(path + ": " + utf16ToUtf8(e.message()));
        return kExitScriptError;
    }
    if (!written) {
        printError(std::string(kCannotWrite) + std::strerror(errno));
        return kExitOutput;
    }
    return kExitOk;
}

}  // namespace zoka::zls
