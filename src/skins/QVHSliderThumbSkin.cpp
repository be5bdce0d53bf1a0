/*
 * The state's place in a fixed list gives an element number, which picks one of two pictures for
 * both measuring and painting.
 */
#include "skins/QVHSliderThumbSkin.h"

#include "assets/EmbedUtil.h"

#include <QPainter>

QVHSliderThumbSkin::QVHSliderThumbSkin() : PartSkin(QStringLiteral("disabled")) {}

int QVHSliderThumbSkin::imageElement() const
{
    static const QStringList states = {QStringLiteral("disabled"), QStringLiteral("down"), QStringLiteral("over"),
                                       QStringLiteral("up")};
    // A state not in the list gives -1 + 1 = 0, which picture() treats like the resting thumb.
    return int(states.indexOf(currentState())) + 1;
}

const AssetImage &QVHSliderThumbSkin::picture() const
{
    const int element = imageElement();
    return (element == 2 || element == 3) ? EmbedUtil::SLIDER_THUMB_HOVER : EmbedUtil::SLIDER_THUMB;
}

QSize QVHSliderThumbSkin::measuredSize() const
{
    const QImage image = picture().image();
    return image.isNull() ? picture().initialSize() : image.size();
}

void QVHSliderThumbSkin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture().image());
}
