/*
 * Checks the headless screen, application and device: their defaults, what can be set on them and
 * what they record. Calls that would reach outside, such as playing a movie or opening an address,
 * are kept in lists that a test reads back in order. Tests that need one of these objects build
 * their own, so no setting leaks into the next test. Host addresses come either from a lookup
 * function the test puts in place or from the system's resolver, and both report failure as
 * HostLookupError.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/application.h"
#include "engine/device.h"
#include "engine/screen.h"

namespace zoka::engine {
namespace {

TEST(Screen, HeadlessDefaultsAndRecordedMovies) {
    Screen s;
    EXPECT_EQ(s.width(), 1280);
    EXPECT_EQ(s.height(), 720);
    EXPECT_EQ(s.orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(s.sleepTimeout(), Screen::kSystemSleepSetting);
    s.setSize(2400, 1080);
    s.setSleepTimeout(Screen::kNeverSleep);
    EXPECT_EQ(s.width(), 2400);
    // kNeverSleep was set above; its value of -1 is fixed here because scripts may see the plain
    // number.
    EXPECT_EQ(s.sleepTimeout(), -1);

    // The call only adds a request to the list. No scaling mode is passed, so the entry shows the
    // default, AspectFit.
    s.playFullScreenMovie(u"intro.mp4", Color::black(), MovieControlMode::CancelOnInput);
    ASSERT_EQ(s.movieRequests().size(), 1u);
    EXPECT_EQ(s.movieRequests()[0].path, u"intro.mp4");
    // Black is opaque: the fourth component is 1.
    EXPECT_EQ(s.movieRequests()[0].background, Color(0, 0, 0, 1));
    EXPECT_EQ(s.movieRequests()[0].mode, MovieControlMode::CancelOnInput);
    EXPECT_EQ(s.movieRequests()[0].scaling, MovieScalingMode::AspectFit);
}

TEST(Screen, RotationCanBeHeldToOneOrientation) {
    // What the client does on a notched screen.
    Screen s;
    // All four real orientations are allowed at first, so a client has to switch off the ones it
    // does not want.
    for (const auto o : {ScreenOrientation::Portrait, ScreenOrientation::PortraitUpsideDown,
                         ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight})
        EXPECT_TRUE(s.mayRotateTo(o));
    // With three of four switched off, LandscapeLeft is the only one left. Each call changes its
    // own orientation and leaves the others alone.
    s.setMayRotateTo(ScreenOrientation::LandscapeRight, false);
    s.setMayRotateTo(ScreenOrientation::Portrait, false);
    s.setMayRotateTo(ScreenOrientation::PortraitUpsideDown, false);
    s.setOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(s.mayRotateTo(ScreenOrientation::LandscapeLeft));
    EXPECT_FALSE(s.mayRotateTo(ScreenOrientation::LandscapeRight));
    EXPECT_FALSE(s.mayRotateTo(ScreenOrientation::Portrait));
    // Automatic rotation is no orientation of its own to allow.
    s.setMayRotateTo(ScreenOrientation::AutoRotation, true);
    // The request to allow it is ignored without an error, and the answer remains false.
    EXPECT_FALSE(s.mayRotateTo(ScreenOrientation::AutoRotation));
}

TEST(Application, OnlyThePhonePlatformsArePhones) {
    Application a;
    // The table has a row for each platform the enumeration lists, so a new platform needs a row
    // here as well.
    const std::pair<PlatformKind, bool> cases[] = {
        {PlatformKind::Linux, false},  {PlatformKind::Windows, false}, {PlatformKind::MacOS, false},
        {PlatformKind::Android, true}, {PlatformKind::IPhone, true},
    };
    for (const auto& [platform, phone] : cases) {
        a.setPlatform(platform);
        // The platform is printed as its number, which tells the rows apart when one fails.
        EXPECT_EQ(a.isPhonePlatform(), phone) << static_cast<int>(platform);
    }
}

TEST(Application, PlainHeadlessDefaultsAndARecordedBrowser) {
    Application a;
    EXPECT_EQ(a.platform(), PlatformKind::Linux);
    EXPECT_FALSE(a.isPhonePlatform());
    EXPECT_EQ(a.systemLanguage(), Language::English);
    EXPECT_EQ(a.internetReachability(), NetworkReachability::ViaLocalNetwork);
    EXPECT_EQ(a.version(), u"1.0.0");
    EXPECT_EQ(a.identifier(), u"zoka.zlclient");
    EXPECT_TRUE(a.analytics().enabled);
    EXPECT_TRUE(a.analytics().performanceReporting);
    EXPECT_FALSE(a.analytics().limitUserTracking);
    // Nothing is opened. Both addresses are kept in the order of the calls, and the second does
    // not replace the first.
    a.openUrl(u"https://example.org/register");
    a.openUrl(u"https://example.org/other");
    EXPECT_EQ(a.openedUrls(), (std::vector<std::u16string>{u"https://example.org/register",
                                                           u"https://example.org/other"}));
}

TEST(Device, MachineDefaultsAndAUniqueId) {
    Device d;
    EXPECT_GT(d.memorySizeMb(), 0);
    EXPECT_GE(d.processorCount(), 1);
    EXPECT_EQ(d.model(), u"Headless");
    // The id is 32 characters long and made of lower-case hexadecimal digits, without separators.
    EXPECT_EQ(d.uniqueId().size(), 32u);
    EXPECT_TRUE(std::all_of(d.uniqueId().begin(), d.uniqueId().end(), [](char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    }));
    // Another Device made in the same process gets another id, so the id belongs to the object and
    // is not read from the machine.
    EXPECT_NE(Device().uniqueId(), d.uniqueId());
}

TEST(Device, TheOwnHostLookupCanBeAnsweredByATest) {
    Device d;
    // The function given here answers in place of the real lookup, so the result does not depend
    // on the network of the machine that runs the test.
    d.setOwnHostLookup([] { return std::vector<std::string>{"10.0.0.2", "192.168.1.5"}; });
    EXPECT_EQ(d.ownHostAddresses(), (std::vector<std::string>{"10.0.0.2", "192.168.1.5"}));
    // Replaces the first function. What it throws reaches the caller of ownHostAddresses as the
    // same type.
    d.setOwnHostLookup([]() -> std::vector<std::string> { throw HostLookupError("no name"); });
    EXPECT_THROW(d.ownHostAddresses(), HostLookupError);
}

TEST(Device, HostNamesAreLookedUpByTheResolver) {
    // Numeric addresses are turned into themselves without asking a name server, so the test works
    // offline.
    const auto addresses = lookUpHost("127.0.0.1");
    EXPECT_EQ(addresses.front(), "127.0.0.1");
    EXPECT_EQ(lookUpHost("::1").front(), "::1");
    // A name the resolver refuses is a lookup error with the resolver's text.
    try {
        lookUpHost("");
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below cannot swallow it.
        FAIL() << "no error";
    } catch (const HostLookupError& e) {
        // Only the presence of a text is checked, since its wording belongs to the system and
        // differs between platforms.
        EXPECT_GT(std::string(e.what()).size(), 0u);
    }
}

}  // namespace
}  // namespace zoka::engine
