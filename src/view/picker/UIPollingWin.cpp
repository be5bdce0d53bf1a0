/*
 * Lets the presenter choose who takes part in video polling and for how long each period lasts,
 * then asks for the run through a dispatched PollingEvent. Participants flow from the model's
 * userList into pollingList, from there into rows, and the ticked rows flow back into
 * tmpPollingList, which drives the polling. Showing the window copies in that order, so the list
 * is filled before the rows are built and ticked. Later changes to a participant are written to
 * the lists and the row separately, because each holds its own record. The start button's label
 * and action both come from the room's pollingFlag, not from a state kept here.
 */
#include "view/picker/UIPollingWin.h"

#include "common/FramedInput.h"
#include "common/UIAlert.h"
#include "common/UIButton.h"
#include "common/WindowTitleBar.h"
#include "event/PollingEvent.h"
#include "model/QvliveListSorts.h"
#include "platform/events/EventDispatcher.h"
#include "skins/StyleClass.h"
#include "viewkit/ToolTipHost.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/picker/ParticipantFollow.h"
#include "view/picker/UIPollingItem.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {
using ViewSupport::model;
using ViewSupport::text;

// One form of message for the refusals in startPolling and checkedPollingLength.
void alert(const QString &message)
{
    UIAlert::showAlert(message, 2, true, false);
}

} // namespace

UIPollingWin::UIPollingWin(QWidget *parent) : ToolWindow(QStringLiteral("UIPollingWin_Title"), kWinW, parent)
{
    setFixedHeight(kWinH);
    QvliveModelLocator::getInstance()->setUiPollingWin(this);

    // The minimise box, before the close box: it shrinks the window to a bar and back.
    addMinimiseBox([] { return QSize(kWinW, kWinH); });

    // The layout's own widget becomes the parent of the scroller and the period box, so both sit
    // inside the window's body.
    m_body = body()->parentWidget();
    body()->setSpacing(0);

    m_tileScroller = new QScrollArea(m_body);
    m_tileScroller->setObjectName(QStringLiteral("tileScroller"));
    m_tileScroller->setFrameShape(QFrame::NoFrame);
    m_tileScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tileScroller->setWidgetResizable(true);
    m_userWinTile = new QWidget(m_tileScroller);
    m_userWinTile->setObjectName(QStringLiteral("userWinTile"));
    m_tileColumn = new QVBoxLayout(m_userWinTile);
    m_tileColumn->setContentsMargins(0, 0, 0, 0);
    m_tileColumn->setSpacing(0);
    m_tileColumn->addStretch(1);
    m_rows.setColumn(m_tileColumn, QvliveModelLocator::POLLING_WIN_NAME());
    m_tileScroller->setWidget(m_userWinTile);
    body()->addWidget(m_tileScroller, 1);

    auto *note = new QWidget(m_body);
    StyleClass::set(note, QStringLiteral("noteBox"));
    // 285 * 0.9 is 256.5, which the cast cuts to 256 pixels.
    note->setFixedWidth(int(kWinW * 0.9));
    auto *noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(5, 5, 5, 5);
    noteRow->setSpacing(0);
    noteRow->addStretch(1);
    auto *lengthLabel = new QLabel(note);
    noteRow->addWidget(lengthLabel);
    // Digits only, and no more than the longest period has: a longer number is refused, not
    // cut to fit.
    m_tiLen = FramedInput::digits(note, 72, noteRow, int(QString::number(kMaxPollingLength).size()));
    m_tiLen->setObjectName(QStringLiteral("tiLen"));
    noteRow->addStretch(1);
    body()->addWidget(note, 0, Qt::AlignHCenter);

    // The bar returns its buttons in the order of the names given, and the three indexes below
    // depend on it.
    const QList<UIButton *> buttons = addButtonBar(
        body(), 50, {QStringLiteral("startButton"), QStringLiteral("selectAllButton"), QStringLiteral("deselectAllButton")});
    m_start = buttons.at(0);
    m_selectAll = buttons.at(1);
    m_deselectAll = buttons.at(2);
    ToolTipHost::install(m_selectAll, ToolTipHost::textTip(0));
    ToolTipHost::install(m_deselectAll, ToolTipHost::textTip(0));

    // The room is asked at the moment of the click, so the action follows the current pollingFlag
    // even if the label has not caught up.
    connect(m_start, &UIButton::clicked, this, [this] {
        if (pollingRuns())
            endPolling();
        else
            startPolling();
    });
    connect(m_selectAll, &UIButton::clicked, this, &UIPollingWin::selectAll);
    connect(m_deselectAll, &UIButton::clicked, this, &UIPollingWin::deselectAll);

    // Texts are set here rather than at creation so that a language change reaches them.
    // followRoom is included because the start button's text depends on both the language and the
    // room.
    ViewBinding::onLang(this, [=, this] {
        lengthLabel->setText(text(QStringLiteral("UIPollingWin_PollingLength")));
        m_selectAll->setText(text(QStringLiteral("Public_SelectAll")));
        m_selectAll->setToolTip(text(QStringLiteral("Public_SelectAllTip")));
        m_deselectAll->setText(text(QStringLiteral("Public_DeselectAll")));
        m_deselectAll->setToolTip(text(QStringLiteral("Public_DeselectAllTip")));
        followRoom();
    });
    ViewBinding::onRoom(this, {QStringLiteral("pollingFlag")}, [this] { followRoom(); });
    // A new period from the room replaces what was typed.
    ViewBinding::onRoom(this, {QStringLiteral("pollingLength")}, [this] {
        const auto room = model()->currentRoom();
        if (!room)
            return;
        const double seconds = room->pollingLength();
        // A fraction is dropped, so 30.7 shows as 30. NaN or infinity empties the field, since
        // converting either to an integer is undefined.
        m_tiLen->setText(std::isfinite(seconds) ? QString::number(qint64(seconds)) : QString());
    });
    // Who enters or leaves while the window is open gets a row or loses it at once.
    ParticipantFollow::attach(this, {[this](const QString &id) { return rowOf(id) != nullptr; },
                                     [this] { return m_rows.ids(); },
                                     [this](const platform::Value &entry) { addUser(entry); },
                                     [this](const QString &id) { removeUser(id); }});
    resetWin(1);
}

// NaN compares unequal to 0, so the flag test alone would count it as a running poll; the isnan
// test excludes it. No current room also means no run.
bool UIPollingWin::pollingRuns()
{
    // A room record that does not say (NaN) has no polling running: ending one nobody started
    // would leave the presenter no way to start.
    const auto room = model()->currentRoom();
    return room && room->pollingFlag() != 0 && !std::isnan(room->pollingFlag());
}

// Called on a language change and on a change of pollingFlag, the two things the label is made
// from.
void UIPollingWin::followRoom()
{
    m_start->setText(text(pollingRuns() ? QStringLiteral("UIPollingWin_EndPolling") : QStringLiteral("UIPollingWin_StartPolling")));
}

// Opens the window, or brings it up again, with fresh rows. getUserList must run before
// addListItems, which builds the rows from the list it fills.
UIPollingWin *UIPollingWin::show(QWidget *parent)
{
    UIPollingWin *window = open(parent);
    // A window placed above the top edge would have its title bar out of reach. The move comes
    // before keepPlace so that the corrected position is the one handed over.
    if (window->y() < 0)
        window->move(window->x(), 0);
    window->keepPlace(window->pos());
    window->getUserList();
    window->addListItems();
    window->bringToFront();
    window->resetWin(1);
    return window;
}

// Does nothing when there is no window. The rows and pollingList are dropped because show builds
// both again; tmpPollingList is left alone so that a running poll keeps its candidates.
void UIPollingWin::close()
{
    UIPollingWin *window = win();
    if (!window)
        return;
    window->m_rows.clear();
    model()->pollingList()->clear();
    SingleWindow<UIPollingWin>::close();
}

// A participant without a row gives the default Row: an empty polling time and a flag of 0.
UIPollingWin::Row UIPollingWin::row(const QString &userID) const
{
    const UIPollingItem *found = rowOf(userID);
    if (!found)
        return {};
    return {found->user()->pollingTime(), found->user()->limitMessageFlag()};
}

void UIPollingWin::getUserList()
{
    model()->pollingList()->setItems(model()->userList()->items());
}

// Old rows go first, so a second call does not leave rows of participants no longer in
// pollingList. The new boxes are then ticked from tmpPollingList.
void UIPollingWin::addListItems()
{
    m_rows.clear();
    for (const platform::Value &user : model()->pollingList()->items())
        addRow(user);
    resetSelect();
}

// The running list decides here, not the boxes: a tick not yet written to tmpPollingList by
// getTmpPollingList is lost. Rows without a user are passed over, having no id to look up.
void UIPollingWin::resetSelect()
{
    const auto list = model()->tmpPollingList();
    for (UIPollingItem *row : rows()) {
        if (!row->user())
            continue;
        const QString id = row->userId();
        row->cbID()->setChecked(QvliveModelLocator::listIndexOf(list, id) >= 0);
    }
}

// The opposite direction to resetSelect: boxes into list. Say the list holds 5 and 9, 9 has no
// row, and only 7 is ticked. During a run the result is 7 and 9; otherwise it is 7 alone.
void UIPollingWin::getTmpPollingList()
{
    const auto list = model()->tmpPollingList();
    // During a run, a candidate out of the room (she has no row) keeps her place.
    QList<platform::Value> away;
    if (pollingRuns())
        for (const platform::Value &entry : list->items())
            if (!rowOf(FieldSource::toText(entry.get(QStringLiteral("id")))))
                away << entry;
    // The absent candidates had to be collected before this clear, which removes their entries
    // too.
    list->clear();
    list->setSort(QvliveListSorts::tmpPollingList());
    for (UIPollingItem *row : rows())
        if (row->user() && !row->fixed() && row->cbID()->isChecked())
            list->append(row->user()->toEventValue());
    for (const platform::Value &entry : std::as_const(away))
        list->append(entry);
}

// Both limits are inclusive: 10 and 2147483647 pass, 9 does not. Callers need only test for a
// negative result, as no accepted period is below 10.
int UIPollingWin::checkedPollingLength()
{
    const QString typed = m_tiLen->text();
    bool ok = false;
    const qint64 seconds = typed.toLongLong(&ok);
    if (typed.isEmpty() || !ok || seconds < kMinPollingLength) {
        alert(text(QStringLiteral("UIPollingWin_NotPollingLength")));
        return -1;
    }
    // The field takes as many digits as the maximum has, ten, so 9999999999 can be typed. It fits
    // the 64-bit number and is caught here, before the cast to int below could overflow.
    if (seconds > kMaxPollingLength) {
        alert(text(QStringLiteral("UIPollingWin_PollingLengthTooLong"), {platform::Value(double(kMaxPollingLength))}));
        return -1;
    }
    return int(seconds);
}

// The participants are checked before the period, so when both are missing only the first is
// reported. A refused start still leaves tmpPollingList rebuilt from the boxes.
void UIPollingWin::startPolling()
{
    getTmpPollingList();
    // Unticks the rows the rebuild left out, such as fixed ones, so the boxes show who will really
    // be polled.
    resetSelect();
    if (model()->tmpPollingList()->isEmpty()) {
        alert(text(QStringLiteral("UIPollingWin_SelectOneUser")));
        return;
    }
    const int seconds = checkedPollingLength();
    if (seconds < 0)
        return;
    auto event = std::make_shared<PollingEvent>(PollingEvent::START_POLLING_EVENT);
    event->pollingLength = seconds;
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}

// The list is emptied only after the event has been dispatched, and the reset then unticks the
// rows to match.
void UIPollingWin::endPolling()
{
    auto event = std::make_shared<PollingEvent>(PollingEvent::END_POLLING_EVENT);
    event->pollingLength = 0;
    platform::events::EventDispatcher::instance().dispatchEvent(event);
    model()->tmpPollingList()->clear();
    resetSelect();
}

// Fixed rows are ticked as well, but getTmpPollingList keeps them out of the running list.
void UIPollingWin::selectAll()
{
    for (UIPollingItem *row : rows())
        if (row->user())
            row->cbID()->setChecked(true);
    getTmpPollingList();
}

// Clears the list outright instead of rebuilding it, so candidates who are out of the room lose
// their places too, even during a run.
void UIPollingWin::deselectAll()
{
    for (UIPollingItem *row : rows())
        if (row->user())
            row->cbID()->setChecked(false);
    model()->tmpPollingList()->clear();
}

// Does nothing for a participant who already has a row. The list is checked separately, so an
// entry already there is not added twice.
void UIPollingWin::addUser(const platform::Value &user)
{
    const QString id = FieldSource::toText(user.get(QStringLiteral("id")));
    if (rowOf(id))
        return;
    const auto list = model()->pollingList();
    if (QvliveModelLocator::listIndexOf(list, id) < 0)
        list->append(user);
    addRow(user);
    // A candidate who comes back has kept her place in the running list.
    if (UIPollingItem *row = rowOf(id))
        row->cbID()->setChecked(QvliveModelLocator::listIndexOf(model()->tmpPollingList(), id) >= 0);
}

// The user is set before the id is read, because the row is filed under the id it reports itself.
void UIPollingWin::addRow(const platform::Value &user)
{
    auto *row = new UIPollingItem(m_userWinTile);
    row->setUser(user);
    m_rows.add(row->userId(), row);
}

void UIPollingWin::removeUser(const QString &userID)
{
    // Her row goes, her place in the running list stays: the polls pass over her while she is
    // away and give her her turn when she is back, as when she leaves with the window closed.
    m_rows.remove(userID);
    const auto list = model()->pollingList();
    const int at = QvliveModelLocator::listIndexOf(list, userID);
    if (at >= 0)
        list->removeAt(at);
}

// The row is given a changed copy through setUser, so it redraws from a complete record. The
// change is applied to the list and the row separately, so it should assign values rather than add
// to them.
void UIPollingWin::showUser(const QString &userID, const std::function<void(User &)> &change)
{
    QvliveModelLocator::updateListUser(model()->pollingList(), userID, change);
    if (UIPollingItem *row = rowOf(userID)) {
        auto shown = User::parseObject(FieldSource(row->user()->toEventValue()));
        change(*shown);
        row->setUser(shown->toEventValue());
    }
}

// Used for what the running list must also know, such as names and bans; showUser alone leaves
// tmpPollingList as it was.
void UIPollingWin::changeUser(const QString &userID, const std::function<void(User &)> &change)
{
    QvliveModelLocator::updateListUser(model()->tmpPollingList(), userID, change);
    showUser(userID, change);
}

// Goes over both lists and the rows, so entries in tmpPollingList whose participants have no row
// are reached as well.
void UIPollingWin::changeAllUsers(const std::function<void(User &)> &change)
{
    QvliveModelLocator::updateAllListUsers(model()->pollingList(), change);
    QvliveModelLocator::updateAllListUsers(model()->tmpPollingList(), change);
    for (UIPollingItem *row : rows()) {
        if (!row->user())
            continue;
        auto shown = User::parseObject(FieldSource(row->user()->toEventValue()));
        change(*shown);
        row->setUser(shown->toEventValue());
    }
}

void UIPollingWin::renameUser(const QString &userID, const QString &name)
{
    // The name is captured by reference, so the change has to be applied before this call returns.
    changeUser(userID, [&name](User &user) { user.setName(name); });
}

// Writes the box only. The running list takes the tick up when getTmpPollingList next reads the
// rows.
void UIPollingWin::changeSelect(const QString &userID, bool selected)
{
    if (UIPollingItem *row = rowOf(userID))
        row->cbID()->setChecked(selected);
}

void UIPollingWin::changePollingTime(const QString &userID, const QString &pollingTime)
{
    // The running list's times are the turns' (PollingTurns::markCell, kept by the handlers
    // whether the window is open or not); the window only shows the cells' marks.
    showUser(userID, [&pollingTime](User &user) { user.setPollingTime(pollingTime); });
}

void UIPollingWin::changeLimitMessageFlag(const QString &userID, double flag)
{
    changeUser(userID, [flag](User &user) { user.setLimitMessageFlag(flag); });
}

void UIPollingWin::changeLimitAudioFlag(const QString &userID, double flag)
{
    changeUser(userID, [flag](User &user) { user.setLimitAudioFlag(flag); });
}

void UIPollingWin::changeLimitVideoFlag(const QString &userID, double flag)
{
    changeUser(userID, [flag](User &user) { user.setLimitVideoFlag(flag); });
}

// The room-wide forms of the three bans go through changeAllUsers and take no id.
void UIPollingWin::changeAllLimitMessageFlag(double flag)
{
    changeAllUsers([flag](User &user) { user.setLimitMessageFlag(flag); });
}

void UIPollingWin::changeAllLimitAudioFlag(double flag)
{
    changeAllUsers([flag](User &user) { user.setLimitAudioFlag(flag); });
}

void UIPollingWin::changeAllLimitVideoFlag(double flag)
{
    changeAllUsers([flag](User &user) { user.setLimitVideoFlag(flag); });
}
