#pragma once
// Connects `Main`'s tips and sounds to this layer: its tips become
// `OneTipsBox` and `OneTipsTop`, and its sound clips load through the
// bundle registry. The boxes, the waiting mask and the music control are
// the behaviours on their templates and need nothing installed.

namespace zoka::ui {

// Installed once at start, by the program.
void installDialogs();

}  // namespace zoka::ui
