#pragma once
// The main window's controls as the form lays them out: each one's objectName, place in twips, the part
// of the model it shows, and how it looks (art, font, colour). Listed from the bottom of the stack up: a
// later control lies above an earlier one.
#include <QColor>
#include <QRect>
#include <QString>
#include <vector>

#include "engine/tutor/main_window_model.h"
#include "engine/tutor/tutor.h"

namespace orvane {

struct ControlPlace {
    enum class Kind { Label, Cell, Picture };
    Kind kind;
    QString name;
    QRect twips;                              // left, top, width, height
    const LabelModel *label = nullptr;        // Label
    int cell = 0;                             // Cell: 1 .. 24
    const PictureModel *picture = nullptr;    // Picture
    // Picture: the built-in art it shows; for a hint picture, what shows while it has no file (the blank panel).
    QString art;
    bool hintPicture = false;                 // shows the decomposition picture the model names
    bool stretch = false;                     // scaled to the control's size
    Spot spot = Spot::Other;
    QString toolTip;
    // Label and Cell: the face, its size in points, the colour, the alignment and a box around it.
    QString font;
    double points = 10.5;
    QColor colour = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool framed = false;
};

std::vector<ControlPlace> mainWindowControls(const MainWindowModel &m);

// What a character cell looks like in each state: a block in white (untyped), grey (right) or red (wrong).
QColor cellColour(CellState state);

} // namespace orvane
