// The whiteboard's shared object: stroke and clear messages to and from every participant, and
// the page slot that keeps the page shown for late joiners.

#include "whiteboard/UIWhiteBoard.h"

#include "framework/RoomLogging.h"
#include "model/QvliveModelLocator.h"
#include "platform/http/WebUrl.h"
#include "platform/net/ClientObject.h"
#include "platform/net/NetConnection.h"
#include "platform/net/SharedObject.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/ShareFile.h"
#include "whiteboard/StrokeItem.h"
#include "whiteboard/WhiteBoardRights.h"
#include "whiteboard/WhiteBoardUtil.h"

#include <QUrl>

#include <algorithm>
#include <utility>

using platform::Value;

namespace {

constexpr int kMaxPageCount = 1000;

QString textOf(const QList<Value> &arguments, int i)
{
    const Value v = arguments.value(i);
    return v.isString() ? v.toString() : QString();
}

double numberOf(const QList<Value> &arguments, int i)
{
    const Value v = arguments.value(i);
    return v.isNumeric() ? v.toNumber() : std::nan("");
}

quint32 colourArgument(const QList<Value> &arguments, int i)
{
    return StrokeItem::colourOf(numberOf(arguments, i));
}

// A record's text field; a missing one is null.
QString recordText(const Value &record, const char *name)
{
    const Value v = record.get(QString::fromLatin1(name));
    return v.isNullish() ? QString() : FieldSource::toText(v);
}

bool holdsRecord(const Value &v)
{
    if (v.isNullish())
        return false;
    if (v.isBool())
        return v.toBool();
    if (v.isNumeric())
        return v.toNumber() != 0;
    if (v.isString())
        return !v.toString().isEmpty();
    return v.isObject();
}

// Two page records name the same page of the same file.
bool samePage(const Value &a, const Value &b)
{
    for (const char *name : {"id", "converType", "fileType", "fileName", "filePath", "url"})
        if (recordText(a, name) != recordText(b, name))
            return false;
    return a.get(QStringLiteral("count")).toInt() == b.get(QStringLiteral("count")).toInt() &&
           a.get(QStringLiteral("currentCount")).toInt() == b.get(QStringLiteral("currentCount")).toInt();
}

QString hostOf(const QString &address)
{
    return QUrl(address).host().toLower();
}

} // namespace

void UIWhiteBoard::followChatConnection()
{
    if (!m_created)
        return;
    const auto connection = qvliveModelLocator->red5NetConnection();
    if (!qvliveModelLocator->chatConnectOK() || !connection || !connection->isConnected())
        return;
    if (!m_soWhiteBoard) {
        connectSharedObject();
        return;
    }
    // Back after a reconnection (a new connection, or the object lost its own): open again;
    // the server answers with the current contents.
    if (m_soConnection.lock() != connection || !m_soWhiteBoard->isConnected()) {
        qCDebug(lcRoomBoards) << "board" << m_wbID << "opens its object again at version" << m_soWhiteBoard->version();
        m_soConnection = connection;
        m_soWhiteBoard->connect(connection.get());
    }
}

void UIWhiteBoard::connectSharedObject()
{
    const auto connection = qvliveModelLocator->red5NetConnection();
    if (!connection || !connection->isConnected() || m_soWhiteBoard)
        return;
    m_soWhiteBoard = platform::net::SharedObject::getRemote(sharedObjectName(), connection->uri(), false, this);
    qCDebug(lcRoomBoards) << "board" << m_wbID << "opens its object";
    installClient();
    connect(m_soWhiteBoard.data(), &platform::net::SharedObject::sync, this,
            &UIWhiteBoard::soWhiteBoardOnSyncHandler);
    m_soConnection = connection;
    m_soWhiteBoard->connect(connection.get());
}

void UIWhiteBoard::installClient()
{
    auto client = std::make_shared<platform::net::FunctionClient>();
    QPointer<UIWhiteBoard> self(this);
    // Each message is taken only with the number of arguments it has on the wire.
    const auto on = [&client, self](const char *name, int count, std::function<void(const QList<Value> &)> apply) {
        client->on(QString::fromLatin1(name), [self, count, apply](const QList<Value> &arguments) {
            if (self && arguments.size() == count)
                apply(arguments);
            return Value();
        });
    };
    // A call from a peer always names its sender: an empty id is the local user's own input, so a
    // call without one (or with one that is no text) would draw with this user's own tool.
    const auto named = [](const QList<Value> &a, int at) { return !textOf(a, at).isEmpty(); };
    on("onDrawDown", 5, [self, named](const QList<Value> &a) {
        if (named(a, 1))
            self->onDrawDown(textOf(a, 0), textOf(a, 1), textOf(a, 2), numberOf(a, 3), numberOf(a, 4));
    });
    on("onDrawMove", 9, [self, named](const QList<Value> &a) {
        if (named(a, 1))
            self->onDrawMove(textOf(a, 0), textOf(a, 1), textOf(a, 2), numberOf(a, 3), numberOf(a, 4), numberOf(a, 5),
                             numberOf(a, 6), colourArgument(a, 7), colourArgument(a, 8));
    });
    on("onDrawUp", 9, [self, named](const QList<Value> &a) {
        if (named(a, 1))
            self->onDrawUp(textOf(a, 0), textOf(a, 1), textOf(a, 2), numberOf(a, 3), numberOf(a, 4), numberOf(a, 5),
                           numberOf(a, 6), colourArgument(a, 7), colourArgument(a, 8));
    });
    on("onClear", 1, [self, named](const QList<Value> &a) {
        if (named(a, 0))
            self->onClear(textOf(a, 0));
    });
    on("onDrawRollOver", 4, [self](const QList<Value> &a) {
        self->onDrawRollOver(textOf(a, 0), textOf(a, 1), numberOf(a, 2), numberOf(a, 3));
    });
    on("onDrawRollOut", 2, [self](const QList<Value> &a) { self->onDrawRollOut(textOf(a, 0), textOf(a, 1)); });
    on("onDrawKeyUp", 5, [self](const QList<Value> &a) {
        self->onDrawKeyUp(textOf(a, 0), textOf(a, 1), textOf(a, 2), textOf(a, 3), colourArgument(a, 4));
    });
    on("onDrawFoucusKeyUp", 5, [self](const QList<Value> &a) {
        self->onDrawFoucusKeyUp(textOf(a, 0), textOf(a, 1), textOf(a, 2), textOf(a, 3), colourArgument(a, 4));
    });
    m_soWhiteBoard->setClient(client);
}

void UIWhiteBoard::send(const QString &handler, const QList<Value> &arguments)
{
    if (m_soWhiteBoard && m_soWhiteBoard->isConnected())
        m_soWhiteBoard->send(handler, arguments);
}

void UIWhiteBoard::soWhiteBoardOnSyncHandler(const QList<Value> &changeList)
{
    if (!m_soWhiteBoard)
        return;
    const QString slot = pageSlotName();
    // The object's contents given whole ("clear", then its slots as changes), after a
    // reconnection too: a board that shows this page already keeps its drawing, which is
    // still the room's. A page written since (a change on its own) clears it.
    bool contents = false;
    for (const Value &change : changeList) {
        const QString code = change.get(QStringLiteral("code")).toString();
        const QString name = change.get(QStringLiteral("name")).toString();
        const Value page = m_soWhiteBoard->data(slot);
        const bool shownAlready = m_fileData.isObject() && samePage(page, m_slotPage);
        qCDebug(lcRoomBoards) << "board" << m_wbID << "contents" << code << name << "shown already" << shownAlready
                              << "taken before" << m_contentsTaken << "version" << m_soWhiteBoard->version();
        if (code == QLatin1String("clear")) {
            contents = true;
            takeKeptDrawing();
            if (holdsRecord(page) && !shownAlready)
                applyPageRecord(page);
        } else if (code == QLatin1String("change") && name == slot) {
            if (!holdsRecord(page))
                removeFile(false);
            else if (!(contents && shownAlready))
                applyPageRecord(page);
        } else if (code == QLatin1String("delete") && name == slot) {
            removeFile(false);
        }
    }
}

void UIWhiteBoard::takeKeptDrawing()
{
    // The contents of the object come with the board's drawing (all of it the first time, what
    // this board lacks after a reconnection), as the calls that drew it; they come in the same
    // delivery, so the rule holds until it ends. The first contents hold the local user's own
    // too (drawn before this board was made: in a run of the program before, or on a board the
    // room has built anew): this board has none of it yet.
    m_takingContents = true;
    if (!std::exchange(m_contentsTaken, true))
        m_takingOwnDrawing = true;
    QMetaObject::invokeMethod(this, [this] { m_takingContents = m_takingOwnDrawing = false; }, Qt::QueuedConnection);
}

QString UIWhiteBoard::receivedPageAddress(const Value &record, int count, int currentCount) const
{
    const auto *model = qvliveModelLocator;
    if (const auto file = model->getShareFile(recordText(record, "id"))) {
        const QString rebuilt =
            model->replaceSuffix(file->converType(), file->url(), file->fileType(), count, currentCount);
        if (!rebuilt.isEmpty())
            return rebuilt;
    }
    const QString address = recordText(record, "filePath");
    const QUrl url(model->replaceFserverUrl(address));
    if (!platform::http::isWebUrl(url))
        return QString();
    // Otherwise only the room's own servers: the web application, the file server, the
    // configured file-server rewrite and the servers the shared files come from.
    QStringList hosts{hostOf(model->httpUrl()), hostOf(model->fserverServlet()),
                      hostOf(model->replaceFserver().section(QLatin1Char('|'), 1, 1))};
    for (const Value &entry : model->shareFileList()->items())
        hosts << hostOf(FieldSource::toText(entry.get(QStringLiteral("url"))));
    hosts.removeAll(QString());
    return hosts.contains(url.host().toLower()) ? address : QString();
}

void UIWhiteBoard::applyPageRecord(const Value &record)
{
    // A page from the others: only the presenter and the speaker change pages, and that is who
    // may write the slot; the record is checked field by field all the same. A file of a kind
    // no board shows (a movie another client put there) leaves the board as it is, rather than
    // a loading failure.
    const QString fileType = recordText(record, "fileType");
    if (!fileType.isEmpty() && !qvliveModelLocator->boardShowsFileType(fileType))
        return;
    const int count = std::clamp(record.get(QStringLiteral("count")).toInt(), 1, kMaxPageCount);
    const int currentCount = std::clamp(record.get(QStringLiteral("currentCount")).toInt(), 1, count);
    openFile(recordText(record, "id"), recordText(record, "converType"), recordText(record, "fileType"),
             recordText(record, "fileName"), receivedPageAddress(record, count, currentCount),
             recordText(record, "url"), count, currentCount, false);
    m_slotPage = record;
}

void UIWhiteBoard::openFile(const QString &id, const QString &converType, const QString &fileType,
                            const QString &fileName, const QString &filePath, const QString &url, int count,
                            int currentCount, bool save)
{
    count = std::clamp(count, 1, kMaxPageCount);
    currentCount = std::clamp(currentCount, 1, count);
    onClear(QString());
    // The slot keeps the address as the file names it; each client rewrites it for itself.
    m_util->openImageFile(fileName, qvliveModelLocator->replaceFserverUrl(filePath), count);
    Value page = Value::object();
    page.set(QStringLiteral("id"), id);
    page.set(QStringLiteral("converType"), converType);
    page.set(QStringLiteral("fileType"), fileType);
    page.set(QStringLiteral("fileName"), fileName);
    page.set(QStringLiteral("filePath"), filePath);
    page.set(QStringLiteral("url"), url);
    page.set(QStringLiteral("count"), count);
    page.set(QStringLiteral("currentCount"), currentCount);
    m_fileData = page;
    m_slotPage = page;
    // Only the board on show speaks for the room's current document.
    if (isShownBoard())
        qvliveModelLocator->setCurrentSOFile(page);
    if (save) {
        ++m_publishedCount;
        if (m_soWhiteBoard && WhiteBoardRights::mayPublishPages(qvliveModelLocator)) {
            m_soWhiteBoard->setProperty(pageSlotName(), page);
            m_soWhiteBoard->setDirty(pageSlotName());
        }
    }
}

void UIWhiteBoard::removeFile(bool save)
{
    m_fileData = Value::null();
    m_slotPage = Value::null();
    if (isShownBoard())
        qvliveModelLocator->setCurrentSOFile(Value::null());
    if (save && m_soWhiteBoard && WhiteBoardRights::mayPublishPages(qvliveModelLocator)) {
        m_soWhiteBoard->setProperty(pageSlotName(), Value::null());
        m_soWhiteBoard->setDirty(pageSlotName());
    }
    m_util->hideWBImage();
}

bool UIWhiteBoard::isShownBoard() const
{
    // A board of a workspace stands on a page of its stack; one on its own (no workspace yet)
    // is the room's board.
    const auto room = qvliveModelLocator->currentRoom();
    if (!room)
        return true;
    return FieldSource::toText(Value(room->wbCurrentTab())) == m_wbID || !qvliveModelLocator->tabFileBoard(room->wbCurrentTab());
}
