#pragma once

#include "video/layout/VideoLayoutSpec.h"

#include <QMetaObject>
#include <QWidget>

class QvliveModelLocator;
class UIVideoListItem;

// The monitoring page that replaces the stage or the wall for everyone but the presenter while
// the room is monitored: the presenter's video filling the page and, in its bottom-right corner,
// the viewer's own camera (120 x 90, with its hide image) while he is on video. One class for
// the stage's page (`UIMonitoringVideoLayout`) and the wall's (`UIMonitoringVideosLayout`).
class UIMonitoringVideoLayout : public QWidget
{
    Q_OBJECT
public:
    explicit UIMonitoringVideoLayout(VideoLayoutFamily family, QWidget *parent = nullptr);

    UIVideoListItem *largeVideo() const { return m_large; }
    UIVideoListItem *selfVideoView() const { return m_self; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void followModel();
    void refresh();

    VideoLayoutFamily m_family;
    QvliveModelLocator *m_model;
    UIVideoListItem *m_large;
    QWidget *m_selfBox;
    UIVideoListItem *m_self;
    QMetaObject::Connection m_roomConnection;
    QMetaObject::Connection m_userConnection;
};

using UIMonitoringVideosLayout = UIMonitoringVideoLayout;
