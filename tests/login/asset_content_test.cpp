// Patch entries: the entry text read into an entry or refused, the presence
// check against the local file (length and digest), and the sum of what is
// still to download.

#include "login/asset_content.h"

#include "shell/diverse_platform_path.h"
#include "tests/login/login_fixtures.h"

namespace zoka::login {
namespace {

using test::u8;

class AssetContentTest : public test::LoginTest {};

struct Parsed {
    const char16_t* text;
    const char* url;
    const char* fileName;
    std::int32_t size;
};

// The part before the first bar is kept as the address exactly as written, the file name is what
// follows its last slash, and the size loses its grouping commas and outer blanks: "1,234,567"
// gives 1234567 and " 7 " gives 7. A scheme in capitals is accepted and stays in capitals.
TEST_F(AssetContentTest, EntryTextsGiveAddressNameAndSize) {
    const Parsed cases[] = {
        {u"a/b/x.ab|1,234,567", "a/b/x.ab", "x.ab", 1234567},
        {u"https://cdn.example/p/ui.ab|1,024", "https://cdn.example/p/ui.ab", "ui.ab", 1024},
        {u"HTTPS://cdn.example/ui.ab| 7 ", "HTTPS://cdn.example/ui.ab", "ui.ab", 7},
        {u"plain.ab|0", "plain.ab", "plain.ab", 0},
        // Further parts after a size are ignored.
        {u"https://h/x.ab|10|more|parts", "https://h/x.ab", "x.ab", 10},
        // A name may hold a comma (the cache splits its records at the last one).
        {u"https://h/a,b.ab|3", "https://h/a,b.ab", "a,b.ab", 3},
    };
    for (const Parsed& c : cases) {
        SCOPED_TRACE(u8(c.text));
        Ref<AssetContent> e = CreateAssetContent(c.text, AssetKind::Sound);
        // Ends the test on a null entry, because the checks below go through the pointer.
        ASSERT_TRUE(e);
        EXPECT_EQ(e->rt, AssetKind::Sound);
        EXPECT_EQ(u8(e->url), c.url);
        EXPECT_EQ(u8(e->fileName), c.fileName);
        EXPECT_EQ(e->size, c.size);
        EXPECT_FALSE(e->isStreamingAssets);
        // A missing file does not count as present, even for plain.ab, whose expected size is 0.
        EXPECT_FALSE(e->isExist);
        // The third part "more" is no digest, so this field stays empty while the entry itself
        // remains usable.
        EXPECT_EQ(e->sha256, "");
    }
}

struct Refused {
    const char16_t* text;
    const char* warning;
};

// The cases fall into four groups: no bar, a bad size, a refused address and a refused file name.
// The size 2,147,483,648 is one more than a signed 32-bit integer holds. The loopback address is
// refused too, since this test does not turn its setting on. The name is joined to the local
// folder, so "..", a backslash or a colon in it could lead somewhere else.
TEST_F(AssetContentTest, EntriesThatCannotBeUsedAreRefusedWithAWarning) {
    const Refused cases[] = {
        {u"a/b/x.ab", "format invalid url=a/b/x.ab"},
        {u"", "format invalid url="},
        {u"x.ab|12a", "patch entry size invalid, skipped: x.ab|12a"},
        {u"x.ab|", "patch entry size invalid, skipped: x.ab|"},
        {u"x.ab|-1", "patch entry size invalid, skipped: x.ab|-1"},
        {u"x.ab|2,147,483,648", "patch entry size invalid, skipped: x.ab|2,147,483,648"},
        {u"http://cdn.example/x.ab|1",
         "patch entry address refused, skipped: http://cdn.example/x.ab|1"},
        {u"http://127.0.0.1/x.ab|1",
         "patch entry address refused, skipped: http://127.0.0.1/x.ab|1"},
        {u"ftp://h/x.ab|1", "patch entry address refused, skipped: ftp://h/x.ab|1"},
        {u"file:///etc/x.ab|1", "patch entry address refused, skipped: file:///etc/x.ab|1"},
        {u"https://h/dir/|1", "patch entry file name refused, skipped: https://h/dir/|1"},
        {u"https://h/..|1", "patch entry file name refused, skipped: https://h/..|1"},
        {u"https://h/.|1", "patch entry file name refused, skipped: https://h/.|1"},
        {u"..|1", "patch entry file name refused, skipped: ..|1"},
        {u"https://h/a\\..\\b|1", "patch entry file name refused, skipped: https://h/a\\..\\b|1"},
        {u"https://h/c:x|1", "patch entry file name refused, skipped: https://h/c:x|1"},
        {u"https://h/a\tb|1", "patch entry file name refused, skipped: https://h/a\tb|1"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(u8(c.text));
        // The log gathers warnings across cases, so it is emptied first; a line left from the case
        // before would break the exact comparison below.
        log.clear();
        EXPECT_FALSE(CreateAssetContent(c.text, AssetKind::Image));
        EXPECT_EQ(warnings(), test::Lines{c.warning});
    }
    log.clear();
    // The NUL is added as a single character because a string built from a literal's pointer ends
    // at the first NUL. The text would then be cut before its bar and be refused for that reason,
    // not for its name.
    const std::u16string withNul = std::u16string(u"https://h/a") + u'\0' + u"b|1";
    EXPECT_FALSE(CreateAssetContent(withNul, AssetKind::Image));
    EXPECT_EQ(warnings().size(), 1u);
}

// Needs both conditions at once: the setting is on and the host is a loopback name or address,
// with or without a port. The setting alone does not open plain http to other hosts.
TEST_F(AssetContentTest, PlainHttpIsAcceptedOnlyToTheLoopbackHostWhenTheSettingAllowsIt) {
    LoginSettings::current().loopbackHttp = true;
    EXPECT_TRUE(CreateAssetContent(u"http://127.0.0.1:8080/p/x.ab|1", AssetKind::Cs));
    EXPECT_TRUE(CreateAssetContent(u"http://localhost/x.ab|1", AssetKind::Cs));
    EXPECT_TRUE(CreateAssetContent(u"http://[::1]:80/x.ab|1", AssetKind::Cs));
    // The host must match as a whole. This one begins with the loopback address but goes on, so a
    // prefix comparison would wrongly accept it.
    EXPECT_FALSE(CreateAssetContent(u"http://127.0.0.1.evil.example/x.ab|1", AssetKind::Cs));
    EXPECT_FALSE(CreateAssetContent(u"http://cdn.example/x.ab|1", AssetKind::Cs));
}

TEST_F(AssetContentTest, SettingsReadTheirVariables) {
    const auto env = [](const char* name) -> std::optional<std::string> {
        // The name goes through string_view to compare characters; == on two plain char pointers
        // would compare their addresses.
        if (std::string_view(name) == "ZOKA_PATCH_LOOPBACK_HTTP") return "1";
        if (std::string_view(name) == "ZOKA_LOGIN_SALT") return "Pepper";
        return std::nullopt;
    };
    const LoginSettings s = LoginSettings::fromEnvironment(env);
    EXPECT_TRUE(s.loopbackHttp);
    EXPECT_EQ(s.salt, u"Pepper");
    // A lookup that finds nothing stands for an environment without these variables: loopback
    // stays off and the salt takes its built-in default.
    const LoginSettings d =
        LoginSettings::fromEnvironment([](const char*) { return std::optional<std::string>(); });
    EXPECT_FALSE(d.loopbackHttp);
    EXPECT_EQ(d.salt, u"Quendarim");
}

// The StreamingAssetsPath prefix is replaced by the real folder plus AssetBundles. Such an entry
// is marked present although this test writes no file of 5 bytes for it.
TEST_F(AssetContentTest, APackagedEntryIsPresentAndLiesInTheStreamingAssets) {
    Ref<AssetContent> e =
        CreateAssetContent(u"StreamingAssetsPath/ui_main.ab|5", AssetKind::Interface);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->isStreamingAssets);
    EXPECT_TRUE(e->isExist);
    // The two strings are joined without a separator, so the folder path has to bring its own
    // trailing one.
    EXPECT_EQ(e->url, DiversePlatformPath::GetStreamingAssetsPath() + u"AssetBundles/ui_main.ab");
    EXPECT_EQ(u8(e->urlLocal()), (dirs.streaming() / "AssetBundles" / "ui_main.ab").string());
    // Dump runs its fields together with nothing between them, so the size 5 is followed directly
    // by "isExist".
    EXPECT_EQ(u8(e->Dump()), "ui_main.absize=5isExist=Trueurl=" + u8(e->url));
}

TEST_F(AssetContentTest, ALocalFileIsPresentOnlyWithExactlyTheSize) {
    test::ClientFolders::writeText(dirs.local() / "x.ab", "12345");
    // Presence is already worked out during creation, so the file has to be written before this
    // line.
    Ref<AssetContent> exact = CreateAssetContent(u"https://h/x.ab|5", AssetKind::Actor);
    Ref<AssetContent> longer = CreateAssetContent(u"https://h/x.ab|6", AssetKind::Actor);
    ASSERT_TRUE(exact && longer);
    EXPECT_TRUE(exact->isExist);
    EXPECT_FALSE(longer->isExist);  // the file is one byte short
    EXPECT_EQ(u8(exact->urlLocal()), (dirs.local() / "x.ab").string());
    EXPECT_EQ(u8(exact->Dump()), "x.absize=5isExist=Trueurl=https://h/x.ab");
    std::filesystem::remove(dirs.local() / "x.ab");
    // The flag is a stored result. Removing the file does not change it until CheckExist looks
    // again.
    exact->CheckExist();
    EXPECT_FALSE(exact->isExist);
}

TEST_F(AssetContentTest, ADigestPartMustMatchTheFile) {
    // SHA-256 of "12345".
    const std::u16string digest =
        u"5994471ABB01112AFCC18159F6CC74B4F511B99806DA59B3CAF5A9C173CACFC5";
    test::ClientFolders::writeText(dirs.local() / "x.ab", "12345");
    // The digest is given in capitals and stored in small letters, so a comparison with a computed
    // digest does not depend on the case used in the entry.
    Ref<AssetContent> good = CreateAssetContent(u"https://h/x.ab|5|" + digest, AssetKind::Cs);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->sha256, "5994471abb01112afcc18159f6cc74b4f511b99806da59b3caf5a9c173cacfc5");
    EXPECT_TRUE(good->isExist);

    // Five bytes again, so the length check still passes and the digest alone tells the files
    // apart.
    test::ClientFolders::writeText(dirs.local() / "x.ab", "12346");  // same length
    log.clear();
    good->CheckExist();
    EXPECT_FALSE(good->isExist);
    EXPECT_EQ(warnings(), test::Lines{"patch file digest mismatch: " + u8(good->urlLocal())});

    log.clear();
    // A malformed digest is dropped with a warning instead of refusing the entry. Presence then
    // rests on the length alone, and the changed file with its 5 bytes counts as present.
    Ref<AssetContent> odd = CreateAssetContent(u"https://h/x.ab|5|abc", AssetKind::Cs);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->sha256, "");
    EXPECT_TRUE(odd->isExist);
    EXPECT_EQ(warnings(),
              test::Lines{"patch entry digest ignored, not 64 hex digits: https://h/x.ab|5|abc"});
}

TEST_F(AssetContentTest, KindsAreFoundByTheirExactName) {
    EXPECT_EQ(assetKindByName(u"Cs"), AssetKind::Cs);
    EXPECT_EQ(assetKindByName(u"Csv"), AssetKind::Csv);
    EXPECT_EQ(assetKindByName(u"Interface"), AssetKind::Interface);
    EXPECT_EQ(assetKindByName(u"Image"), AssetKind::Image);
    EXPECT_EQ(assetKindByName(u"Sound"), AssetKind::Sound);
    EXPECT_EQ(assetKindByName(u"Actor"), AssetKind::Actor);
    EXPECT_EQ(assetKindByName(u"Effect"), AssetKind::Effect);
    // Matching is case-sensitive, and MAX doubles as the answer for an unknown name. The text
    // "MAX" gives the same value, so callers cannot tell the two apart.
    EXPECT_EQ(assetKindByName(u"sound"), AssetKind::MAX);
    EXPECT_EQ(assetKindByName(u"MAX"), AssetKind::MAX);
}

// Each large size fits in 32 bits, but their sum of 4,000,000,000 is above the signed limit of
// 2,147,483,647 and would overflow there.
TEST_F(AssetContentTest, TheMissingBytesAreSummedIn64Bits) {
    test::ClientFolders::writeText(dirs.local() / "here.ab", "abc");
    PatchLists lists;
    lists[AssetKind::Interface].push_back(
        CreateAssetContent(u"https://h/a.ab|2,000,000,000", AssetKind::Interface));
    lists[AssetKind::Sound].push_back(
        CreateAssetContent(u"https://h/b.ab|2,000,000,000", AssetKind::Sound));
    // This file exists with its 3 bytes, so it adds nothing to the sum.
    lists[AssetKind::Sound].push_back(CreateAssetContent(u"https://h/here.ab|3", AssetKind::Sound));
    EXPECT_EQ(missingBytes(lists), 4'000'000'000);
    EXPECT_EQ(missingBytes({}), 0);
}

TEST_F(AssetContentTest, CacheRecordsTheLocalFileButNotAPackagedOne) {
    // The packaged entry goes first, while the record list is still empty; after the second call
    // an empty list could no longer show that it was skipped.
    CreateAssetContent(u"StreamingAssetsPath/p.ab|1", AssetKind::Sound)->Cache();
    EXPECT_TRUE(ABCache::Records().empty());
    CreateAssetContent(u"https://h/x.ab|1", AssetKind::Sound)->Cache();
    ASSERT_EQ(ABCache::Records().size(), 1u);
    EXPECT_EQ(ABCache::Records()[0].first, DiversePlatformPath::GetLocalDataPath() + u"x.ab");
    // The second half of a record is a day number, ten days after the day of the call.
    EXPECT_EQ(ABCache::Records()[0].second, ABCache::Today() + 10);
}

}  // namespace
}  // namespace zoka::login
