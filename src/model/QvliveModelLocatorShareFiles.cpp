// Room logic: the whiteboard of a tab, opening shared files for everybody and the addresses of
// their pages and players.

#include "model/QvliveModelLocator.h"

#include "event/ScaleEvent.h"
#include "event/ShareFileEvent.h"
#include "model/ManagementRight.h"
#include "model/RoomFrameView.h"
#include "model/ViewRoles.h"
#include "model/WhiteboardWorkspaceView.h"
#include "platform/events/EventDispatcher.h"
#include "platform/http/WebUrl.h"
#include "vo/Room.h"
#include "vo/ShareFile.h"
#include "vo/User.h"

namespace {

QString field(const platform::Value &item, const char *name)
{
    return FieldSource::toText(item.get(QString::fromLatin1(name)));
}

// The address without its last suffix: everything before the last ".".
QString stemOf(const QString &url)
{
    const int dot = url.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : url.left(dot);
}

// Page and player addresses come from shared-file records; only web addresses are fetched.
bool isWebAddress(const QString &url)
{
    return platform::http::isWebUrl(QUrl(url));
}

} // namespace

SharedFileBoard *QvliveModelLocator::tabFileBoard(double tab) const
{
    const auto *workspace = viewRole<WhiteboardWorkspaceView>(uiTabNavigator());
    return workspace ? workspace->tabFileBoard(tab) : nullptr;
}

bool QvliveModelLocator::mayOpenShareFile() const
{
    const auto self = currentUser();
    const auto speaker = currentMicUser();
    return self && (ManagementRight::holds(self) || (speaker && speaker->id() == self->id()));
}

bool QvliveModelLocator::boardShowsFileType(const QString &fileType) const
{
    return SUFFIX_REPLACE_NOT_IMAGE().contains(fileType) || SUFFIX_REPLACE_IMAGE_SHARE_FILE().contains(fileType);
}

QvliveModelLocator::FileOpening QvliveModelLocator::openShareFile(const platform::Value &item)
{
    if (!mayOpenShareFile())
        return FileOpening::NotAllowed;
    const auto room = currentRoom();
    SharedFileBoard *board = room ? tabFileBoard(room->wbCurrentTab()) : nullptr;
    auto &dispatcher = platform::events::EventDispatcher::instance();
    const QString fileType = field(item, "fileType");

    if (SUFFIX_PLAYER_SHARE_FILE().contains(fileType)) {
        ShareFile file;
        file.setId(field(item, "id"));
        file.setFileName(field(item, "fileName"));
        file.setFileType(fileType);
        file.setUrl(field(item, "url"));
        file.setCount(item.get(QStringLiteral("count")).toNumber());
        file.setCurrentCount(1);
        auto add = std::make_shared<ShareFileEvent>(ShareFileEvent::SHARE_FILE_ADD_CURRENT_EVENT);
        add->shareFile = file.toEventValue();
        dispatcher.dispatchEvent(add);
        return FileOpening::Opened;
    }
    // A movie (its own address or a converted one) or a type without pages would only put a
    // loading failure on every board: the room's boards and player stay as they are.
    if (!boardShowsFileType(fileType))
        return FileOpening::NotShown;

    dispatcher.dispatchEvent(std::make_shared<ShareFileEvent>(ShareFileEvent::SHARE_FILE_REMOVE_CURRENT_EVENT));
    if (auto *roomView = viewRole<RoomFrameView>(uiRoom()))
        roomView->showWhiteboardPanel();
    if (board)
        board->clearForFile();
    const int count = item.get(QStringLiteral("count")).toInt();
    const QString page = replaceSuffix(field(item, "converType"), field(item, "url"), fileType, count, 1);
    // Without a page address (no web address, or a type without pages) nothing is shown to
    // the room.
    if (!board || page.isEmpty() || !room)
        return FileOpening::Opened;
    room->setWbScale(fileType == QLatin1String("ppt") || fileType == QLatin1String("pptx") ? -1 : 1);
    auto scale = std::make_shared<ScaleEvent>(ScaleEvent::SCALE_EVENT);
    scale->scale = room->wbScale();
    scale->scaleType = QStringLiteral("wbScale");
    dispatcher.dispatchEvent(scale);
    board->openFile(field(item, "id"), field(item, "converType"), fileType, field(item, "fileName"), page,
                    field(item, "url"), count, 1, true);
    return FileOpening::Opened;
}

qvlive::ShareFilePtr QvliveModelLocator::getShareFile(const QString &id) const
{
    for (const platform::Value &entry : shareFileList()->items())
        if (field(entry, "id") == id)
            return ShareFile::parseObject(FieldSource(entry));
    return nullptr;
}

void QvliveModelLocator::closeShareFileMenu()
{
    QWidget *menu = uiShareFileMenu();
    if (menu && !menu->isHidden())
        menu->setVisible(false);
}

QString QvliveModelLocator::replaceSuffix(const QString &converType, const QString &url, const QString &fileType,
                                          int, int currentCount) const
{
    if (!isWebAddress(url))
        return QString();
    if (SUFFIX_REPLACE_NOT_SHARE_FILE().contains(fileType))
        return url;
    if (SUFFIX_REPLACE_IMAGE_SHARE_FILE().contains(fileType)) {
        const QString suffix = replaceNull(converType);
        const QString extension = suffix.isEmpty() ? this->converType() : QLatin1Char('.') + suffix;
        return stemOf(url) + QLatin1Char('_') + QString::number(currentCount) + extension;
    }
    if (SUFFIX_REPLACE_FLV_SHARE_FILE().contains(fileType))
        return stemOf(url) + SUFFIX_FLV_SHARE_FILE();
    return QString();
}

QString QvliveModelLocator::replaceVideoSuffix(const QString &url, const QString &fileType) const
{
    if (!isWebAddress(url))
        return QString();
    if (SUFFIX_REPLACE_NOT_SHARE_FILE().contains(fileType))
        return url;
    if (SUFFIX_REPLACE_FLV_SHARE_FILE().contains(fileType))
        return stemOf(url) + SUFFIX_FLV_SHARE_FILE();
    return QString();
}

QString QvliveModelLocator::replaceFserverUrl(const QString &url) const
{
    const QString rule = replaceNull(replaceFserver());
    const int bar = rule.indexOf(QLatin1Char('|'));
    // A rule is the text to find, "|", and the text to put in its place; anything else
    // rewrites nothing.
    if (bar <= 0)
        return url;
    const QString from = rule.left(bar);
    const QString to = rule.section(QLatin1Char('|'), 1, 1);
    QString rewritten = url;
    const int at = rewritten.indexOf(from);
    if (at >= 0)
        rewritten.replace(at, from.size(), to);
    return rewritten;
}
