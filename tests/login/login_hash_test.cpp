// The login password digest with its salt.

#include "login/login_hash.h"

#include "core/reflection.h"

#include "tests/login/login_fixtures.h"

namespace zoka::login {
namespace {

using test::u8;

class LoginHashTest : public test::LoginTest {};

TEST_F(LoginHashTest, DigestsOfKnownTexts) {
    EXPECT_EQ(LoginHash::Sha1Base64(u""), u"2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
    EXPECT_EQ(LoginHash::Md5Base64(u""), u"1B2M2Y8AsgTpgAmY7PhCfg==");
    EXPECT_EQ(LoginHash::Sha1Base64(u"abc"), u"qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    // UTF-8 bytes of the text: "é" is C3 A9.
    EXPECT_EQ(LoginHash::Md5Base64(u"é"), LoginHash::Md5Base64(u"\u00e9"));
    EXPECT_NE(LoginHash::Md5Base64(u"é"), LoginHash::Md5Base64(u"e"));
}

TEST_F(LoginHashTest, PasswordDigestsOfKnownInputs) {
    EXPECT_EQ(LoginHash::PasswordDigest(u"", u""), u"FCwRkTMSkhOQV9DvDZYiPxTFaVY=");
    EXPECT_EQ(LoginHash::PasswordDigest(u"A_3_x9", u"tok123"), u"BqZl9zvL4tnYrhM7mvlz9Pbbg50=");
}

TEST_F(LoginHashTest, ThePasswordDigestIsBuiltInItsFourSteps) {
    const std::u16string name = u"玩家名";  // 3 UTF-16 units, 9 UTF-8 bytes
    const std::u16string password = u"pw";
    const std::u16string c =
        u"2" + LoginHash::Sha1Base64(password) + u"Quendarim" + LoginHash::Md5Base64(name) + u"3";
    EXPECT_EQ(LoginHash::PasswordDigest(name, password), LoginHash::Sha1Base64(c));
}

TEST_F(LoginHashTest, TheSaltIsASetting) {
    const std::u16string standard = LoginHash::PasswordDigest(u"A_3_x9", u"tok123");
    EXPECT_EQ(LoginHash::PasswordDigest(u"A_3_x9", u"tok123", u"Quendarim"), standard);
    LoginSettings::current().salt = u"Other";
    EXPECT_NE(LoginHash::PasswordDigest(u"A_3_x9", u"tok123"), standard);
    EXPECT_EQ(LoginHash::PasswordDigest(u"A_3_x9", u"tok123"),
              LoginHash::PasswordDigest(u"A_3_x9", u"tok123", u"Other"));
}

TEST_F(LoginHashTest, NothingIsLogged) {
    (void)LoginHash::PasswordDigest(u"A_3_x9", u"tok123");
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace
}  // namespace zoka::login

namespace zoka::login {
namespace {

TEST_F(LoginHashTest, ScriptsReachTheDigestByName) {
    const HostType* type = HostType::findByName(u"LoginHash");
    ASSERT_EQ(type, &loginHashType());
    const MethodInfo* digest = reflect::findMethod(*type, u"PasswordDigest");
    ASSERT_TRUE(digest);
    const Var args[] = {Var(String::make(u"A_3_x9")), Var(String::make(u"tok123"))};
    EXPECT_EQ(reflect::textOf(reflect::invoke(*digest, Var(), args))->text(),
              u"BqZl9zvL4tnYrhM7mvlz9Pbbg50=");
}

}  // namespace
}  // namespace zoka::login
