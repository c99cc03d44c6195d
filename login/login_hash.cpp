#include "login/login_hash.h"

#include <openssl/evp.h>

#include <array>
#include <string>

#include "core/binder.h"
#include "core/utf.h"
#include "login/login_settings.h"

namespace zoka::login {
namespace {

std::u16string digestBase64(const EVP_MD* md, std::u16string_view text) {
    const std::string bytes = utf16ToUtf8(text);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, md, nullptr);
    std::array<unsigned char, 4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1> encoded{};
    const int n = EVP_EncodeBlock(encoded.data(), digest.data(), static_cast<int>(length));
    return std::u16string(encoded.begin(), encoded.begin() + n);
}

std::u16string decimal(std::size_t n) {
    return utf8ToUtf16(std::to_string(n));
}

}  // namespace

std::u16string LoginHash::Sha1Base64(std::u16string_view text) {
    return digestBase64(EVP_sha1(), text);
}

std::u16string LoginHash::Md5Base64(std::u16string_view text) {
    return digestBase64(EVP_md5(), text);
}

std::u16string LoginHash::PasswordDigest(std::u16string_view loginName,
                                         std::u16string_view password) {
    return PasswordDigest(loginName, password, LoginSettings::current().salt);
}

std::u16string LoginHash::PasswordDigest(std::u16string_view loginName,
                                         std::u16string_view password, std::u16string_view salt) {
    std::u16string c = decimal(password.size());
    c.append(Sha1Base64(password)).append(salt).append(Md5Base64(loginName));
    c.append(decimal(loginName.size()));
    return Sha1Base64(c);
}

const HostType& loginHashType() {
    static const HostType type = describe<Object>(
        u"", u"LoginHash",
        [](TypeBuilder<Object>& b) {
            b.staticMethod(u"Sha1Base64",
                           [](std::u16string_view text) { return LoginHash::Sha1Base64(text); })
                .staticMethod(u"Md5Base64",
                              [](std::u16string_view text) { return LoginHash::Md5Base64(text); })
                .staticMethod(u"PasswordDigest",
                              [](std::u16string_view name, std::u16string_view password) {
                                  return LoginHash::PasswordDigest(name, password);
                              });
        },
        TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(loginHashType())

}  // namespace zoka::login
