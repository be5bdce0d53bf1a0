/*
 * Draws a level as the width of a child bar inside a fixed-size holder. showLevelOf picks the
 * source of the level and setLevel turns it into pixels.
 */
#include "video/LevelMeter.h"

#include "model/QvliveModelLocator.h"
#include "skins/StyleClass.h"
#include "video/VideoView.h"
#include "vo/User.h"

#include <algorithm>
#include <cmath>

LevelMeter::LevelMeter(QSize holder, QWidget *parent) : QWidget(parent), m_bar(new QWidget(this))
{
    setFixedSize(holder);
    // A QWidget subclass needs this to paint its style sheet background.
    setAttribute(Qt::WA_StyledBackground);
    StyleClass::set(this, QStringLiteral("levelMeter"));
    m_bar->setAttribute(Qt::WA_StyledBackground);
    StyleClass::set(m_bar, QStringLiteral("levelMeterBar"));
    m_bar->setGeometry(0, 0, 0, holder.height());
}

void LevelMeter::setLevel(double level)
{
    // 37.9 gives 37, -3 gives 0 and 80 gives 50; NaN is caught before the int conversion.
    const int width = std::isfinite(level) ? std::clamp(int(level), 0, kMaxLevel) : 0;
    m_bar->setFixedSize(width, height());
}

void LevelMeter::showLevelOf(const VideoView &player)
{
    const auto user = player.user();
    if (!user) {
        setLevel(0);
        return;
    }
    const auto *model = QvliveModelLocator::getInstance();
    const auto self = model->currentUser();
    setLevel(self && self->id() == user->id() ? model->localMicActivityLevel() : player.micActivityLevel());
}
