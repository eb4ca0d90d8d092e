#pragma once
// The learner's progress by day: speed (characters a minute) on the left axis, accuracy on the right,
// the days along the bottom as on a calendar, a legend above; a notice when there is nothing to draw.
#include <QColor>
#include <QWidget>
#include <vector>

#include "engine/record/learner_record.h"

namespace orvane {

class ProgressChart : public QWidget {
    Q_OBJECT
public:
    enum class Series { Speed, Accuracy };
    static const QColor kSpeedColour;
    static const QColor kAccuracyColour;
    static const QString kEmptyNotice;
    static const QString kUnavailableNotice;

    explicit ProgressChart(QWidget *parent = nullptr);

    void setDays(std::vector<DayFigures> days);
    const std::vector<DayFigures> &days() const { return days_; }
    // Without a record there are no days to draw, and the notice says that the record is unavailable.
    void setRecordAvailable(bool available);
    QString notice() const;   // what the chart says in place of the figures; empty while it draws them

    // The area inside the axes, and where the figure of one series on `day` (an index into days()) is drawn.
    QRect plotRect() const;
    QPointF pointOf(int day, Series series) const;
    // The speed axis runs from 0 up to speedAxisTop(), the accuracy axis from accuracyAxisBottom() up to 100%,
    // below every day's accuracy.
    double speedAxisTop() const;
    double accuracyAxisBottom() const;

    QSize sizeHint() const override { return {640, 240}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawAxes(QPainter &p, const QRect &plot) const;
    void drawSeries(QPainter &p, Series series) const;
    void drawLegend(QPainter &p) const;

    std::vector<DayFigures> days_;
    bool recordAvailable_ = true;
};

} // namespace orvane
