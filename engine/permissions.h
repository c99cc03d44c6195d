#pragma once
// Runtime permissions, as the headless phone's user answers them: a test (or
// the program's defaults) scripts the answer to each permission, a request
// gets that answer in the next frame as a native message (engine/
// native_messages.h) to the object the requester names, and a granted
// permission stays granted. The message is the answer's handler name with
// the permission as its text:
//
//   granted                      "OnPermissionGranted"
//   denied                       "OnPermissionDenied"
//   denied, do not ask again     "OnPermissionDeniedAndDontAskAgain"
//
// A permission without a scripted answer is denied; asking again for one
// that was granted is granted at once, whatever is scripted later.

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace zoka::engine {

class World;

class Permissions {
public:
    enum class Answer { Granted, Denied, DeniedAndDontAskAgain };

    static constexpr std::string_view kGranted = "OnPermissionGranted";
    static constexpr std::string_view kDenied = "OnPermissionDenied";
    static constexpr std::string_view kDeniedAndDontAskAgain = "OnPermissionDeniedAndDontAskAgain";

    Permissions() = default;
    Permissions(const Permissions&) = delete;
    Permissions& operator=(const Permissions&) = delete;

    void setAnswer(std::string permission, Answer answer);
    bool hasUserAuthorized(std::string_view permission) const;
    // The answer arrives in the next frame; `objectName` names the scene
    // object whose behaviours have the handlers (empty: none, the answer
    // only records a grant).
    void request(std::string permission, std::string objectName);

private:
    // Runs on the main thread when the answer arrives.
    void answered(World& world, const std::string& permission, const std::string& objectName,
                  Answer answer);

    std::map<std::string, Answer, std::less<>> answers_;
    std::set<std::string, std::less<>> granted_;
};

}  // namespace zoka::engine
