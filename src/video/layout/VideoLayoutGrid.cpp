/*
 * Holds one layout's numbered cells and passes each request from outside to the right ones. Sizes
 * run from setSizeListener, which stores the cell size in m_cellSize, to placeCells, which lays
 * out the frame and cells from that stored size. Participants come in through addVideoUser, which
 * picks the cell by index; later calls find them again by identifier with firstCellOf or
 * occupiedCells, and change the record or drive the cell's video. Nothing can be placed before
 * createCells has run, because every lookup goes through m_cells.
 */
#include "video/layout/VideoLayoutGrid.h"

#include "framework/LocalVideoPublisher.h"
#include "model/QvliveModelLocator.h"
#include "platform/binding/ObservableObject.h"
#include "skins/StyleClass.h"
#include "video/UIVideoListItem.h"
#include "video/VideoView.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QFrame>

#include <cmath>

namespace {

// The name is used both to store a grid and to look it up, so init and held must build it the same
// way; a wall row whose value is 12 gives uiVideosLayout12.
QString gridModelReference(const VideoLayoutSpec &spec)
{
    return (spec.isWall() ? QStringLiteral("uiVideosLayout") : QStringLiteral("uiVideoLayout")) + spec.value;
}

// The time is compared as text: only exactly "0" means not polled, so an empty time or "00" counts
// as polled.
bool isPollingUser(const User &user)
{
    return user.pollingTime() != QLatin1String("0");
}

} // namespace

// The spec is kept by address, not copied, so it must outlive the grid.
VideoLayoutGrid::VideoLayoutGrid(const VideoLayoutSpec &spec, QWidget *parent)
    : QWidget(parent), m_spec(&spec), m_model(QvliveModelLocator::getInstance()), m_frame(new QFrame(this))
{
    StyleClass::set(m_frame, QStringLiteral("bcBox"));
    m_frame->setAttribute(Qt::WA_StyledBackground);
    if (spec.isWall()) {
        // The wall takes the room's size, not its holder's.
        connect(m_model, &platform::binding::ObservableObject::propertyChange, this,
                [this](const platform::binding::PropertyChangeEvent &event) {
                    static const QStringList followed{QStringLiteral("roomWidth"), QStringLiteral("roomHeight"),
                                                      QStringLiteral("reduceVideosWidth"),
                                                      QStringLiteral("reduceVideosHeight"), QStringLiteral("videosTile")};
                    if (followed.contains(event.property))
                        setSizeListener();
                });
    }
    // Gives the wall its fixed size and both kinds a first cell size before any cell exists;
    // createCells later places its cells from that size.
    setSizeListener();
}

VideoLayoutGrid *VideoLayoutGrid::init(const VideoLayoutSpec &spec)
{
    auto *grid = new VideoLayoutGrid(spec);
    // The model refers to the grid weakly; an area's layout box takes it while it is shown, and
    // the model deletes it when no box holds it.
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    model->setPropertyValue(gridModelReference(spec), QVariant::fromValue(qvlive::ViewRef(grid)));
    model->adoptView(grid);
    return grid;
}

void VideoLayoutGrid::initAll()
{
    for (VideoLayoutFamily family : {VideoLayoutFamily::Stage, VideoLayoutFamily::Wall})
        for (const VideoLayoutSpec &spec : VideoLayoutSpec::ofFamily(family))
            init(spec);
}

VideoLayoutGrid *VideoLayoutGrid::held(const VideoLayoutSpec &spec)
{
    // The cast gives null when the property is unset or its view has been deleted, and init then
    // makes a fresh grid. Such a grid has no cells until createCells is called on it.
    const QVariant held = QvliveModelLocator::getInstance()->propertyValue(gridModelReference(spec));
    if (auto *grid = qobject_cast<VideoLayoutGrid *>(held.value<qvlive::ViewRef>().data()))
        return grid;
    return init(spec);
}

// The stage measures its own widget, while the wall is computed from the model: a roomWidth of
// 1000 with a reduceVideosWidth of 200 gives 800.
QSizeF VideoLayoutGrid::layoutSize() const
{
    if (!m_spec->isWall())
        return QSizeF(width(), height());
    return QSizeF(m_model->roomWidth() - m_model->reduceVideosWidth(),
                  m_model->roomHeight() - m_model->reduceVideosHeight());
}

// Must run whenever a size or the tile mode changes, since placeCells alone never recalculates
// m_cellSize.
void VideoLayoutGrid::setSizeListener()
{
    const QSizeF size = layoutSize();
    if (m_spec->isWall()) {
        const QSize fixed = VideoLayoutGeometry::wholePixels(size.width(), size.height());
        // A changed fixed size can trigger resizeEvent at once, which for a wall only calls
        // placeCells and so cannot come back here. That pass still uses the old m_cellSize; the
        // placeCells call at the end puts the cells right.
        if (this->size() != fixed)
            setFixedSize(fixed);
    }
    // Passing the last m_cellSize lets a layout with no width or height yet keep its earlier cells
    // instead of shrinking them to nothing.
    const auto geometry = VideoLayoutGeometry::compute(*m_spec, size.width(), size.height(), m_model->videosTile(),
                                                       m_cellSize);
    m_cellSize = QSize(geometry.videoWidth, geometry.videoHeight);
    placeCells();
}

void VideoLayoutGrid::placeCells()
{
    const QSizeF size = layoutSize();
    // Zero sizes make compute skip the measuring stage and reuse m_cellSize, so the tile mode
    // passed here has no effect.
    const auto geometry = VideoLayoutGeometry::compute(*m_spec, 0, 0, 0, m_cellSize);
    if (m_spec->isWall()) {
        // The bordered box in the middle of the layout.
        const QSize box = geometry.grid.expandedTo(QSize(0, 0));
        // A box 405 wide in a layout 800 wide starts at 197. A box larger than the layout gets a
        // negative offset and sticks out on both sides.
        m_frame->setGeometry((width() - box.width()) / 2, (height() - box.height()) / 2, box.width(), box.height());
    } else {
        m_frame->setGeometry(0, 0, int(size.width()), int(size.height()));
    }
    for (int i = 0; i < m_cells.size(); ++i) {
        // value() returns an empty rectangle when there are more cells than rectangles, so a
        // surplus cell shrinks to nothing instead of reading past the list.
        const QRect place = geometry.cells.value(i);
        m_cells[i]->setGeometry(place.x(), place.y(), std::max(0, place.width()), std::max(0, place.height()));
    }
}

// The wall's cell size depends on the model and not on the widget, so a resize only centres its
// box again; the stage has to measure anew.
void VideoLayoutGrid::resizeEvent(QResizeEvent *)
{
    if (m_spec->isWall())
        placeCells();
    else
        setSizeListener();
}

void VideoLayoutGrid::createCells()
{
    // A second call would append another set of cells and break the rule that cell n sits at index
    // n - 1.
    if (hasCells())
        return;
    const VideoCellKind kind = m_spec->isWall() ? VideoCellKind::Wall : VideoCellKind::Stage;
    for (int number = 1; number <= m_spec->num; ++number) {
        // The frame is the parent, so Qt deletes the cells with it and their rectangles are
        // relative to it.
        auto *cell = new UIVideoListItem(kind, m_frame);
        cell->setObjectName(QStringLiteral("video%1").arg(number));
        cell->setNum(number);
        // Qt keeps a child hidden when it is added to a parent that is already visible, so each
        // cell is shown explicitly.
        cell->show();
        m_cells.append(cell);
    }
    placeCells();
}

const QStringList &VideoLayoutGrid::modifiableFields()
{
    // What a layout may change on a shown record: its name, polling time and flags. Never the
    // identity, the account or the role.
    static const QStringList fields{
        QStringLiteral("name"),            QStringLiteral("pollingTime"),      QStringLiteral("roomAdmin"),
        QStringLiteral("limitManageFlag"), QStringLiteral("limitVideoFlag"),   QStringLiteral("limitAudioFlag"),
        QStringLiteral("limitMessageFlag"), QStringLiteral("publishVideoFlag"), QStringLiteral("publishAudioFlag"),
        QStringLiteral("onMic"),           QStringLiteral("micNO"),            QStringLiteral("hasCamera"),
        QStringLiteral("hasMic"),          QStringLiteral("streamingSrc")};
    return fields;
}

// Numbers start at 1. Anything outside 1 to the number of cells gives null, which before
// createCells means every number.
UIVideoListItem *VideoLayoutGrid::getUIVideoListItem(int number) const
{
    return number >= 1 && number <= m_cells.size() ? m_cells[number - 1] : nullptr;
}

// Empty cells are skipped. If two cells show the same identifier, the lower number wins and the
// other stays out of reach of the single-participant calls.
UIVideoListItem *VideoLayoutGrid::firstCellOf(const QString &userID) const
{
    for (UIVideoListItem *cell : m_cells)
        if (cell->user() && cell->user()->id() == userID)
            return cell;
    return nullptr;
}

// Returns a separate list, so callers may empty cells while they loop over it.
QList<UIVideoListItem *> VideoLayoutGrid::occupiedCells() const
{
    QList<UIVideoListItem *> occupied;
    for (UIVideoListItem *cell : m_cells)
        if (cell->user())
            occupied.append(cell);
    return occupied;
}

// The setter receives the cell's own record by reference, so the change is made in place; when
// nobody matches, it is not called.
template <typename Setter>
void VideoLayoutGrid::setOnFirst(const QString &userID, Setter setter)
{
    if (UIVideoListItem *cell = firstCellOf(userID))
        setter(*cell->user());
}

template <typename Setter>
void VideoLayoutGrid::setOnAll(Setter setter)
{
    for (UIVideoListItem *cell : occupiedCells())
        setter(*cell->user());
}

qvlive::UserPtr VideoLayoutGrid::getVideoUser(const QString &userID) const
{
    UIVideoListItem *cell = firstCellOf(userID);
    return cell ? cell->user() : nullptr;
}

// Cells are not cleared first: a cell whose number is missing from the list keeps its participant,
// and if two entries share a videoIndex the later one is set last.
void VideoLayoutGrid::addVideoUserList()
{
    const auto list = m_model->videoList();
    for (int i = 0; i < list->size(); ++i)
        addVideoUser(User::parseObject(FieldSource(list->at(i))));
}

void VideoLayoutGrid::addVideoUser(const qvlive::UserPtr &user)
{
    if (!user)
        return;
    const double index = user->videoIndex();
    // Refuses NaN, infinity, fractions such as 2.5, 0 and anything above num. The check has to
    // come before the cast, because converting an unrepresentable double to int is undefined.
    if (!std::isfinite(index) || index != std::floor(index) || index < 1 || index > m_spec->num)
        return;
    // A valid index is still dropped when the cells have not been created, so createCells must
    // come before participants are added.
    if (UIVideoListItem *cell = getUIVideoListItem(int(index)))
        cell->setUser(user);
}

bool VideoLayoutGrid::checkExistVideoUser(const QString &userID) const
{
    return firstCellOf(userID) != nullptr;
}

int VideoLayoutGrid::countVideoUsers() const
{
    return int(occupiedCells().size());
}

int VideoLayoutGrid::countPollingVideos() const
{
    int count = 0;
    // The condition covers both tests before the 1 or 0 is chosen. Four cells, one empty, one with
    // polling time "30" and two with "0", give 2.
    for (const UIVideoListItem *cell : m_cells)
        count += !cell->user() || isPollingUser(*cell->user()) ? 1 : 0;
    return count;
}

// Judges only the first matching cell, and answers false both for a polled participant and for one
// who is not shown.
bool VideoLayoutGrid::checkExistNotPollingVideoUser(const QString &userID) const
{
    const UIVideoListItem *cell = firstCellOf(userID);
    return cell && !isPollingUser(*cell->user());
}

void VideoLayoutGrid::removeAllPollingVideos()
{
    for (UIVideoListItem *cell : occupiedCells()) {
        if (!isPollingUser(*cell->user()))
            continue;
        // The video is stopped while the cell still has its user; the identifier comparison below
        // needs that user too, so setUser(nullptr) has to stay last.
        cell->minVideo()->stopVideo();
        const auto self = m_model->currentUser();
        if (self && cell->user()->id() == self->id() && m_model->uiRoom()) {
            // A polled signed-in user leaves the stage: his own publishing stops with it.
            if (LocalVideoPublisher *publisher = LocalVideoPublisher::current())
                publisher->stopPublishStream();
            // Written to the model's current user, whether or not a publisher exists.
            self->setOnMic(0);
        }
        cell->setUser(nullptr);
    }
}

// Unlike removeAllPollingVideos, this leaves publishing and the onMic value alone, even when the
// participant is the signed-in user.
void VideoLayoutGrid::removeVideoUser(const QString &userID)
{
    if (UIVideoListItem *cell = firstCellOf(userID)) {
        cell->minVideo()->stopVideo();
        cell->setUser(nullptr);
    }
}

void VideoLayoutGrid::removeAllVideoUser()
{
    for (UIVideoListItem *cell : occupiedCells()) {
        cell->minVideo()->stopVideo();
        cell->setUser(nullptr);
    }
}

void VideoLayoutGrid::changePollingTime(const QString &userID, const QString &pollingTime)
{
    setOnFirst(userID, [&](User &user) { user.setPollingTime(pollingTime); });
}

void VideoLayoutGrid::renameVideoUser(const QString &userID, const QString &name)
{
    setOnFirst(userID, [&](User &user) { user.setName(name); });
}

void VideoLayoutGrid::modifyValue(const QString &userID, const QString &key, const QString &value)
{
    // Keys off the list are dropped before the record is touched, so identity and account fields
    // cannot be changed by name.
    if (!modifiableFields().contains(key))
        return;
    setOnFirst(userID, [&](User &user) {
        const auto *entry = user.findProperty(key);
        if (!entry)
            return;
        // The value arrives as text, so a property declared as double is converted first; other
        // types get the text as it is. A key the record lacks changes nothing.
        if (entry->type == QMetaType::fromType<double>())
            user.setPropertyValue(key, FieldSource::toNumber(platform::Value(value)));
        else
            user.setPropertyValue(key, value);
    });
}

void VideoLayoutGrid::setLimitManageFlag(const QString &userID, double flag)
{
    // The two fields move in opposite directions: flag 0 sets roomAdmin to 1, and any other flag
    // sets it to 0.
    const double roomAdmin = flag == 0 ? 1 : 0;
    setOnFirst(userID, [&](User &user) {
        user.setRoomAdmin(roomAdmin);
        user.setLimitManageFlag(flag);
    });
}

// Reaches only participants shown at this moment; someone placed later keeps the flag of their own
// record. The audio and message versions work the same way.
void VideoLayoutGrid::setLimitAllVideoFlag(double flag)
{
    setOnAll([&](User &user) { user.setLimitVideoFlag(flag); });
}

void VideoLayoutGrid::setLimitAllAudioFlag(double flag)
{
    setOnAll([&](User &user) { user.setLimitAudioFlag(flag); });
}

void VideoLayoutGrid::setLimitAllMessageFlag(double flag)
{
    setOnAll([&](User &user) { user.setLimitMessageFlag(flag); });
}

void VideoLayoutGrid::setLimitVideoFlag(const QString &userID, double flag)
{
    setOnFirst(userID, [&](User &user) { user.setLimitVideoFlag(flag); });
}

void VideoLayoutGrid::setLimitAudioFlag(const QString &userID, double flag)
{
    setOnFirst(userID, [&](User &user) { user.setLimitAudioFlag(flag); });
}

void VideoLayoutGrid::setLimitMessageFlag(const QString &userID, double flag)
{
    setOnFirst(userID, [&](User &user) { user.setLimitMessageFlag(flag); });
}

void VideoLayoutGrid::setPublishVideoFlag(const QString &userID, double flag)
{
    setOnFirst(userID, [&](User &user) { user.setPublishVideoFlag(flag); });
}

void VideoLayoutGrid::setPublishAudioFlag(const QString &userID, double flag)
{
    setOnFirst(userID, [&](User &user) { user.setPublishAudioFlag(flag); });
}

void VideoLayoutGrid::setVideo(const QString &userID, bool open)
{
    if (UIVideoListItem *cell = firstCellOf(userID))
        cell->setVideo(open, false);
}

// Empty cells are passed over, so a participant placed later does not get this volume from here.
void VideoLayoutGrid::setSoundValue(double volume)
{
    for (UIVideoListItem *cell : occupiedCells())
        cell->minVideo()->setSoundValue(volume);
}

void VideoLayoutGrid::monitorVideos()
{
    for (UIVideoListItem *cell : occupiedCells()) {
        const auto room = m_model->currentRoom();
        // Plays only when a room exists and its monitoringFlag is 0; with no room, or any other
        // flag, the video stops.
        if (room && room->monitoringFlag() == 0)
            cell->playVideo(false);
        else
            cell->minVideo()->stopVideo();
    }
}

void VideoLayoutGrid::replayVideos()
{
    for (UIVideoListItem *cell : occupiedCells())
        cell->playVideo(false);
}

// Calls the cell's minVideo directly, whereas replayVideos goes through the cell's own playVideo.
void VideoLayoutGrid::replayMinVideos()
{
    for (UIVideoListItem *cell : occupiedCells())
        cell->minVideo()->playVideo(false);
}

void VideoLayoutGrid::replayVideo(const QString &userID)
{
    if (UIVideoListItem *cell = firstCellOf(userID))
        cell->playVideo(false);
}

// Like the two calls below, does nothing when no cell shows the participant.
void VideoLayoutGrid::openVideoWin(const QString &userID)
{
    if (UIVideoListItem *cell = firstCellOf(userID))
        cell->openVideoWin();
}

void VideoLayoutGrid::closeVideoWin(const QString &userID)
{
    if (UIVideoListItem *cell = firstCellOf(userID))
        cell->closeVideoWin();
}

void VideoLayoutGrid::openVideoFullScreen(const QString &userID)
{
    if (UIVideoListItem *cell = firstCellOf(userID))
        cell->openVideoFullScreen();
}
