#pragma once
// A label for the main window's captions. It draws as QLabel draws plain text in no frame or a plain box,
// but keeps each caption it has shown laid out (shaped and placed) and draws its box as four filled edges:
// the hint letters, the character cells and the practice line repaint on every key, and laying their text
// out again each time was most of what they cost.
#include <QHash>
#include <QLabel>
#include <QPointF>
#include <QTextLayout>
#include <memory>

class QPainter;

namespace orvane {

// A one-pixel box around the inside of `r`, as QFrame draws a plain Box: four filled edges, no pen.
void drawPlainBox(QPainter &painter, const QRect &r, const QColor &edge);

class CaptionLabel : public QLabel {
public:
    explicit CaptionLabel(QWidget *parent) : QLabel(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct LaidOut {
        QTextLayout layout;
        QPointF at;         // where the line is drawn, placed as QLabel places it
        bool clipped;       // larger than the label's text area, so clipped to it as QLabel does
        LaidOut(const QString &caption, const QFont &font, QPaintDevice *device) : layout(caption, font, device) {}
    };
    bool drawnHere() const;   // plain one-line text in no frame or a plain box; QLabel draws the rest
    QRect textRect() const;   // where QLabel puts its text: the contents less margin and indent
    const LaidOut &laidOut(const QString &caption);

    // By caption: a hint box shows one of 26 letters, a cell one block, the practice line its line.
    static constexpr int kKept = 32;
    QHash<QString, std::shared_ptr<LaidOut>> laidOut_;
    QSize laidOutFor_;   // the size and alignment the kept captions were placed for
    Qt::Alignment laidOutAlignment_;
};

} // namespace orvane
