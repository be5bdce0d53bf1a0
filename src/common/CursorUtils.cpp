/*
 * Keeps at most one override cursor on the application and remembers the image changeCursor() was
 * last given. A direct applyCursor() call leaves that record as it was, so currentType() then
 * still names the earlier image.
 */
#include "common/CursorUtils.h"

#include "assets/AssetImage.h"

#include <QCursor>
#include <QGuiApplication>

#include <cmath>

const AssetImage *CursorUtils::s_currentType = nullptr;

void CursorUtils::changeCursor(const AssetImage *image, double offsetX, double offsetY)
{
    if (image == s_currentType)
        return;
    s_currentType = image;
    applyCursor(image, offsetX, offsetY);
}

void CursorUtils::applyCursor(const AssetImage *image, double offsetX, double offsetY)
{
    // Qt stacks override cursors; emptying the stack first keeps an older one from reappearing
    // later.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (!image)
        return;
    const QPixmap pixmap = image->pixmap();
    // An offset of -6 becomes hot spot 6; NaN, which has no defined int value, counts as 0.
    const int hotX = std::isnan(offsetX) ? 0 : int(-offsetX);
    const int hotY = std::isnan(offsetY) ? 0 : int(-offsetY);
    QGuiApplication::setOverrideCursor(pixmap.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(pixmap, hotX, hotY));
}

const AssetImage *CursorUtils::currentType()
{
    return s_currentType;
}
