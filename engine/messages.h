#pragma once
// The engine layer's message texts, in one place so that tests and callers
// agree on them. A text ending in ": " is followed by the detail it names.

#include <string_view>

namespace zoka::engine::msg {

// Joining a folder with a relative path from outside input.
inline constexpr std::string_view kPathHasNul = "path contains a NUL character";
inline constexpr std::string_view kPathAbsolute = "path is not relative: ";
inline constexpr std::string_view kPathLeavesFolder = "path leaves its folder: ";
inline constexpr std::string_view kPathLeavesThroughLink =
    "path leaves its folder through a symbolic link: ";
inline constexpr std::string_view kPathBrokenLink =
    "path goes through a symbolic link that does not resolve: ";
inline constexpr std::string_view kPathUnresolvable = "path cannot be resolved: ";
inline constexpr std::string_view kFolderUnresolvable = "folder cannot be resolved: ";

// Configuring and creating the folders.
inline constexpr std::string_view kFolderUnknown = "no folder known for ";
inline constexpr std::string_view kFolderUnknownHint =
    ": set HOME, XDG_DATA_HOME, or the folder's option or variable";
inline constexpr std::string_view kOptionNeedsValue = "option needs a folder: ";
inline constexpr std::string_view kCannotCreateFolder = "cannot create folder ";

// Opening bundles and loading built-in resources.
inline constexpr std::string_view kBundleCannotRead = "cannot read bundle: ";
inline constexpr std::string_view kBundleCannotWrite = "cannot write bundle: ";
inline constexpr std::string_view kBundleNotABundle = "not a bundle (bad head or version)";
inline constexpr std::string_view kBundleTruncated = "bundle index runs past the end of the file";
inline constexpr std::string_view kBundleBadType = "bundle asset has an unknown type: ";
inline constexpr std::string_view kBundleDataOutside = "bundle asset data lies outside the file: ";
inline constexpr std::string_view kBundleDuplicateName = "bundle holds a name twice: ";
inline constexpr std::string_view kResourcePathRefused = "built-in resource path refused: ";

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
inline constexpr std::string_view kUnknownFailure = "unknown failure";
inline constexpr std::string_view kUnnamedRoutine = "(unnamed)";
// The hooks, as the failure lines name them.
inline constexpr std::string_view kHookWake = "wake";
inline constexpr std::string_view kHookEnable = "enable";
inline constexpr std::string_view kHookStart = "start";
inline constexpr std::string_view kHookFrame = "frame";
inline constexpr std::string_view kHookLateFrame = "late frame";
inline constexpr std::string_view kHookDisable = "disable";
inline constexpr std::string_view kHookDestroy = "destroy";
inline constexpr std::string_view kHookQuit = "quit";
inline constexpr std::string_view kHookPause = "pause";
inline constexpr std::string_view kHookContact = "2D contact";
inline constexpr std::string_view kHookTrigger = "2D trigger";

// Scene objects, routines, scenes and the frame runner.
inline constexpr std::string_view kNodeDestroyed = "the scene object has been destroyed";
inline constexpr std::string_view kReparentRefused = "parent refused for scene object ";
inline constexpr std::string_view kAttachmentNotNew = "an attachment can be added once, when new";
inline constexpr std::string_view kNotAnAttachment = "not an attachment type: ";
inline constexpr std::string_view kCopyIntoTemplate = "a copy cannot be put into a template";
inline constexpr std::string_view kRoutineOnInactive =
    "routine not started, its scene object is inactive: ";
inline constexpr std::string_view kRoutineUnknown = "no routine of that name: ";
inline constexpr std::string_view kSceneUnknown = "no scene registered as ";
inline constexpr std::string_view kSceneNotLoaded = "no loaded scene to unload named ";
inline constexpr std::string_view kTimeScaleRefused =
    "time scale refused (negative or not a number): ";
inline constexpr std::string_view kNoEngine = "no engine is running";
inline constexpr std::string_view kStepInsideFrame = "a frame cannot be run from inside a frame";

}  // namespace zoka::engine::msg
