#pragma once
// How the engine reports a failure it contains: a hook, a routine step, a
// message handler or a frame-phase task that threw is written to the engine
// log as one error line, and the frame goes on.

#include <string>
#include <string_view>

namespace zoka::engine {

class Node;

// `<prefix><name> of "<node's name>"`, or `<prefix><name>` without a node.
std::string subjectText(std::string_view prefix, std::string_view name, const Node* node);

// Writes the subject text, ": " and `what` as an error line.
void logFailure(std::string_view prefix, std::string_view name, const Node* node,
                std::string_view what);

// The text of the exception being handled; call only inside a catch block.
std::string currentFailureText();

// Runs `f`; a failure escaping it is logged as above. False when it failed.
template <class F>
bool runGuarded(std::string_view prefix, std::string_view name, const Node* node, F&& f) noexcept {
    try {
        f();
        return true;
    } catch (...) {
        logFailure(prefix, name, node, currentFailureText());
        return false;
    }
}

}  // namespace zoka::engine
