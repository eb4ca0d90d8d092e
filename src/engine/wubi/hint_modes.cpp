#include "engine/wubi/hint_modes.h"

namespace orvane {
namespace {

void codesOff(HintModes &m)
{
    m.codesShown = false;
    m.codesAlways = false;
}

void picturesOff(HintModes &m)
{
    m.hintsShown = false;
    codesOff(m);
}

} // namespace

HintStep nextHintModes(const HintModes &now, HintEvent event)
{
    HintStep step{now};
    HintModes &m = step.modes;
    switch (event) {
    case HintEvent::F1:
        if (m.picturesAlways) {
            m.picturesAlways = false;
            m.picturesOnce = false;
            picturesOff(m);
        } else if (!m.picturesOnce) {
            m.picturesOnce = true;
            m.hintsShown = true;
            step.refresh = true;
        } else {
            m.picturesOnce = false;
            picturesOff(m);
        }
        break;
    case HintEvent::F2:
        if (!m.picturesAlways) {
            m.picturesAlways = true;
            m.hintsShown = true;
            step.refresh = true;
        } else {
            m.picturesAlways = false;
            picturesOff(m);   // a pending F1 stays pending: the next change of the box ends it
        }
        break;
    case HintEvent::F3:
        if (!m.hintsShown)
            break;
        step.hideCharts = true;
        if (m.codesAlways) {
            codesOff(m);   // the keys stay marked until the next change of the box
        } else if (m.codesShown) {
            codesOff(m);
            step.hideMarkers = true;
        } else {
            m.codesShown = true;
            step.refresh = true;
        }
        break;
    case HintEvent::F4:
        if (!m.hintsShown)
            break;
        step.hideCharts = true;
        if (m.codesAlways) {
            codesOff(m);
            step.hideMarkers = true;
        } else {
            m.codesAlways = true;
            m.codesShown = true;
            step.refresh = true;
        }
        break;
    case HintEvent::InputChanged:
        if (m.picturesOnce && !m.picturesAlways) {
            m.picturesOnce = false;
            picturesOff(m);
        }
        if (!m.codesAlways) {
            m.codesShown = false;
            step.hideMarkers = true;
        } else {
            m.codesShown = true;
        }
        break;
    case HintEvent::PracticeClosed:
        m.picturesAlways = false;
        picturesOff(m);   // a pending F1 stays pending, as after F2 off
        break;
    }
    return step;
}

} // namespace orvane
