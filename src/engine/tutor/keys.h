#pragma once
// The keys the tutor acts on; the window maps its toolkit's keys onto them and every other key to Other.
namespace orvane {

enum class Key {
    Other,
    Backspace, Enter, Esc, PageDown, Insert,
    Left, Up, Right, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12
};

} // namespace orvane
