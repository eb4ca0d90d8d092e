#include "ui/caption_label.h"

#include <QEvent>
#include <QPainter>
#include <QTextLine>

namespace orvane {

void drawPlainBox(QPainter &painter, const QRect &r, const QColor &edge)
{
    painter.fillRect(r.left(), r.top(), r.width(), 1, edge);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, edge);
    painter.fillRect(r.left(), r.top() + 1, 1, r.height() - 2, edge);
    painter.fillRect(r.right(), r.top() + 1, 1, r.height() - 2, edge);
}

bool CaptionLabel::drawnHere() const
{
    const bool plainFrame = frameShape() == QFrame::NoFrame
                            || (frameShape() == QFrame::Box && frameShadow() == QFrame::Plain && lineWidth() == 1);
    const QString &caption = text();
    return plainFrame && isEnabled() && textFormat() == Qt::PlainText && !wordWrap() && pixmap().isNull()
           && layoutDirection() == Qt::LeftToRight && !caption.contains(QLatin1Char('\n'))
           && !caption.contains(QLatin1Char('\r')) && !caption.contains(QLatin1Char('\t'));
}

QRect CaptionLabel::textRect() const
{
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int inset = indent();
    if (inset < 0 && frameWidth() > 0)
        inset = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    if (inset > 0) {
        const Qt::Alignment a = alignment();
        if (a & Qt::AlignLeft)
            r.setLeft(r.left() + inset);
        if (a & Qt::AlignRight)
            r.setRight(r.right() - inset);
        if (a & Qt::AlignTop)
            r.setTop(r.top() + inset);
        if (a & Qt::AlignBottom)
            r.setBottom(r.bottom() - inset);
    }
    return r;
}

const CaptionLabel::LaidOut &CaptionLabel::laidOut(const QString &caption)
{
    if (laidOutFor_ != size() || laidOutAlignment_ != alignment()) {
        laidOut_.clear();
        laidOutFor_ = size();
        laidOutAlignment_ = alignment();
    }
    if (const auto kept = laidOut_.constFind(caption); kept != laidOut_.constEnd())
        return **kept;
    if (laidOut_.size() >= kKept)
        laidOut_.clear();

    // Laid out and placed as QPainter::drawText places one line of plain text in a rectangle.
    auto made = std::make_shared<LaidOut>(caption, font(), this);
    QTextLayout &layout = made->layout;
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();

    const QRect r = textRect();
    const qreal width = line.naturalTextWidth(), height = line.height();
    const Qt::Alignment a = alignment();
    qreal x = 0, y = 0;
    if (a & Qt::AlignRight)
        x = r.width() - width;
    else if (a & Qt::AlignHCenter)
        x = (r.width() - width) / 2;
    if (a & Qt::AlignBottom)
        y = r.height() - height;
    else if (a & Qt::AlignVCenter)
        y = (r.height() - height) / 2;
    made->at = QPointF(r.x() + x, r.y() + y);
    made->clipped = width > r.width() || height > r.height();
    return **laidOut_.insert(caption, std::move(made));
}

void CaptionLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ContentsRectChange)
        laidOut_.clear();
    QLabel::changeEvent(event);
}

void CaptionLabel::paintEvent(QPaintEvent *event)
{
    if (!drawnHere()) {
        QLabel::paintEvent(event);
        return;
    }
    const QPalette::ColorGroup group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    QPainter painter(this);
    if (frameShape() == QFrame::Box)
        drawPlainBox(painter, frameRect(), palette().color(group, QPalette::WindowText));
    const QString &caption = text();
    if (caption.isEmpty())
        return;
    const LaidOut &shown = laidOut(caption);
    if (shown.clipped)
        painter.setClipRect(textRect(), Qt::IntersectClip);
    painter.setPen(QPen(palette().brush(group, foregroundRole()), 1));
    shown.layout.lineAt(0).draw(&painter, shown.at);
}

} // namespace orvane
