#include "common/VideoImageButton.h"

#include "assets/AssetImage.h"
#include "common/ClickRule.h"
#include "common/OnOffPictures.h"
#include "skins/AppSkinStyle.h"

#include <QMouseEvent>

VideoImageButton::VideoImageButton(QWidget *parent) : QLabel(parent)
{
    // Its pictures are white over a video: disabled, they darken to the disabled grey.
    setProperty(AppSkinStyle::kLightPicturesProperty, true);
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    connect(ClickRule::on(this), &ClickRule::clicked, this, &VideoImageButton::clicked);
}

void VideoImageButton::setPictures(const AssetImage &normal, const AssetImage &over)
{
    if (&normal != m_normalPicture || &over != m_overPicture)
        m_lit = false;
    m_normalPicture = &normal;
    m_overPicture = &over;
    showPicture();
}

void VideoImageButton::showSwitch(const OnOffPictures &pictures, bool on)
{
    setPictures(pictures.rest(on), pictures.over(on));
}

void VideoImageButton::showPicture()
{
    const AssetImage *wanted = picture();
    if (wanted == m_shown)
        return;
    m_shown = wanted;
    setPixmap(wanted ? wanted->pixmap() : QPixmap());
}

void VideoImageButton::enterEvent(QEnterEvent *event)
{
    m_over = m_lit = true;
    showPicture();
    QLabel::enterEvent(event);
}

void VideoImageButton::leaveEvent(QEvent *event)
{
    m_over = m_lit = false;
    showPicture();
    QLabel::leaveEvent(event);
}

// The press is the button's: the release that makes the click comes back to it, and the views
// below (a window's drag handle) do not take the press for themselves.
void VideoImageButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}
