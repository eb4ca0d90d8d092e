#include "ui/progress_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

constexpr int kLeftMargin = 46, kRightMargin = 46, kTopMargin = 30, kBottomMargin = 24;
constexpr int kIntervals = 5;       // grid lines between the bottom and the top of both axes
constexpr int kDayInset = 14;       // the first and the last day stand clear of the axes
constexpr double kDotRadius = 3.5;
const QColor kGrid(225, 228, 234), kAxis(120, 126, 136), kInk(60, 60, 60);

// The smallest round step (1, 1.2, 1.5 … 8 times a power of ten) of which `intervals` reach `value`.
double roundedUpStep(double value, int intervals)
{
    const double raw = value / intervals;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
        if (factor * magnitude >= raw)
            return factor * magnitude;
    return 10.0 * magnitude;
}

} // namespace

const QColor ProgressChart::kSpeedColour(30, 100, 220);
const QColor ProgressChart::kAccuracyColour(230, 110, 0);
const QString ProgressChart::kEmptyNotice = QStringLiteral("还没有练习记录");
const QString ProgressChart::kUnavailableNotice = QStringLiteral("练习记录无法使用");

ProgressChart::ProgressChart(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProgressChart::setDays(std::vector<DayFigures> days)
{
    days_ = std::move(days);
    update();
}

void ProgressChart::setRecordAvailable(bool available)
{
    recordAvailable_ = available;
    update();
}

QString ProgressChart::notice() const
{
    if (!recordAvailable_)
        return kUnavailableNotice;
    return days_.empty() ? kEmptyNotice : QString();
}

QRect ProgressChart::plotRect() const
{
    return rect().adjusted(kLeftMargin, kTopMargin, -kRightMargin, -kBottomMargin);
}

double ProgressChart::speedAxisTop() const
{
    double fastest = 0;
    for (const DayFigures &d : days_)
        fastest = std::max(fastest, d.speed);
    return fastest > 0 ? roundedUpStep(fastest, kIntervals) * kIntervals : 10.0;
}

double ProgressChart::accuracyAxisBottom() const
{
    double lowest = 100;
    for (const DayFigures &d : days_)
        lowest = std::min(lowest, d.accuracy);
    // As high as the lowest day allows, so that small changes near 100% still show, and with round steps;
    // strictly below it, so that no day lies on the floor of the chart.
    for (double bottom : {90.0, 75.0, 50.0})
        if (lowest > bottom)
            return bottom;
    return 0.0;
}

QPointF ProgressChart::pointOf(int day, Series series) const
{
    const QRectF plot = plotRect();
    const QDate first = days_.front().day, last = days_.back().day;
    const qint64 span = first.daysTo(last);
    const double left = plot.left() + kDayInset, width = plot.width() - 2 * kDayInset;
    const double x = span == 0 ? plot.center().x() : left + width * double(first.daysTo(days_[size_t(day)].day)) / double(span);
    const DayFigures &figures = days_[size_t(day)];
    const double share = series == Series::Speed
                             ? figures.speed / speedAxisTop()
                             : (figures.accuracy - accuracyAxisBottom()) / (100.0 - accuracyAxisBottom());
    return {x, plot.bottom() - share * plot.height()};
}

void ProgressChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(kGrid);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (const QString said = notice(); !said.isEmpty()) {
        p.setPen(kInk);
        p.drawText(rect(), Qt::AlignCenter, said);
        return;
    }
    drawAxes(p, plotRect());
    p.setRenderHint(QPainter::Antialiasing);
    drawSeries(p, Series::Speed);
    drawSeries(p, Series::Accuracy);
    drawLegend(p);
}

void ProgressChart::drawAxes(QPainter &p, const QRect &plot) const
{
    const QFontMetrics metrics(font());
    const double speedTop = speedAxisTop(), accuracyBottom = accuracyAxisBottom();
    for (int k = 0; k <= kIntervals; ++k) {
        const int y = plot.bottom() - int(std::lround(plot.height() * double(k) / kIntervals));
        p.setPen(k == 0 ? kAxis : kGrid);
        p.drawLine(plot.left(), y, plot.right(), y);
        const QRect label(0, y - metrics.height() / 2, kLeftMargin - 6, metrics.height());
        p.setPen(kSpeedColour);
        p.drawText(label, Qt::AlignRight | Qt::AlignVCenter, QString::number(speedTop * k / kIntervals));
        p.setPen(kAccuracyColour);
        p.drawText(label.translated(plot.right() + 6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(accuracyBottom + (100.0 - accuracyBottom) * k / kIntervals) + QLatin1Char('%'));
    }
    p.setPen(kAxis);
    p.drawLine(plot.left(), plot.top(), plot.left(), plot.bottom());
    p.drawLine(plot.right(), plot.top(), plot.right(), plot.bottom());

    // Day labels from the left, each where there is room after the one before.
    p.setPen(kInk);
    int freeFrom = 0;
    for (int day = 0; day < int(days_.size()); ++day) {
        const QString caption = days_[size_t(day)].day.toString(QStringLiteral("MM-dd"));
        const int width = metrics.horizontalAdvance(caption);
        const int x = int(std::lround(pointOf(day, Series::Speed).x()));
        if (x - width / 2 < freeFrom)
            continue;
        p.drawLine(x, plot.bottom(), x, plot.bottom() + 3);
        p.drawText(QRect(x - width / 2, plot.bottom() + 4, width, metrics.height()), Qt::AlignCenter, caption);
        freeFrom = x + width / 2 + 8;
    }
}

void ProgressChart::drawSeries(QPainter &p, Series series) const
{
    const QColor colour = series == Series::Speed ? kSpeedColour : kAccuracyColour;
    QPainterPath line;
    for (int day = 0; day < int(days_.size()); ++day) {
        const QPointF at = pointOf(day, series);
        if (day == 0)
            line.moveTo(at);
        else
            line.lineTo(at);
    }
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int day = 0; day < int(days_.size()); ++day)
        p.drawEllipse(pointOf(day, series), kDotRadius, kDotRadius);
}

void ProgressChart::drawLegend(QPainter &p) const
{
    const QFontMetrics metrics(font());
    const int y = kTopMargin / 2;
    int x = kLeftMargin;
    for (const auto &[colour, caption] : {std::pair{kSpeedColour, QStringLiteral("速度（字/分）")},
                                          std::pair{kAccuracyColour, QStringLiteral("正确率")}}) {
        p.setPen(QPen(colour, 2));
        p.drawLine(QPointF(x, y), QPointF(x + 18, y));
        p.setPen(kInk);
        const int width = metrics.horizontalAdvance(caption);
        p.drawText(QRect(x + 24, y - metrics.height() / 2, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, caption);
        x += 24 + width + 18;
    }
}

} // namespace orvane
