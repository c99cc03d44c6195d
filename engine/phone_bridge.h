#pragma once
// The phone bridge: how the client reaches the phone's native side, by class
// and member names, as the platform's own code would. A class has static
// fields, which hold native objects, and static calls; a native object has
// calls that answer true or false, or nothing. The headless phone answers
// from this table:
//
//   static field  "currentActivity" of kPlayerClass   the activity object
//   call          "IsLiuHai" on the activity           whether the screen has a
//                                                      notch (none at first;
//                                                      `setNotched` sets it)
//   call          "finishAffinity" on the activity     nothing
//   static call   "exit" of "java.lang.System" (code)  the runner ends with
//                                                      that exit code at the
//                                                      end of the frame
//
// Any other class, field or method fails with a not-supported error naming
// it, as a missing native member would, and the callers catch it. Every
// member reached is recorded, in order, as "<class or object>.<member>";
// refused ones are not.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/var.h"

namespace zoka::engine {

class Engine;
class PhoneBridge;

// An object of the native side, as a static field gave it.
class NativeObject {
public:
    const std::string& name() const noexcept { return name_; }
    bool callBool(std::string_view method);
    void call(std::string_view method);

private:
    friend class PhoneBridge;
    NativeObject(PhoneBridge& bridge, std::string name)
        : bridge_(&bridge), name_(std::move(name)) {}

    PhoneBridge* bridge_;
    std::string name_;
};

class PhoneBridge {
public:
    // The class of the engine's player on the phone, which holds the activity.
    static constexpr std::string_view kPlayerClass = "zoka.engine.Player";
    static constexpr std::string_view kActivityField = "currentActivity";
    static constexpr std::string_view kActivity = "activity";
    static constexpr std::string_view kSystemClass = "java.lang.System";

    explicit PhoneBridge(Engine& engine) : engine_(engine) {}
    PhoneBridge(const PhoneBridge&) = delete;
    PhoneBridge& operator=(const PhoneBridge&) = delete;

    NativeObject staticField(std::string_view className, std::string_view field);
    void callStatic(std::string_view className, std::string_view method,
                    std::span<const Var> args = {});

    const std::vector<std::string>& calls() const noexcept { return calls_; }
    // The answer to the notch query.
    void setNotched(bool notched) noexcept { notched_ = notched; }

private:
    friend class NativeObject;
    // Records the member; throws when the headless phone has none of that name.
    void reach(std::string_view owner, std::string_view member, bool known);

    Engine& engine_;
    std::vector<std::string> calls_;
    bool notched_ = false;
};

}  // namespace zoka::engine
