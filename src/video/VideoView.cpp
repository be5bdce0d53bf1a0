#include "video/VideoView.h"

VideoView::VideoView(QWidget *parent) : QWidget(parent) {}

void VideoView::playVideo(bool first)
{
    m_playing = true;
    m_lastFirst = first;
    ++m_playCount;
}

void VideoView::stopVideo()
{
    m_playing = false;
}
