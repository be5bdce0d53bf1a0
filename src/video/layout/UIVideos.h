#pragma once

#include <QWidget>

class UIVideosLayoutArea;

// The video-wall area of room mode 2. This first form holds the wall's layout area; the wall's
// own controls come with the video wall. It registers itself as the model's `uiVideos` and asks
// a hosting web page, where there is one, to fit itself ("reSize").
class UIVideos : public QWidget
{
    Q_OBJECT
public:
    explicit UIVideos(QWidget *parent = nullptr);
    UIVideosLayoutArea *layoutArea() const { return m_layoutArea; }

private:
    UIVideosLayoutArea *m_layoutArea;
};
