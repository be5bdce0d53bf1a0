/*
 * Shows the room's participants as rows with boxes for the videos in one area, stage or wall; the
 * PickerSide supplies what differs between the two. Filling builds the rows from the model's
 * userList and then ticks them from the area's cells. Afterwards arrivals and leavers adjust the
 * rows, while the change methods write to a row's own User record, whose change signal redraws the
 * row. A row's click handler comes back here to count ticks against the capacity and to restore
 * its box.
 */
#include "view/picker/UserPickerWin.h"

#include "model/VideoAreaView.h"
#include "skins/StyleClass.h"
#include "viewkit/PlainLabel.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/picker/ParticipantFollow.h"
#include "view/picker/PickerSide.h"
#include "view/picker/UserPickerItem.h"
#include "vo/FieldSource.h"
#include "vo/User.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

UserPickerWin::UserPickerWin(const PickerSide &side, QWidget *parent)
    : ToolWindow(side.titleKey, kWidth, parent), m_side(side)
{
    setFixedHeight(kHeight);

    // The room's cell count beside the title.
    auto *headRow = qobject_cast<QHBoxLayout *>(headBox()->layout());
    m_layoutLabel = plainLabel(headBox());
    StyleClass::set(m_layoutLabel, QStringLiteral("whiteText smallText"));
    // The stretches at both ends keep the title and the cell count together in the middle.
    headRow->insertStretch(0, 1);
    headRow->addWidget(m_layoutLabel, 0, Qt::AlignCenter);
    headRow->addStretch(1);
    // Shared by the room and language bindings, since the text depends on both.
    const auto showLayout = [this] {
        m_layoutLabel->setText(ViewSupport::text(m_side.layoutKey, {m_side.layout(*ViewSupport::model())}));
    };
    ViewBinding::onRoom(this, {QStringLiteral("roomLayout"), QStringLiteral("videosLayout")}, showLayout);
    ViewBinding::onLang(this, showLayout);

    // More participants than the window's height scroll instead of being cut off.
    m_listArea = new QScrollArea(this);
    m_listArea->setObjectName(QStringLiteral("listArea"));
    m_listArea->setFrameShape(QFrame::NoFrame);
    m_listArea->setWidgetResizable(true);
    m_listArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_listArea->viewport()->setAutoFillBackground(false);
    // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
    m_tile = new QWidget;
    m_tile->setObjectName(m_side.rowPrefix + QStringLiteral("tile"));
    m_tileLayout = new QVBoxLayout(m_tile);
    m_tileLayout->setContentsMargins(0, 0, 0, 0);
    m_tileLayout->setSpacing(m_side.rowGap);
    m_tileLayout->setAlignment(m_side.rowAlignment | Qt::AlignTop);
    m_rows.setColumn(m_tileLayout, m_side.rowPrefix);
    m_listArea->setWidget(m_tile);
    body()->setContentsMargins(1, 0, 1, 1);
    body()->addWidget(m_listArea, 1);

    // While shown, the rows follow who is in the room: an arrival (a participant who comes
    // back among them) gets a row, its tick derived from the cells, and a leaver's row goes.
    ParticipantFollow::attach(this, {[this](const QString &id) { return m_rows.contains(id); },
                                     [this] { return m_rows.ids(); },
                                     [this](const platform::Value &entry) {
                                         const auto user = User::parseObject(FieldSource(entry));
                                         addUser(user);
                                         // Comes after addUser because resetRow finds the row by
                                         // its id.
                                         resetRow(user->id());
                                     },
                                     [this](const QString &id) { removeUser(id); }});
}

void UserPickerWin::fill()
{
    addListItems();
    bringToFront();
}

void UserPickerWin::clearRows()
{
    m_rows.clear();
}

// The clear is needed because addUser skips an id that already has a row, which would leave the
// old record on show.
void UserPickerWin::addListItems()
{
    clearRows();
    // Each row holds a copy of its participant's record: the window's changes to it stay here.
    for (const platform::Value &entry : ViewSupport::model()->userList()->items())
        addUser(User::parseObject(FieldSource(entry)));
    resetSelect();
}

// A null user or a second record for the same id is ignored, so each id has at most one row.
void UserPickerWin::addUser(const qvlive::UserPtr &user)
{
    if (!user || m_rows.contains(user->id()))
        return;
    auto *row = new UserPickerItem(m_side, this, m_tile);
    row->setUser(user);
    m_rows.add(user->id(), row);
}

void UserPickerWin::removeUser(const QString &userID)
{
    m_rows.remove(userID);
}

// Without an area there are no cells to read, and the boxes stay as they are.
void UserPickerWin::resetSelect()
{
    const VideoAreaView *area = m_side.area(*ViewSupport::model());
    if (!area)
        return;
    for (const QString &id : m_rows.ids())
        resetRow(id);
}

// Ticked only when the video is in a cell and the polling time is "0". A participant whose video
// is shown with the time "5" is there through the rotation, so the box is unticked.
void UserPickerWin::resetRow(const QString &userID)
{
    const VideoAreaView *area = m_side.area(*ViewSupport::model());
    UserPickerItem *row = rowOf(userID);
    if (!area || !row)
        return;
    row->cbID()->setChecked(area->shownVideoUser(userID) && row->user()->pollingTime() == QLatin1String("0"));
}

// The box just clicked is already ticked when its row asks, so the comparison is strict. With a
// capacity of 4, the fourth tick gives 4 > 4 and passes; the fifth gives 5 > 4 and is over.
bool UserPickerWin::judgeOverMaxVideos() const
{
    int ticked = 0;
    for (const UserPickerItem *row : rows())
        ticked += row->cbID()->isChecked() ? 1 : 0;
    return ticked > m_side.capacity(*ViewSupport::model());
}

void UserPickerWin::changeSelectAndPollingTime(const QString &userID, bool selected, const QString &pollingTime)
{
    UserPickerItem *row = rowOf(userID);
    if (!row)
        return;
    // The time goes first: on the stage the row answers this change by setting its own box, and
    // the line below must have the last word. There "0" ticks the box even when selected is false,
    // while "5" leaves it to selected.
    row->user()->setPollingTime(pollingTime);
    row->cbID()->setChecked(pollingTime == QLatin1String("0") || selected);
}

// No tick is set here, but a stage row still follows the new time: its box is ticked outside the
// rotation and unticked within it.
void UserPickerWin::changePollingTime(const QString &userID, const QString &pollingTime)
{
    if (UserPickerItem *row = rowOf(userID))
        row->user()->setPollingTime(pollingTime);
}

// The row acts on clicks only, so setting the box here sends no request to the model.
void UserPickerWin::changeSelect(const QString &userID, bool selected)
{
    if (UserPickerItem *row = rowOf(userID))
        row->cbID()->setChecked(selected);
}

// Changes the row's own copy of the record; the row hears of the new name and redraws its label
// and tooltip.
void UserPickerWin::renameUser(const QString &userID, const QString &name)
{
    if (UserPickerItem *row = rowOf(userID))
        row->user()->setName(name);
}
