// Files and classes: using lines, namespaces, attributes and the NotScipt
// mark at file level; class and interface headers with their bases; class
// bodies with modifiers, constructors, functions, fields and properties.
//
// Nothing in a file is passed over unread: a token that begins no
// declaration is an error, and a member that fails makes the file fail
// (after the rest of the file has been compiled, so that every error of the
// file is logged at once).

#include <algorithm>
#include <array>

#include "core/exception.h"
#include "script/compiler/detail/expression_compiler.h"
#include "script/compiler/detail/file_compiler.h"
#include "script/compiler/detail/messages.h"
#include "script/compiler/detail/statement_compiler.h"

namespace zoka::detail {
namespace {

enum class Modifier { None, Public, Private, Static };

struct ModifierInfo {
    std::u16string_view text;
    TokenType kind;
    Modifier effect;
};

// Modifiers of members. The engine knows public, private and static; the
// rest are C# modifiers that change nothing here, except const, which makes
// a member static as in C#.
constexpr std::array<ModifierInfo, 15> kMemberModifiers{{
    {u"public", TokenType::KEYWORD, Modifier::Public},
    {u"private", TokenType::KEYWORD, Modifier::Private},
    {u"static", TokenType::KEYWORD, Modifier::Static},
    {u"new", TokenType::KEYWORD, Modifier::None},
    {u"const", TokenType::IDENTIFIER, Modifier::Static},
    {u"protected", TokenType::IDENTIFIER, Modifier::None},
    {u"internal", TokenType::IDENTIFIER, Modifier::None},
    {u"override", TokenType::IDENTIFIER, Modifier::None},
    {u"virtual", TokenType::IDENTIFIER, Modifier::None},
    {u"abstract", TokenType::IDENTIFIER, Modifier::None},
    {u"sealed", TokenType::IDENTIFIER, Modifier::None},
    {u"readonly", TokenType::IDENTIFIER, Modifier::None},
    {u"extern", TokenType::IDENTIFIER, Modifier::None},
    {u"volatile", TokenType::IDENTIFIER, Modifier::None},
    {u"unsafe", TokenType::IDENTIFIER, Modifier::None},
}};

// Modifiers of classes at file level.
constexpr std::array<ModifierInfo, 7> kClassModifiers{{
    {u"public", TokenType::KEYWORD, Modifier::None},
    {u"private", TokenType::KEYWORD, Modifier::None},
    {u"static", TokenType::KEYWORD, Modifier::None},
    {u"internal", TokenType::IDENTIFIER, Modifier::None},
    {u"abstract", TokenType::IDENTIFIER, Modifier::None},
    {u"sealed", TokenType::IDENTIFIER, Modifier::None},
    {u"partial", TokenType::IDENTIFIER, Modifier::None},
}};

template <std::size_t N>
const ModifierInfo* modifierOf(const std::array<ModifierInfo, N>& table, const Token& t) {
    for (const ModifierInfo& m : table)
        if (m.kind == t.type && m.text == t.text) return &m;
    return nullptr;
}

}  // namespace

I FileCompiler::FindBlock(I start) {
    if (!c_.has(start)) return -1;
    const std::u16string& opener = c_.tok(start).text;
    const std::u16string_view closer = opener == u"[" ? u"]" : opener == u"(" ? u")" : u"}";
    int count = 0;
    for (I d = start; d < c_.size(); ++d) {
        if (c_.tok(d).type != TokenType::PUNCTUATION) continue;
        if (c_.tok(d).text == opener) {
            ++count;
        } else if (c_.tok(d).text == closer) {
            if (count == 1) return d;
            --count;
        }
    }
    return -1;
}

std::vector<TypeRef> FileCompiler::_FileCompiler(std::u16string_view filename, bool embDebugToken,
                                                 bool onlyGotType) {
    std::vector<TypeRef> result;
    std::vector<I> namespaceEnds;
    bool skip = false;
    for (I a = 0; a >= 0 && a < c_.size();) {
        const Token& t = c_.tok(a);
        if (c_.isPunct(a, u";")) {
            ++a;
        } else if (!namespaceEnds.empty() && a == namespaceEnds.back()) {
            namespaceEnds.pop_back();
            ++a;
        } else if (c_.isKeyword(a, u"using")) {
            a = usingLine(a);
        } else if (t.type == TokenType::IDENTIFIER && t.text == u"namespace") {
            const I open = namespaceHeader(a);
            if (open >= 0) namespaceEnds.push_back(c_.view.partner(open));
            a = open < 0 ? -1 : open + 1;
        } else if (c_.isPunct(a, u"[")) {
            // An attribute; [NotScipt] and [ZOKA.NotScipt] mark every class
            // after them in the file as host-only.
            const I close = c_.groupEnd(a, c_.size() - 1);
            if (close < 0) c_.LogError(msg::kUnmatchedBracket, a, a);
            if (c_.has(a + 1) && (c_.tok(a + 1).text == u"NotScipt" ||
                                  (c_.tok(a + 1).text == u"ZOKA" && c_.has(a + 3) &&
                                   c_.tok(a + 3).text == u"NotScipt")))
                skip = true;
            a = close < 0 ? -1 : close + 1;
        } else if (modifierOf(kClassModifiers, t)) {
            ++a;
        } else if (c_.isKeyword(a, u"class") || c_.isKeyword(a, u"interface")) {
            const I end = classAt(a, filename, embDebugToken, onlyGotType, skip, result);
            a = end < 0 ? -1 : end + 1;
        } else {
            c_.LogError(msg::kUnexpectedToken, a, a);
            a = -1;
        }
    }
    if (c_.failed) c_.raise(std::u16string(msg::kFileDidNotCompile) + std::u16string(filename));
    return result;
}

// using A.B.C; the names are read and carry no meaning.
I FileCompiler::usingLine(I a) {
    I d = a + 1;
    while (c_.isKind(d, TokenType::IDENTIFIER) || c_.isKind(d, TokenType::TYPE) ||
           c_.isPunct(d, u"."))
        ++d;
    if (d == a + 1 || !c_.isPunct(d, u";")) {
        c_.LogError(msg::kUnexpectedToken, std::min(d, c_.size() - 1), std::min(d, c_.size() - 1));
        return -1;
    }
    return d + 1;
}

// namespace A.B { ... }: the index of its "{"; classes inside it are
// compiled as at file level.
I FileCompiler::namespaceHeader(I a) {
    I d = a + 1;
    while (c_.isKind(d, TokenType::IDENTIFIER) || c_.isKind(d, TokenType::TYPE) ||
           c_.isPunct(d, u"."))
        ++d;
    if (d == a + 1 || !c_.isPunct(d, u"{") || c_.view.partner(d) < 0) {
        c_.LogError(msg::kUnexpectedToken, a, std::min(d, c_.size() - 1));
        return -1;
    }
    return d;
}

I FileCompiler::classAt(I a, std::u16string_view filename, bool embDebugToken, bool onlyGotType,
                        bool skip, std::vector<TypeRef>& result) {
    const I nameAt = a + 1;
    const bool named =
        (c_.isKind(nameAt, TokenType::IDENTIFIER) || c_.isKind(nameAt, TokenType::TYPE)) &&
        c_.tok(nameAt).text.find(u'<') == std::u16string::npos;
    if (!named) {
        c_.LogError(msg::kUnexpectedToken, a, std::min(nameAt, c_.size() - 1));
        return -1;
    }
    I lbrace = nameAt + 1;
    while (c_.has(lbrace) && !c_.isPunct(lbrace, u"{")) ++lbrace;
    const I iend = FindBlock(lbrace);
    if (iend < 0) {
        c_.failed = true;
        c_.env.logger().Log_Error(std::u16string(filename) + std::u16string(msg::kFileEndNotFound));
        return -1;
    }
    if (skip) return iend;
    std::vector<TypeRef> bases;
    if (!onlyGotType && !baseTypes(c_.tok(nameAt).text, nameAt + 1, lbrace, bases)) return iend;
    result.push_back(Compiler_Class(c_.tok(nameAt).text, c_.isKeyword(a, u"interface"), bases,
                                    filename, lbrace, iend, embDebugToken, onlyGotType));
    return iend;
}

namespace {

// Whether `type` is the class named `name` or derives from it through the
// declared bases of script classes.
bool reaches(const IZLS_Type& type, std::u16string_view name) {
    std::vector<const IZLS_Type*> pending{&type};
    std::vector<const IZLS_Type*> seen;
    while (!pending.empty()) {
        const IZLS_Type* t = pending.back();
        pending.pop_back();
        const auto* cls = dynamic_cast<const ZLS_Type_Class*>(t);
        if (!cls || std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
        if (cls->keyword() == name) return true;
        seen.push_back(t);
        for (const TypeRef& b : cls->baseTypes()) pending.push_back(b.get());
    }
    return false;
}

}  // namespace

// ": A, B" between the class name and its "{"; every base must be a type,
// and none may lead back to the class itself (C# refuses a circular base,
// and the class records would hold each other for ever).
bool FileCompiler::baseTypes(std::u16string_view classname, I from, I lbrace,
                             std::vector<TypeRef>& bases) {
    if (from == lbrace) return true;
    if (!c_.isPunct(from, u":") || (lbrace - from) % 2 != 0) {
        c_.LogError(msg::kUnexpectedToken, from, lbrace - 1);
        return false;
    }
    for (I d = from + 1; d < lbrace; d += 2) {
        if (!c_.isKind(d, TokenType::TYPE) && !c_.isKind(d, TokenType::IDENTIFIER)) {
            c_.LogError(msg::kUnexpectedToken, d, d);
            return false;
        }
        IZLS_Type* type = c_.typeNamed(c_.tok(d).text, d, d);
        if (!type) return false;
        if (reaches(*type, classname)) {
            c_.LogError(msg::kCircularBase, d, d);
            return false;
        }
        bases.push_back(TypeRef(type));
        if (d + 1 < lbrace && !c_.isPunct(d + 1, u",")) {
            c_.LogError(msg::kUnexpectedToken, d + 1, d + 1);
            return false;
        }
    }
    return true;
}

TypeRef FileCompiler::Compiler_Class(std::u16string_view classname, bool bInterface,
                                     const std::vector<TypeRef>& basetype,
                                     std::u16string_view filename, I ibegin, I iend,
                                     bool EmbDebugToken, bool onlyGotType) {
    // A class registered under the name is reused: a recompiled class keeps
    // its identity and handle.
    Ref<ZLS_Type_Class> cls(dynamic_cast<ZLS_Type_Class*>(c_.env.GetTypeByKeywordQuiet(classname)));
    if (!cls)
        cls = make<ZLS_Type_Class>(std::u16string(classname), bInterface, std::u16string(filename));
    if (onlyGotType) return cls;
    cls->SetBaseType(basetype);
    cls->compiled = false;
    cls->stype().functions.clear();
    cls->stype().members.clear();
    if (EmbDebugToken) cls->EmbDebugToken(c_.view.source());
    const bool failedBefore = c_.failed;
    c_.failed = false;
    classBody(*cls, ibegin, iend);
    cls->compiled = !c_.failed;
    c_.failed = c_.failed || failedBefore;
    return cls;
}

void FileCompiler::classBody(ZLS_Type_Class& cls, I ibegin, I iend) {
    bool bPublic = false;
    bool bStatic = false;
    for (I i = ibegin + 1; i >= 0 && i < iend;) {
        const Token& t = c_.tok(i);
        if (c_.isPunct(i, u";")) {
            ++i;
        } else if (c_.isPunct(i, u"[")) {
            // An attribute of a member.
            const I close = c_.groupEnd(i, iend - 1);
            if (close < 0) c_.LogError(msg::kUnmatchedBracket, i, i);
            i = close < 0 ? -1 : close + 1;
        } else if (const ModifierInfo* m = modifierOf(kMemberModifiers, t)) {
            if (m->effect == Modifier::Public) bPublic = true;
            if (m->effect == Modifier::Private) bPublic = false;
            if (m->effect == Modifier::Static) bStatic = true;
            ++i;
        } else if (t.type == TokenType::TYPE ||
                   (t.type == TokenType::IDENTIFIER && t.text == cls.keyword())) {
            i = member(cls, i, iend, bPublic, bStatic);
            bPublic = bStatic = false;
        } else {
            c_.LogError(msg::kUnexpectedToken, i, i);
            i = -1;
        }
    }
}

// A member from its type token (or the class name of a constructor); the
// index after it, or -1 when the rest of the class cannot be read.
I FileCompiler::member(ZLS_Type_Class& cls, I i, I iend, bool bPublic, bool bStatic) {
    const Token& t = c_.tok(i);
    const std::u16string& classname = cls.keyword();
    if (t.text == classname && c_.isPunct(i + 1, u"("))
        return function(cls, classname, i + 1, iend, bPublic, bStatic);
    TypeRef type(c_.env.GetTypeByKeyword(u"null"));
    I nameAt = i + 1;
    if (t.type == TokenType::TYPE && c_.isPunct(i + 1, u"[") && c_.isPunct(i + 2, u"]")) {
        type = TypeRef(c_.typeNamed(t.text + u"[]", i, i + 2));
        nameAt = i + 3;
    } else if (t.type == TokenType::TYPE && t.text != u"void") {
        type = TypeRef(c_.typeNamed(t.text, i, i));
    }
    if (!type) return -1;
    if (!c_.isKind(nameAt, TokenType::IDENTIFIER)) {
        const std::u16string text =
            classname + std::u16string(msg::kBadMemberName) + t.ToString() + t.SourcePos();
        if (c_.info) c_.info(text);
        c_.raise(text);
    }
    const std::u16string& name = c_.tok(nameAt).text;
    if (c_.isPunct(nameAt + 1, u"("))
        return function(cls, name, nameAt + 1, iend, bPublic, bStatic, type);
    if (c_.isPunct(nameAt + 1, u"{"))
        return property(cls, name, type, nameAt + 1, iend, bPublic, bStatic);
    if (c_.isPunct(nameAt + 1, u"=") || c_.isPunct(nameAt + 1, u";") ||
        c_.isPunct(nameAt + 1, u","))
        return fields(cls, nameAt, iend, type, bPublic, bStatic);
    c_.LogError(msg::kUnexpectedToken, nameAt + 1, nameAt + 1);
    return -1;
}

I FileCompiler::function(ZLS_Type_Class& cls, std::u16string_view name, I paren, I iend,
                         bool bPublic, bool bStatic, TypeRef returnType) {
    const I close = FindBlock(paren);
    if (close < 0 || close >= iend) {
        c_.LogError(msg::kUnmatchedBracket, paren, paren);
        return -1;
    }
    SType::Function f;
    f.bPublic = bPublic;
    f.bStatic = bStatic;
    // Kept so that a call can give back a lambda as the declared delegate.
    f._returntype = std::move(returnType);
    parameters(cls, paren, close, f);
    I next = close + 1;
    if (c_.isPunct(next, u"{")) {
        const I end = FindBlock(next);
        if (end < 0 || end >= iend) {
            c_.LogError(msg::kUnmatchedBracket, next, next);
            return -1;
        }
        // A body that fails is logged and fails the file; the other members
        // are still compiled, so that their errors are logged too.
        if (std::optional<ExprRef> body = statements_.Compiler_Expression_Block(next + 1, end - 1))
            f.expr_runtime = std::move(*body);
        next = end + 1;
    } else if (c_.isPunct(next, u";")) {
        ++next;
    } else {
        c_.raiseAt(cls.stype().filename + std::u16string(msg::kBadFunction), next);
    }
    if (cls.stype().functions.contains(name))
        throwError(ErrorKind::Argument, std::u16string(msg::kDuplicateKey) + std::u16string(name));
    cls.stype().functions.set(name, std::move(f));
    return next;
}

// Each parameter is its type's tokens and its name: "List<int> l", "int [ ] a".
void FileCompiler::parameters(ZLS_Type_Class& cls, I open, I close, SType::Function& f) {
    for (I p = open + 1; p < close;) {
        I end = p;
        while (end < close && !c_.isPunct(end, u",")) ++end;
        std::u16string keyword;
        for (I k = p; k < end - 1; ++k) keyword += c_.tok(k).text;
        IZLS_Type* type = end - p >= 2 && c_.isKind(end - 1, TokenType::IDENTIFIER)
                              ? c_.env.GetTypeByKeyword(keyword)
                              : nullptr;
        if (!type || (end < close && end + 1 == close))
            c_.raiseAt(cls.keyword() + std::u16string(msg::kBadParameter), open);
        f.addParameter(Ident::of(c_.tok(end - 1).text), TypeRef(type));
        p = end + 1;
    }
}

// T Name { get; set; }, with an optional initialiser after it. r is on at
// the start, turned on by get and off by private; the property is writable
// only when r and set are both on at the end.
I FileCompiler::property(ZLS_Type_Class& cls, std::u16string_view name, const TypeRef& type, I open,
                         I iend, bool bPublic, bool bStatic) {
    const I close = FindBlock(open);
    if (close < 0 || close >= iend) {
        c_.LogError(msg::kUnmatchedBracket, open, open);
        return -1;
    }
    bool r = true;
    bool s = false;
    for (I j = open + 1; j < close; ++j) {
        const Token& a = c_.tok(j);
        const bool accessor =
            a.type == TokenType::IDENTIFIER && (a.text == u"get" || a.text == u"set");
        const bool modifier =
            c_.isKeyword(j, u"private") || c_.isKeyword(j, u"public") ||
            (a.type == TokenType::IDENTIFIER && (a.text == u"protected" || a.text == u"internal"));
        if (!accessor && !modifier && !c_.isPunct(j, u";")) {
            c_.LogError(msg::kAccessorBody, j, close);
            return close + 1;
        }
        if (accessor && a.text == u"get") r = true;
        if (accessor && a.text == u"set") s = true;
        if (c_.isKeyword(j, u"private")) r = false;
    }
    SType::Member m{type, bPublic, bStatic, !(r && s), nullptr};
    I next = close + 1;
    if (c_.isPunct(next, u"=")) {
        next = initialiser(cls, next, iend, m);
        if (next < 0 || !c_.isPunct(next, u";")) {
            c_.LogError(msg::kUnexpectedToken, std::max(next, open), std::max(next, open));
            return -1;
        }
        ++next;
    }
    addMember(cls, name, std::move(m));
    return next;
}

// T a; T a = 1; T a = 1, b, c = 2;
I FileCompiler::fields(ZLS_Type_Class& cls, I nameAt, I iend, const TypeRef& type, bool bPublic,
                       bool bStatic) {
    for (;;) {
        SType::Member m{type, bPublic, bStatic, false, nullptr};
        I next = nameAt + 1;
        if (c_.isPunct(next, u"=") && (next = initialiser(cls, next, iend, m)) < 0) return -1;
        addMember(cls, c_.tok(nameAt).text, std::move(m));
        if (c_.isPunct(next, u";")) return next + 1;
        if (!c_.isPunct(next, u",") || !c_.isKind(next + 1, TokenType::IDENTIFIER)) {
            c_.LogError(msg::kUnexpectedToken, next, next);
            return -1;
        }
        nameAt = next + 1;
    }
}

// The initialiser after "=" runs to the next "," or ";" outside brackets;
// answers the index after it.
I FileCompiler::initialiser(ZLS_Type_Class& cls, I equals, I iend, SType::Member& m) {
    const I end = c_.expressionEnd(equals + 1, iend - 1);
    if (end < equals + 1) {
        c_.LogError(msg::kMissingOperand, equals, equals);
        return -1;
    }
    ExprRef value = expressions_.Compiler_Expression_Math(equals + 1, end, false);
    if (value) {
        m.expr_defvalue = std::move(value);
    } else {
        c_.failed = true;
        c_.logger.Log_Error(cls.keyword() + std::u16string(msg::kMemberDefinitionError));
    }
    return end + 1;
}

void FileCompiler::addMember(ZLS_Type_Class& cls, std::u16string_view name, SType::Member m) {
    if (cls.stype().members.contains(name))
        throwError(ErrorKind::Argument, std::u16string(msg::kDuplicateKey) + std::u16string(name));
    cls.stype().members.set(name, std::move(m));
}

}  // namespace zoka::detail
