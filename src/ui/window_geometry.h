#pragma once
// What every window of the program shares: places given in twips (15 to a pixel at 96 dots per
// inch), named widgets put at their places, and the built-in pictures with a plain stand-in.
#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

namespace orvane {

int px(int twips);
QRect twipsRect(int left, int top, int width, int height);

// Names the widget and puts it at its place; returns it.
template <typename W>
W *place(W *widget, const QString &name, int left, int top, int width, int height)
{
    widget->setObjectName(name);
    widget->setGeometry(twipsRect(left, top, width, height));
    return widget;
}

// A built-in picture (":/..."), decided from its content, or a plain stand-in of `size` in
// `standIn` while the artwork is not built in.
QPixmap builtInPicture(const QString &resource, QSize size, QColor standIn);

} // namespace orvane
