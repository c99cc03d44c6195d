#pragma once
// LoginHash: the digest a password-based login sends instead of the
// password (scripts call it for the account panel's forms):
//
//   1. a = Sha1Base64(password)
//   2. b = a + salt + Md5Base64(loginName)
//   3. c = length of password + b + length of loginName (UTF-16 code
//      units, in decimal)
//   4. the digest is Sha1Base64(c)
//
// The salt is the setting ZOKA_LOGIN_SALT (login/login_settings.h), whose
// default matches the game server's. Nothing here logs its inputs, the salt
// or a digest.

#include <string>
#include <string_view>

#include "core/object.h"

namespace zoka::login {

class LoginHash {
public:
    // The UTF-8 bytes of `text` hashed, in standard Base64 with padding.
    static std::u16string Sha1Base64(std::u16string_view text);
    static std::u16string Md5Base64(std::u16string_view text);
    static std::u16string PasswordDigest(std::u16string_view loginName,
                                         std::u16string_view password);
    // The same with the salt given.
    static std::u16string PasswordDigest(std::u16string_view loginName,
                                         std::u16string_view password, std::u16string_view salt);
};

// The script face, the static type LoginHash.
const HostType& loginHashType();

}  // namespace zoka::login
