#pragma once

#include "model/QvliveModelTypes.h"
#include "model/VideoAreaView.h"
#include "platform/value/Value.h"
#include "vo/VideoLayoutSpec.h"

#include <QPointer>
#include <QWidget>

class QStackedWidget;
class QvliveModelLocator;
class UIMonitoringVideoLayout;
class UIVideoListItem;
class VideoLayoutGrid;

// What the stage area and the video-wall area are: the one entry through which the room
// reaches a family's cells. It shows the layout the room's layout value names (`roomLayout` on
// the stage, `videosLayout` on the wall), forwards every cell operation to the layout the room
// names at the moment of the call, keeps the model's video list in step when it places or
// removes one user, and shows the monitoring page instead to everyone but the presenter while
// the room is monitored. The two areas differ only in their family and in the names they give
// the family's operations (UIVideoLayoutArea, UIVideosLayoutArea).
class VideoLayoutArea : public QWidget, public VideoAreaView
{
    Q_OBJECT
public:
    VideoLayoutFamily family() const { return m_family; }
    // The layout the room's value names now (the one-cell layout without a room).
    VideoLayoutGrid *selectedLayout() const;
    // The participants the selected layout shows, as the room model asks after them.
    qvlive::UserPtr shownVideoUser(const QString &userID) const override;
    bool showsVideoUser(const QString &userID) const override;
    int shownVideoCount() const override;
    // Its number of cells.
    int cellCount() const;
    // The box that holds the shown layout, and the two pages (0 the layout, 1 monitoring).
    QWidget *layoutBox() const { return m_layoutBox; }
    QStackedWidget *vsStack() const { return m_vsStack; }
    UIMonitoringVideoLayout *monitoringPage() const { return m_monitoringPage; }
    // Takes the shown layout out of the box (the room changes mode).
    void clearLayoutBox();

    // The operations with one name in both families that the room logic and the cells call,
    // forwarded to the selected layout. The layout's other operations are reached through
    // `selectedLayout()`.
    void changePollingTime(const QString &userID, const QString &pollingTime);
    void setLimitAllMessageFlag(double flag);
    void setLimitMessageFlag(const QString &userID, double flag);
    void replayVideos();
    void replayVideo(const QString &userID);
    int countPollingVideos() const;
    void removeAllPollingVideos();
    void setLayoutListener(const QString &) { changeLayout(); }

    // The family's own operations under one name, for the room logic that serves both areas
    // (each area also offers them under its family's names).
    // Empties every layout of the family, shows the selected one and fills it from the model's
    // video list.
    void changeLayout();
    // Replaces the entry with the same `id` in the model's video list (or appends it), then
    // places the user in the selected layout.
    void addUser(const platform::Value &user);
    void addUser(const qvlive::UserPtr &user);
    // Takes the first entry with the identifier out of the list, then out of the layout.
    void removeUser(const QString &userID);
    // Empties the cells of every layout of the family; the list stays.
    void removeAllUsers();

protected:
    VideoLayoutArea(VideoLayoutFamily family, QWidget *parent);

private:
    // The family's user picker, while it is shown, takes back its ticks after a new layout.
    void resetPickerTicks();
    void bindPageRule();
    void applyPageRule();
    void followRoomSize();

    VideoLayoutFamily m_family;
    QvliveModelLocator *m_model;
    QStackedWidget *m_vsStack;
    QWidget *m_layoutBox;
    UIMonitoringVideoLayout *m_monitoringPage;
    QPointer<QObject> m_followedRoom;
    QPointer<QObject> m_followedUser;
    QMetaObject::Connection m_roomConnection;
    QMetaObject::Connection m_userConnection;
};
