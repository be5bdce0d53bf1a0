/*
 * Turns one relayed record into the code of the panel a room shows after it, or into an empty
 * string when the record leaves the panel as it is. It holds no state: what the record alone
 * cannot tell comes in with `fromLeader` and `room`.
 */
#include "RoomShownPanel.h"

#include <QStringList>

namespace devserver {

namespace {

const QString kWhiteBoard = QStringLiteral("selectWhiteBoard");
const QString kShareScreen = QStringLiteral("selectShareScreen");
const QString kHandwrite = QStringLiteral("selectHandwrite");
const QString kPlayer = QStringLiteral("selectPlayer");

// The kinds of file that the clients' shared player plays (a document's pages go on a board).
bool playable(const platform::Value &file)
{
    return file.get(QStringLiteral("fileType")).stringOr().compare(QLatin1String("mp3"), Qt::CaseInsensitive) == 0;
}

bool opens(const platform::Value &record, const char *flag)
{
    return record.get(QString::fromLatin1(flag)).toNumber() == 1;
}

} // namespace

QString RoomShownPanel::after(const QString &type, const platform::Value &record, bool fromLeader, Room room)
{
    if (type == QLatin1String("synchOperateEvent")) {
        // The clients follow the leader's choice only while the room synchronises.
        const QString code = record.get(QStringLiteral("operateCode")).stringOr();
        // A code outside these four gives an empty result, so an arbitrary string from a client
        // never becomes the room's panel.
        const bool panel = QStringList{kWhiteBoard, kShareScreen, kHandwrite, kPlayer}.contains(code);
        return panel && fromLeader && room.synchronised ? code : QString();
    }
    if (type == QLatin1String("addCurrentShareFileEvent"))
        return playable(record.get(QStringLiteral("shareFile"))) ? kPlayer : QString();
    if (type == QLatin1String("removeCurrentShareFileEvent"))
        return kWhiteBoard;
    if (type == QLatin1String("screenCapEvent"))
        return opens(record, "openScreenCap") ? kShareScreen : kWhiteBoard;
    // With `openHandwrite` at 0, a room where somebody still writes keeps its panel; only the last
    // pad to close brings the whiteboard back.
    if (type == QLatin1String("handwriteEvent"))
        return opens(record, "openHandwrite") ? kHandwrite : room.writing ? QString() : kWhiteBoard;
    return {};
}

} // namespace devserver
