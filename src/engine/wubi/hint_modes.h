#pragma once
// The five hint switches that the keys F1 to F4 and typing move, and how they move them. Pictures of the
// next character show once (F1) or all the time (F2); its code shows once (F3) or all the time
// (F4). Codes are only ever shown with the pictures. "Once" lasts until the next change of the box.
namespace orvane {

struct HintModes {
    bool hintsShown = false;           // the hint area shows the next character's pictures
    bool picturesOnce = false;         // F1: shown for the next character only
    bool picturesAlways = false;       // F2: shown after every keystroke and new line
    bool codesShown = false;           // the code letters and keys are shown now
    bool codesAlways = false;          // F4: the code letters follow every keystroke

    friend bool operator==(const HintModes &, const HintModes &) = default;
};

enum class HintEvent {
    F1, F2, F3, F4,
    InputChanged,     // any change of the input box, typed or set by the program
    PracticeClosed,   // no text is open any more
};

// What an event asks of the window besides the new modes.
struct HintStep {
    HintModes modes;
    bool refresh = false;       // show the hints for the next character again
    bool hideMarkers = false;   // hide the key markers
    bool hideCharts = false;    // hide the region charts
};

HintStep nextHintModes(const HintModes &now, HintEvent event);

} // namespace orvane
