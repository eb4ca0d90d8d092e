#pragma once
// Key codes as the tutor's key handling sees them (the virtual-key numbers of the keyboard); the
// window maps its toolkit's keys onto them.
namespace orvane::key {

constexpr int Backspace = 8, Enter = 13, Esc = 27, PageDown = 34, Insert = 45;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40;
constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120,
              F10 = 121, F11 = 122, F12 = 123;

} // namespace orvane::key
