#pragma once

#include "vo/VideoLayoutSpec.h"

#include <QMetaObject>
#include <QSize>
#include <QWidget>

class QvliveModelLocator;
class UIVideoListItem;
class VideoImageButton;

// The monitoring page that replaces the stage or the wall for everyone but the presenter while
// the room is monitored: the presenter's video over the whole page and, in the bottom-right
// corner of the box that shows the videos, the viewer's own camera (120 x 90) while he is on video, which he can hide and show
// again. The tiles get users only while monitoring is exactly 1 and the room is in the page's
// mode, so at most one page plays at a time. One class for the stage's page
// (`UIMonitoringVideoLayout`) and the wall's (`UIMonitoringVideosLayout`).
class UIMonitoringVideoLayout : public QWidget
{
    Q_OBJECT
public:
    explicit UIMonitoringVideoLayout(VideoLayoutFamily family, QWidget *parent = nullptr);

    // The size of the blue box's inside for a page of `page` size: the page less a 1-pixel rim
    // on the stage; on the wall, unless its videos are tiled (`videosTile` 1), the largest 4:3
    // box within that. Whole pixels, cut toward zero.
    static QSize videoSize(VideoLayoutFamily family, QSize page, int videosTile);

    UIVideoListItem *largeVideo() const { return m_large; }
    UIVideoListItem *selfVideoView() const { return m_self; }
    QWidget *layoutBox() const { return m_layoutBox; }
    QWidget *rowBox() const { return m_rowBox; }
    QWidget *minVideo() const { return m_minVideo; }
    VideoImageButton *imgHide() const { return m_imgHide; }
    int videoWidth() const { return m_videoWidth; }
    int videoHeight() const { return m_videoHeight; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void followModel();
    void refresh();
    void setSizeListener();
    void place();

    VideoLayoutFamily m_family;
    QvliveModelLocator *m_model;
    QWidget *m_layoutBox;
    QWidget *m_rowBox;
    QWidget *m_canvas;
    UIVideoListItem *m_large;
    QWidget *m_minVideo;
    UIVideoListItem *m_self;
    VideoImageButton *m_imgHide;
    int m_videoWidth = 0;
    int m_videoHeight = 0;
    QMetaObject::Connection m_roomConnection;
    QMetaObject::Connection m_userConnection;
};

using UIMonitoringVideosLayout = UIMonitoringVideoLayout;
