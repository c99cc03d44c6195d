/*
 * Holds the wording of the engine layer's failures as string constants, with no logic of its own.
 * A caller completes a text with a detail such as a path or a name; a space at the end marks where
 * it goes, even where no colon stands before it. A text without that space is complete, or is
 * itself a piece that joins another text. The four texture texts are UTF-16, like the messages the
 * mesh code throws, and cannot be joined to the narrow ones without a conversion.
 */
#pragma once
// The engine layer's message texts, in one place so that tests and callers
// agree on them. A text ending in ": " is followed by the detail it names.

#include <string_view>

namespace zoka::engine::msg {

// Joining a folder with a relative path from outside input.
inline constexpr std::string_view kPathHasNul = "path contains a NUL character";
// For places that need a relative path; `kPathNotAbsolute` below serves the opposite demand.
inline constexpr std::string_view kPathAbsolute = "path is not relative: ";
// A path can leave its folder by its own steps, as `../x` does, or through a link on the way.
// Separate texts let the reader tell which it was.
inline constexpr std::string_view kPathLeavesFolder = "path leaves its folder: ";
inline constexpr std::string_view kPathLeavesThroughLink =
    "path leaves its folder through a symbolic link: ";
inline constexpr std::string_view kPathBrokenLink =
    "path goes through a symbolic link that does not resolve: ";
inline constexpr std::string_view kPathUnresolvable = "path cannot be resolved: ";
inline constexpr std::string_view kFolderUnresolvable = "folder cannot be resolved: ";
inline constexpr std::string_view kPathNotAbsolute = "path is not absolute: ";
inline constexpr std::string_view kPathOutsideFolders = "path lies outside the client's folders: ";
inline constexpr std::string_view kCacheNameless = "cache entry names no file: ";

// Configuring and creating the folders.
inline constexpr std::string_view kFolderUnknown = "no folder known for ";
// Goes after the folder's name, so it begins with the colon instead of ending in one: `no folder
// known for `, the name, then this. The variable names are plain text here and must be kept in
// step with the lookup they describe.
inline constexpr std::string_view kFolderUnknownHint =
    ": set HOME, XDG_DATA_HOME, or the folder's option or variable";
inline constexpr std::string_view kOptionNeedsValue = "option needs a folder: ";
inline constexpr std::string_view kCannotCreateFolder = "cannot create folder ";

// Reading and writing files.
inline constexpr std::string_view kCannotReadFile = "cannot read file: ";
inline constexpr std::string_view kCannotWriteFile = "cannot write file: ";
inline constexpr std::string_view kCannotDeleteFile = "cannot delete file: ";
inline constexpr std::string_view kNotAFile = "not a file: ";

// Opening bundles and loading built-in resources.
inline constexpr std::string_view kBundleCannotRead = "cannot read bundle: ";
inline constexpr std::string_view kBundleCannotWrite = "cannot write bundle: ";
// This text and the next take no detail, since they concern the bundle as a whole and not one
// asset.
inline constexpr std::string_view kBundleNotABundle = "not a bundle (bad head or version)";
inline constexpr std::string_view kBundleTruncated = "bundle index runs past the end of the file";
inline constexpr std::string_view kBundleBadType = "bundle asset has an unknown type: ";
inline constexpr std::string_view kBundleDataOutside = "bundle asset data lies outside the file: ";
inline constexpr std::string_view kBundleDuplicateName = "bundle holds a name twice: ";
// Differs from data outside the file: two assets of 60 bytes can each lie within 100 bytes of
// data, yet together they claim 120.
inline constexpr std::string_view kBundleDataTooLarge =
    "bundle asset sizes add up to more than its data: ";
// A sum that fits does not rule this out: two assets of 30 bytes at the same place add up to only
// 60 of 100 bytes and still overlap.
inline constexpr std::string_view kBundleDataShared = "bundle assets share data: ";
inline constexpr std::string_view kResourcePathRefused = "built-in resource path refused: ";

// Loading and saving the stored settings.
inline constexpr std::string_view kSettingsUnreadable =
    "stored settings cannot be read, starting empty: ";
// For a file that was read but whose content is wrong, where the text above is for one that could
// not be read. Both also tell the outcome, that the settings start empty.
inline constexpr std::string_view kSettingsDamaged =
    "stored settings file is damaged, starting empty: ";
inline constexpr std::string_view kSettingsNotSaved = "stored settings not saved: ";
// This and the five texts after it have no colon and name one fault each, so they read as the
// detail of a longer line: `stored settings file is damaged, starting empty: a key stands twice`.
inline constexpr std::string_view kSettingsTruncated = "the file ends inside an entry";
inline constexpr std::string_view kSettingsBadHead = "not a settings file";
inline constexpr std::string_view kSettingsBadType = "an entry has an unknown value type";
inline constexpr std::string_view kSettingsBadText = "a key or text is not UTF-8";
inline constexpr std::string_view kSettingsDuplicateKey = "a key stands twice";
inline constexpr std::string_view kSettingsTrailingBytes = "bytes follow the last entry";

// Web requests.
inline constexpr std::string_view kWebTimedOut = "request timed out";
// The status follows directly, as in `HTTP error 404`.
inline constexpr std::string_view kWebHttpStatus = "HTTP error ";
inline constexpr std::string_view kWebFailed = "request failed: ";
inline constexpr std::string_view kWebAborted = "request aborted";
inline constexpr std::string_view kWebNotPackaged = "address names no file of the package: ";

// Pictures, textures, screen reads and animation clips.
inline constexpr std::string_view kImageUnknownFormat = "not a PNG or JPEG picture";
// The limit is spelled out here and again in `kTextureBadSize`. Neither text follows a constant,
// so a new limit means changing both. By the wording 8192 itself is still allowed and 8193 is not.
inline constexpr std::string_view kImageTooLarge = "picture larger than 8192 pixels a side: ";
inline constexpr std::string_view kImagePngFailed = "PNG picture cannot be read: ";
inline constexpr std::string_view kImageJpegFailed = "JPEG picture cannot be read: ";
// Without a colon, so it can serve as the detail after `kImageJpegFailed`; progressive scans
// belong to JPEG.
inline constexpr std::string_view kImageTooManyScans = "too many progressive scans";
inline constexpr std::string_view kImageNotLoaded = "picture not loaded into texture ";
inline constexpr std::u16string_view kTextureBadSize = u"a texture side must be 1 to 8192 pixels";
inline constexpr std::u16string_view kTextureDestroyed = u"the texture has been destroyed";
inline constexpr std::u16string_view kTexturePixelCount =
    u"the pixels do not fill the texture's area";
inline constexpr std::u16string_view kTextureAreaOutside = u"the area lies outside the texture";
// Tells of a read that was cut down to the screen, not of one that was refused.
inline constexpr std::string_view kScreenReadOutside = "screen read clipped to the screen: ";
inline constexpr std::string_view kClipUnknown = "no animation clip named ";
inline constexpr std::string_view kClipEventNoReceiver = "animation event has no receiver: ";

// The device.
inline constexpr std::string_view kHostHasNoName = "this host has no name";

// Typed content and the asynchronous loads. The bundle texts are followed by
// the entry's name.
inline constexpr std::string_view kBundleNotOpened = "bundle not opened: ";
inline constexpr std::string_view kBundleClipUnreadable = "bundle clip entry does not read: ";
// For an entry that gives no path at all; the next text is for a path that matches no registered
// template.
inline constexpr std::string_view kBundleTemplateUnreadable =
    "bundle template entry names no path: ";
inline constexpr std::string_view kBundleTemplateUnknown =
    "bundle template entry names no registered template: ";

// Sound.
inline constexpr std::string_view kSoundSourceInactive =
    "sound not played, its source is inactive or disabled: ";
// Zero is not among the refused values, here or in `kTimeScaleRefused`, which uses the same words.
inline constexpr std::string_view kPitchRefused = "pitch refused (negative or not a number): ";

// The native side: messages from the platform, the phone bridge, permissions.
inline constexpr std::string_view kNativeNoEngine =
    "native message dropped, no engine is running: ";
// These texts follow a message on its way: an engine has to be running, then an active object has
// to be found, then that object needs a handler.
inline constexpr std::string_view kNativeNoObject = "native message to no active object: ";
inline constexpr std::string_view kNativeNoHandler = "native message without a handler: ";
inline constexpr std::string_view kNativeNoMember = "no such native member: ";
inline constexpr std::string_view kNativeBadArgument = "native call needs an integer argument: ";

// The main-thread inbox.
inline constexpr std::string_view kInboxTaskFailed = "main-thread task failed: ";

// Failures the frame runner contains. Each is followed by a name, then
// ` of "<scene object>"` where there is one, then ": " and the failure.
inline constexpr std::string_view kHookFailed = "hook failed: ";
inline constexpr std::string_view kRoutineFailed = "routine failed: ";
inline constexpr std::string_view kMessageFailed = "message handler failed: ";
inline constexpr std::string_view kTemplateFailed = "template builder failed: ";
inline constexpr std::string_view kSceneFailed = "scene builder failed: ";
inline constexpr std::string_view kPhaseWorkFailed = "frame phase work failed: ";
// Takes the place of the failure's own text where there is none to show, so that the line does not
// end at its colon.
inline constexpr std::string_view kUnknownFailure = "unknown failure";
// Takes the place of a routine's name, as in `routine failed: (unnamed) of "Door": unknown
// failure`.
inline constexpr std::string_view kUnnamedRoutine = "(unnamed)";
// The hooks, as the failure lines name them.
inline constexpr std::string_view kHookWake = "wake";
// These names stand in the middle of a line, so they carry no colon or capital: `hook failed: late
// frame of "Door": ` and then the failure.
inline constexpr std::string_view kHookEnable = "enable";
inline constexpr std::string_view kHookStart = "start";
inline constexpr std::string_view kHookFrame = "frame";
inline constexpr std::string_view kHookLateFrame = "late frame";
inline constexpr std::string_view kHookDisable = "disable";
inline constexpr std::string_view kHookDestroy = "destroy";
inline constexpr std::string_view kHookQuit = "quit";
inline constexpr std::string_view kHookPause = "pause";
// The 2D and 3D hooks have names of their own, so that a failure line tells which of the two
// called.
inline constexpr std::string_view kHookContact = "2D contact";
inline constexpr std::string_view kHookTrigger = "2D trigger";
inline constexpr std::string_view kHookContact3 = "3D contact";
inline constexpr std::string_view kHookTrigger3 = "3D trigger";

// Scene objects, routines, scenes and the frame runner.
inline constexpr std::string_view kNodeDestroyed = "the scene object has been destroyed";
inline constexpr std::string_view kReparentRefused = "parent refused for scene object ";
// Names two conditions at once: the attachment must be new, and it can be added only a single
// time.
inline constexpr std::string_view kAttachmentNotNew = "an attachment can be added once, when new";
inline constexpr std::string_view kNotAnAttachment = "not an attachment type: ";
// The two literals are joined into one text, so the space before the first closing quote is needed
// to keep `freed` and `when` apart.
inline constexpr std::string_view kAssetNotDestroyed =
    "only scene objects and textures are destroyed, textures at once; other assets are freed "
    "when nothing holds them";
inline constexpr std::string_view kAssetNotCopied = "only scene objects are instantiated";
inline constexpr std::string_view kCopyIntoTemplate = "a copy cannot be put into a template";
inline constexpr std::string_view kRoutineOnInactive =
    "routine not started, its scene object is inactive: ";
inline constexpr std::string_view kRoutineUnknown = "no routine of that name: ";
inline constexpr std::string_view kSceneUnknown = "no scene registered as ";
// Not the same as `kSceneUnknown`: a scene can be registered and still not be loaded, and then
// there is nothing to unload.
inline constexpr std::string_view kSceneNotLoaded = "no loaded scene to unload named ";
inline constexpr std::string_view kTimeScaleRefused =
    "time scale refused (negative or not a number): ";
// This text and the two after it are complete and take no detail.
inline constexpr std::string_view kNoEngine = "no engine is running";
inline constexpr std::string_view kOffMainThread =
    "the engine can only be used from its main thread";
inline constexpr std::string_view kStepInsideFrame = "a frame cannot be run from inside a frame";

}  // namespace zoka::engine::msg
