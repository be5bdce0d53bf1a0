/*
 * Makes this client's views follow an operation carried out on another client. execute() decides
 * whether the record counts, by its sender and the room's state, and hands the code and its
 * operand to apply(). There the code picks a panel, a room value, or a call on the player or the
 * right-hand view, and the two scroll codes go on to scroll(). Operands are read through
 * operand(), so a missing field can be told from a real 0. A code that matches nothing changes
 * nothing.
 */
#include "command/handler/SynchOperateHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "model/QvliveModelLocator.h"
#include "model/SynchOperateScope.h"
#include "player/PlayerWindowLayout.h"
#include "view/right/UIRight.h"
#include "view/room/UIRoom.h"
#include "vo/Room.h"
#include "vo/User.h"
#include "whiteboard/UIWhiteBoard.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// The field of an operation's record, or undefined when the record or the field is missing.
platform::Value operand(const platform::Value &operation, const char *name)
{
    // Null and missing both come back as undefined, so callers need one isUndefined() test for
    // either.
    const platform::Value value = operation.isObject() ? operation.get(QString::fromLatin1(name)) : platform::Value();
    return value.isNullish() ? platform::Value() : value;
}

} // namespace

bool SynchOperateHandlerCommand::isWhiteBoardScale(double scale)
{
    // Exact comparison works here because whole numbers and quarters have exact double values. A
    // factor such as 1.1 is refused, and so is NaN, which equals nothing.
    static const double kScales[] = {-1, -2, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2, 3, 4, 5};
    return std::find(std::begin(kScales), std::end(kScales), scale) != std::end(kScales);
}

bool SynchOperateHandlerCommand::isShareScreenScale(double scale)
{
    return scale == -1 || scale == -2 || scale == 1;
}

void SynchOperateHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const QString sender = text(data, QStringLiteral("operateUserID"));
    const QString code = text(data, QStringLiteral("operateCode"));
    // The server's echo of this client's own operation.
    if (sender == selfId())
        return;
    const auto room = m_model->currentRoom();
    // Any state but 1 drops the operation; it is not kept for later, so switching synchronisation
    // on does not replay it.
    if (!room || room->synch() != 1)
        return;
    // The presenter leads, and so may an administrator.
    const auto leader = this->sender(data, sender);
    if (!leader || (leader->userType() != QLatin1String("isServer") && leader->userType() != QLatin1String("isAdmin")))
        return;
    // The scope has to be a named local: it then lasts to the end of execute() and covers the
    // whole of apply().
    SynchOperateScope applying(m_model);
    apply(code, data.get(QStringLiteral("operateObj")));
}

void SynchOperateHandlerCommand::apply(const QString &code, const platform::Value &operation)
{
    const auto room = m_model->currentRoom();
    static const QHash<QString, UIRoom::Panel> kPanels{
        {QStringLiteral("selectWhiteBoard"), UIRoom::Panel::WhiteBoard},
        {QStringLiteral("selectShareScreen"), UIRoom::Panel::ShareScreen},
        {QStringLiteral("selectHandwrite"), UIRoom::Panel::Handwrite},
        {QStringLiteral("selectPlayer"), UIRoom::Panel::Player},
    };
    if (kPanels.contains(code)) {
        if (UIRoom *view = HandlerViews::room())
            view->selectPanel(kPanels.value(code));
    } else if (code == QLatin1String("wbHorizontalScrollPosition")) {
        scroll(operation, "wbHX", "wbMaxX", true);
    } else if (code == QLatin1String("wbVerticalScrollPosition")) {
        scroll(operation, "wbVY", "wbMaxY", false);
    } else if (code == QLatin1String("changeScale")) {
        // The zoom is checked again on arrival, so a factor outside the list leaves the room's
        // present zoom in place.
        const platform::Value scale = operand(operation, "wbScale");
        if (!scale.isUndefined() && isWhiteBoardScale(scale.toNumber()))
            room->setWbScale(scale.toNumber());
    } else if (code == QLatin1String("changeSSScale")) {
        const platform::Value scale = operand(operation, "ssScale");
        if (!scale.isUndefined() && isShareScreenScale(scale.toNumber()))
            room->setSsScale(scale.toNumber());
    } else if (code == QLatin1String("setVideoDisplayMode")) {
        // The finite test comes before the conversion to an integer, so NaN or infinity leaves the
        // wall as it is instead of choosing a mode.
        const platform::Value tile = operand(operation, "videosTile");
        if (tile.isUndefined() || !std::isfinite(tile.toNumber()))
            return;
        // 1 stretches the wall's tiles; every other mode keeps them at 4:3.
        const int mode = tile.toInt() == 1 ? 1 : 0;
        // The mode is kept in two places, the room and the model's handle, and both must get the
        // same value.
        room->setVideosTile(mode);
        m_model->setVideoDisplayModeHandle(mode);
    } else if (code == QLatin1String("pausePlayer") || code == QLatin1String("playPlayer")
               || code == QLatin1String("seekPlayer")) {
        // The class hears what the presenter hears: his pause, play and seek reach the shared
        // player, at his place when the record names it (a record without one pauses or plays
        // where each player is).
        const platform::Value place = operand(operation, PlayerWindowLayout::kPlayTimeField);
        // NaN stands for a place the record does not name, because 0 would be a real place, the
        // start.
        const double position = place.isUndefined() ? std::nan("") : place.toNumber();
        PlayerWindowLayout *player = HandlerViews::player();
        if (!player)
            return;
        if (code == QLatin1String("seekPlayer"))
            player->followSeek(position);
        else
            player->followPlaying(code == QLatin1String("playPlayer"), position);
    } else if (code == QLatin1String("setSwitchVideo")) {
        // A missing flag is ignored and not read as 0, which would undo a swap already made.
        const platform::Value flag = operand(operation, "switchVideoFlag");
        if (flag.isUndefined())
            return;
        if (UIRight *right = HandlerViews::right())
            right->switchVideo(flag.toInt() == 1);
    }
}

void SynchOperateHandlerCommand::scroll(const platform::Value &operation, const char *positionField,
                                        const char *maximumField, bool horizontal) const
{
    const platform::Value position = operand(operation, positionField);
    if (position.isUndefined())
        return;
    const auto room = m_model->currentRoom();
    // Relies on execute() having found a room; a new caller must check that first. The board is
    // the one of the room's current tab.
    UIWhiteBoard *board = HandlerViews::tabWhiteBoard(room->wbCurrentTab());
    if (!board)
        return;
    const double value = position.toNumber();
    const double maximum = operand(operation, maximumField).toNumber();
    // NaN would pass through the clamp below, and turning it into an int is undefined.
    if (!std::isfinite(value))
        return;
    // Positions are taken over as they are, not in proportion. With a sender's maximum of 800 and
    // 500 here, 300 gives 300 and 600 is held to 500. At 800 of 800 the bar goes to its own end,
    // which also works when this board is longer: with a maximum of 1200 here it shows 1200, not
    // 800. Clamping comes before the cast, so a huge value cannot overflow the int.
    QScrollBar *bar = horizontal ? board->wbScroller()->horizontalScrollBar() : board->wbScroller()->verticalScrollBar();
    // The sender at its far end shows this board's far end; an empty board (both 0) is no end.
    if (maximum > 0 && value == maximum)
        bar->setValue(bar->maximum());
    else
        bar->setValue(int(std::clamp(value, double(bar->minimum()), double(bar->maximum()))));
}
