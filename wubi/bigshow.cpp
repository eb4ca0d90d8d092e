#include "shell/main_window.h"

namespace orvane {

void MainWindow::Bigshow()
{
    if (BigHelp.isEmpty()) {
        model_.setChartsVisible(false);
        return;
    }
    static const QString names[kChartCount] = {QStringLiteral("横"), QStringLiteral("竖"), QStringLiteral("撇"),
                                               QStringLiteral("点"), QStringLiteral("折")};
    for (int i = 0; i < kChartCount; ++i)
        if (BigHelp == names[i]) {
            model_.showOnlyChart(static_cast<Chart>(i));
            return;
        }
    // Any other name leaves the charts as they are.
}

} // namespace orvane
