/*
 * Switches a family's area between its layout grids and the monitoring page, and routes user
 * operations to the grid the room names. Grids come from VideoLayoutGrid::held and are lent to one
 * box, so a change of layout moves them in and out instead of destroying them. Placing or removing
 * one user updates the model's video list before the grid, and changeLayout refills the cells from
 * that list. The choice of page is separate: it follows property changes of the model, the room
 * and the user.
 */
#include "video/layout/VideoLayoutArea.h"

#include "model/PickerView.h"
#include "model/QvliveModelLocator.h"
#include "model/ViewRoles.h"
#include "platform/binding/ObservableObject.h"
#include "video/layout/UIMonitoringVideoLayout.h"
#include "video/layout/VideoLayoutGrid.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QHBoxLayout>
#include <QStackedWidget>

namespace {

QString layoutAreaEntryId(const platform::Value &entry)
{
    // Identifiers compare as text: a server object's number 12 is the user "12".
    return FieldSource::toText(entry.get(QStringLiteral("id")));
}

} // namespace

VideoLayoutArea::VideoLayoutArea(VideoLayoutFamily family, QWidget *parent)
    : QWidget(parent),
      m_family(family),
      m_model(QvliveModelLocator::getInstance()),
      m_vsStack(new QStackedWidget(this)),
      m_layoutBox(new QWidget),
      m_monitoringPage(new UIMonitoringVideoLayout(family))
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_vsStack);
    auto *box = new QHBoxLayout(m_layoutBox);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // The wall's layout keeps the room's size and stands in the middle; the stage's fills.
    if (family == VideoLayoutFamily::Wall)
        box->setAlignment(Qt::AlignCenter);
    // This order fixes the page numbers applyPageRule uses. Both pages must be in before
    // bindPageRule runs, since it selects one immediately and QStackedWidget ignores an index that
    // has no page.
    m_vsStack->addWidget(m_layoutBox);
    m_vsStack->addWidget(m_monitoringPage);
    bindPageRule();
    if (family == VideoLayoutFamily::Wall)
        followRoomSize();
}

void VideoLayoutArea::followRoomSize()
{
    // The wall's stack takes the room's size less the right-hand panel and the title bars, not
    // its holder's; it stands at the holder's top left.
    layout()->setAlignment(m_vsStack, Qt::AlignLeft | Qt::AlignTop);
    const auto apply = [this] {
        // A roomWidth of 1000 with a reduceVideosWidth of 200 leaves 800 for the width; the height
        // is worked out the same way.
        m_vsStack->setFixedSize(VideoLayoutGeometry::wholePixels(m_model->roomWidth() - m_model->reduceVideosWidth(),
                                                                 m_model->roomHeight() - m_model->reduceVideosHeight()));
    };
    connect(m_model, &platform::binding::ObservableObject::propertyChange, this,
            [apply](const platform::binding::PropertyChangeEvent &event) {
                static const QStringList followed{QStringLiteral("roomWidth"), QStringLiteral("roomHeight"),
                                                  QStringLiteral("reduceVideosWidth"),
                                                  QStringLiteral("reduceVideosHeight")};
                if (followed.contains(event.property))
                    apply();
            });
    // The signal reports only later changes, so the present size is applied once here.
    apply();
}

void VideoLayoutArea::bindPageRule()
{
    auto followRecords = [this] {
        // The model can replace its room and user, so the old connections go first; otherwise a
        // change in a former room would still run the page rule. On the first run both are empty
        // and disconnect does nothing.
        disconnect(m_roomConnection);
        disconnect(m_userConnection);
        m_followedRoom = m_model->currentRoom().get();
        m_followedUser = m_model->currentUser().get();
        // The name is captured as a bare pointer, so pass string literals, which outlive the
        // connection.
        auto onField = [this](const char *field) {
            return [this, field](const platform::binding::PropertyChangeEvent &event) {
                if (event.property == QLatin1String(field))
                    applyPageRule();
            };
        };
        if (auto *room = m_model->currentRoom().get())
            m_roomConnection = connect(room, &platform::binding::ObservableObject::propertyChange, this,
                                       onField("monitoringFlag"));
        if (auto *user = m_model->currentUser().get())
            m_userConnection = connect(user, &platform::binding::ObservableObject::propertyChange, this,
                                       onField("userType"));
    };
    connect(m_model, &platform::binding::ObservableObject::propertyChange, this,
            [this, followRecords](const platform::binding::PropertyChangeEvent &event) {
                if (event.property == QLatin1String("currentRoom") || event.property == QLatin1String("currentUser")) {
                    followRecords();
                    // The new record may already hold a different flag or type, and no signal
                    // reports a value set before the connection was made.
                    applyPageRule();
                }
            });
    followRecords();
    applyPageRule();
}

void VideoLayoutArea::applyPageRule()
{
    // Everyone but the presenter sees the monitoring page while the room is monitored; without
    // a room or a user nobody is monitored.
    const auto room = m_model->currentRoom();
    const auto self = m_model->currentUser();
    const bool monitored = room && self && room->monitoringFlag() != 0
                           && self->userType() != BaseUser::USER_TYPE_ISSERVER();
    m_vsStack->setCurrentIndex(monitored ? 1 : 0);
}

VideoLayoutGrid *VideoLayoutArea::selectedLayout() const
{
    const auto room = m_model->currentRoom();
    const QString value = !room ? QString()
                          : m_family == VideoLayoutFamily::Stage ? room->roomLayout()
                                                                 : room->videosLayout();
    // Looked up on each call and not cached: once roomLayout goes from "4" to "9", this returns
    // the nine-cell grid, although the box keeps the four-cell one until changeLayout runs.
    return VideoLayoutGrid::held(VideoLayoutSpec::select(m_family, value));
}

qvlive::UserPtr VideoLayoutArea::shownVideoUser(const QString &userID) const
{
    return selectedLayout()->getVideoUser(userID);
}

bool VideoLayoutArea::showsVideoUser(const QString &userID) const
{
    return selectedLayout()->checkExistVideoUser(userID);
}

int VideoLayoutArea::shownVideoCount() const
{
    return selectedLayout()->countVideoUsers();
}

int VideoLayoutArea::cellCount() const
{
    return selectedLayout()->NUM();
}

void VideoLayoutArea::clearLayoutBox()
{
    // Direct children only, as a deeper search would also pull out the widgets inside a grid. The
    // grid loses its parent instead of being deleted, so the box no longer owns it and it can be
    // shown again.
    for (QWidget *shown : m_layoutBox->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        m_layoutBox->layout()->removeWidget(shown);
        shown->hide();
        shown->setParent(nullptr);
    }
}

void VideoLayoutArea::changeLayout()
{
    clearLayoutBox();
    // Grids used for earlier layouts may still hold users, so the whole family is emptied. The
    // list is untouched, which is what lets addVideoUserList fill the selected grid below.
    removeAllUsers();
    VideoLayoutGrid *layout = selectedLayout();
    m_layoutBox->layout()->addWidget(layout);
    layout->createCells();
    // Needed because clearLayoutBox may have hidden this grid explicitly, and Qt does not show
    // such a widget along with its parent.
    layout->show();
    layout->addVideoUserList();
    resetPickerTicks();
}

void VideoLayoutArea::resetPickerTicks()
{
    auto *model = QvliveModelLocator::getInstance();
    const QPointer<QWidget> picker = m_family == VideoLayoutFamily::Wall ? model->uiUsersListWin() : model->uiUserListWin();
    // The pointer test covers a picker that is not there; isHidden is also false for a picker
    // inside a hidden parent, so that one is still reset.
    if (picker && !picker->isHidden())
        if (auto *role = viewRole<PickerView>(picker))
            role->resetSelect();
}

void VideoLayoutArea::addUser(const platform::Value &user)
{
    const QString id = layoutAreaEntryId(user);
    const auto list = m_model->videoList();
    const int listed = list->indexWhere([&id](const platform::Value &entry) { return layoutAreaEntryId(entry) == id; });
    if (listed >= 0)
        list->replace(listed, user);
    else
        list->append(user);
    // The list keeps the value as it came, while the grid gets a User newly parsed from it.
    selectedLayout()->addVideoUser(User::parseObject(FieldSource(user)));
}

void VideoLayoutArea::addUser(const qvlive::UserPtr &user)
{
    if (!user)
        return;
    const QString id = user->id();
    const auto list = m_model->videoList();
    const int listed = list->indexWhere([&id](const platform::Value &entry) { return layoutAreaEntryId(entry) == id; });
    if (listed >= 0)
        list->replace(listed, user->toEventValue());
    else
        list->append(user->toEventValue());
    // The list holds plain values and so takes a converted user; the grid receives the pointer
    // itself.
    selectedLayout()->addVideoUser(user);
}

void VideoLayoutArea::removeUser(const QString &userID)
{
    const auto list = m_model->videoList();
    const int listed =
        list->indexWhere([&userID](const platform::Value &entry) { return layoutAreaEntryId(entry) == userID; });
    if (listed >= 0)
        list->removeAt(listed);
    // Runs even when the list had no such entry, so a user shown but not listed is still taken
    // out.
    selectedLayout()->removeVideoUser(userID);
}

void VideoLayoutArea::removeAllUsers()
{
    for (const VideoLayoutSpec &spec : VideoLayoutSpec::ofFamily(m_family))
        VideoLayoutGrid::held(spec)->removeAllVideoUser();
}

void VideoLayoutArea::changePollingTime(const QString &userID, const QString &pollingTime)
{
    selectedLayout()->changePollingTime(userID, pollingTime);
}

void VideoLayoutArea::setLimitAllMessageFlag(double flag)
{
    selectedLayout()->setLimitAllMessageFlag(flag);
}

void VideoLayoutArea::setLimitMessageFlag(const QString &userID, double flag)
{
    selectedLayout()->setLimitMessageFlag(userID, flag);
}

void VideoLayoutArea::replayVideos()
{
    selectedLayout()->replayVideos();
}

void VideoLayoutArea::replayVideo(const QString &userID)
{
    selectedLayout()->replayVideo(userID);
}

int VideoLayoutArea::countPollingVideos() const
{
    return selectedLayout()->countPollingVideos();
}

void VideoLayoutArea::removeAllPollingVideos()
{
    selectedLayout()->removeAllPollingVideos();
}
