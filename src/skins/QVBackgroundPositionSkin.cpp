/*
 * Lets the base centre the picture, then moves it on each axis whose keyword names an edge; any
 * other word leaves that axis centred.
 */
#include "skins/QVBackgroundPositionSkin.h"

#include "skins/StyleValue.h"

#include <QWidget>

void QVBackgroundPositionSkin::layoutBackgroundImage()
{
    ContainerBorderSkin::layoutBackgroundImage();
    if (!hasBackgroundImage())
        return;
    const QStringList words = StyleValue::toWordList(getStyle(QStringLiteral("backgroundPosition")));
    if (words.size() < 2 || (words.at(0) == QLatin1String("center") && words.at(1) == QLatin1String("center")))
        return;
    const QImage image = backgroundImage();
    const QMargins m = borderMetrics();
    QPoint at = imagePosition();
    // Edges are measured inside the border: in a container 200 wide with a border of 2, a 50 pixel
    // picture goes to x 2 for left and 148 for right.
    if (words.at(0) == QLatin1String("left"))
        at.setX(m.left());
    else if (words.at(0) == QLatin1String("right"))
        at.setX(container()->width() - m.right() - image.width());
    if (words.at(1) == QLatin1String("top"))
        at.setY(m.top());
    else if (words.at(1) == QLatin1String("bottom"))
        at.setY(container()->height() - m.bottom() - image.height());
    setImagePosition(at);
}
