#include "testhook/ClientTestHook.h"

#include "testhook/FrameState.h"
#include "testhook/PlaybackWatch.h"
#include "testhook/PointerTarget.h"
#include "testhook/UserInput.h"
#include "testhook/WhiteBoardsState.h"

#include "app/DOZoriDidiro.h"
#include "app/UIMain.h"
#include "app/RingTones.h"
#include "common/UIButton.h"
#include "framework/LocalVideoPublisher.h"
#include "model/QvliveModelLocator.h"
#include "platform/media/MediaPlayback.h"
#include "platform/media/VideoSurface.h"
#include "platform/net/NetConnection.h"
#include "platform/device/Timer.h"
#include "platform/device/TrayHost.h"
#include "video/CameraVideo.h"
#include "video/UIVideo.h"
#include "video/UIVideoListItem.h"
#include "video/VideoView.h"
#include "video/layout/VideoLayoutArea.h"
#include "video/layout/VideoLayoutGrid.h"
#include "view/message/UIMessage.h"
#include "view/message/UIMessageItem.h"
#include "view/userlist/UIUserList.h"
#include "view/userlist/UIUserListItem.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/ShareFile.h"
#include "vo/User.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QTextDocumentFragment>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kMaxRequestBytes = 64 * 1024;

QWidget *mainWindow()
{
    QWidget *first = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (qstrcmp(top->metaObject()->className(), "AppWindow") == 0)
            return top;
        if (!first)
            first = top;
    }
    return first;
}

// The program's main window, shown or not (hidden in the tray, say).
QWidget *appWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qstrcmp(top->metaObject()->className(), "AppWindow") == 0)
            return top;
    return nullptr;
}

// The `index`-th visible widget of that class in any open window, in creation order.
QWidget *findVisible(const QString &className, int index)
{
    const QByteArray name = className.toLatin1();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        QList<QWidget *> candidates{top};
        candidates += top->findChildren<QWidget *>();
        for (QWidget *widget : candidates) {
            if (widget->isVisible() && widget->metaObject()->className() == name && index-- == 0)
                return widget;
        }
    }
    return nullptr;
}

// The child of that name inside `widget`: a shown one where there are several (rows of a list
// each hold a control of the same name, and a list keeps hidden rows for later).
QWidget *childNamed(QWidget *widget, const QString &name)
{
    const QList<QWidget *> named = widget->findChildren<QWidget *>(name);
    for (QWidget *child : named)
        if (child->isVisible())
            return child;
    return named.value(0);
}

QWidget *target(const QJsonObject &request)
{
    const QString className = request.value(QStringLiteral("widget")).toString();
    QWidget *widget = className.isEmpty() ? mainWindow() : findVisible(className, request.value(QStringLiteral("index")).toInt());
    // A child path "a/b" names b inside a.
    const QString child = request.value(QStringLiteral("child")).toString();
    for (const QString &name : child.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!widget)
            break;
        widget = childNamed(widget, name);
    }
    return widget;
}

// What a user sees of the client: a widget that is not shown is not there for a reader either.
QWidget *shownTarget(const QJsonObject &request)
{
    QWidget *widget = target(request);
    return widget && widget->isVisible() ? widget : nullptr;
}

// How long ago the surface showed its last picture, in milliseconds; -1 until it shows one
// after it was first asked about (its pictures are followed from then on).
qint64 sinceLastPictureMs(platform::media::VideoSurface *surface)
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    static const char *const kLast = "testhookLastPictureMs";
    if (!surface->property(kLast).isValid()) {
        surface->setProperty(kLast, qint64(-1));
        QObject::connect(surface, &platform::media::VideoSurface::pictureShown, surface,
                         [surface] { surface->setProperty(kLast, clock.elapsed()); });
    }
    const qint64 last = surface->property(kLast).toLongLong();
    return last < 0 ? -1 : clock.elapsed() - last;
}

// The shared player: the room's current shared file as this client holds it (its id and name;
// empty when none), and its engine: whether it holds a file, its state as it last reported it
// ("playing", "paused", "ready" at the end, ...), its play position and length in seconds.
QJsonObject sharedPlayerAnswer(QvliveModelLocator *model)
{
    QJsonObject player;
    const auto file = model->currentShareFile();
    player.insert(QStringLiteral("fileId"), file ? file->id() : QString());
    player.insert(QStringLiteral("fileName"), file ? file->fileName() : QString());
    if (const auto *media = qobject_cast<platform::media::MediaPlayback *>(model->mediaPlayer().data())) {
        player.insert(QStringLiteral("open"), media->mediaElement().has_value());
        player.insert(QStringLiteral("state"), media->state());
        player.insert(QStringLiteral("time"), media->currentTime());
        player.insert(QStringLiteral("duration"), std::isfinite(media->duration()) ? media->duration() : -1);
    }
    return player;
}

// What a video view's picture shows: whether the live video shows (not the camera-off picture),
// how many decoded pictures its surface has shown and how long ago the last came, and the name
// of the stream it plays (empty while it plays none, or shows the own camera).
QJsonObject pictureOf(const VideoView *player)
{
    platform::media::VideoSurface *surface = player ? player->videoSurface() : nullptr;
    const bool live = surface && player->isVisible() && surface->isVisible() && surface->hasSource();
    const platform::net::NetStream *stream = player ? player->inStream() : nullptr;
    return {{QStringLiteral("live"), live},
            {QStringLiteral("pictures"), surface ? surface->picturesShown() : 0},
            {QStringLiteral("sinceLastPictureMs"), surface ? sinceLastPictureMs(surface) : -1},
            {QStringLiteral("stream"), stream ? stream->name() : QString()}};
}

// The mark each row of the user list shows beside the name, by account: "speaker", "hand",
// "stage" or "wall" where the row's icon of the room's mode is shown, else empty.
QHash<QString, QString> userListMarks()
{
    static const char *const kPages[] = {"speaker", "hand", "stage", "wall"};
    QHash<QString, QString> out;
    const auto *list = qobject_cast<UIUserList *>(findVisible(QStringLiteral("UIUserList"), 0));
    for (int i = 0; list && i < list->rowCount(); ++i) {
        const UIUserListItem *row = list->row(i);
        if (!row || !row->user())
            continue;
        const int page = row->videoStack()->currentIndex();
        const bool shown = page >= 0 && page < 4 && !row->icon(UIUserListItem::Page(page))->isHidden();
        out.insert(row->user()->account(), shown ? QString::fromLatin1(kPages[page]) : QString());
    }
    return out;
}

// What the client has sent the media server and not yet had answered: calls on its connections
// (the chat connection and the video ones) still waiting for their result, and records queued
// there that the network has not taken yet. 0 once the room has answered everything it asked.
int pendingRecords()
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    QList<const platform::net::NetConnection *> seen;
    int pending = 0;
    for (const qvlive::NetConnectionPtr &connection :
         {model->red5NetConnection(), model->videoNetConnection(), model->publishVideoNetConnection()}) {
        if (!connection || seen.contains(connection.get()))
            continue;
        seen << connection.get();
        pending += connection->pendingCalls() + connection->outgoingQueue().queuedRecords();
    }
    return pending;
}

QWidget *chatInput();

// The chat's rules as this client keeps them: whether its own user may chat (the room-wide ban,
// her own), and what its chat input holds (a refused line stays there).
QJsonObject chatRules(QvliveModelLocator &model)
{
    const auto self = model.currentUser();
    const auto room = model.currentRoom();
    const auto *input = qobject_cast<QLineEdit *>(chatInput());
    return {{QStringLiteral("ownLimitMessageFlag"), self ? self->limitMessageFlag() : 0},
            {QStringLiteral("roomLimitMessageFlag"), room ? room->limitAllMessageFlag() : 0},
            {QStringLiteral("input"), input ? input->text() : QString()}};
}

QJsonObject state()
{
    QJsonObject answer;
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    answer.insert(QStringLiteral("inRoom"), model->chatConnectOK() && model->loadRoomDataFlag());
    // The top-level view the window shows (UILogin, UIRoom, UIConnectError, ...).
    if (const auto *root = qobject_cast<UIMain *>(findVisible(QStringLiteral("UIMain"), 0)))
        if (const QWidget *shown = root->view(root->selectedIndex()))
            answer.insert(QStringLiteral("view"), QString::fromLatin1(shown->metaObject()->className()));
    answer.insert(QStringLiteral("account"), model->currentUser() ? model->currentUser()->account() : QString());
    answer.insert(QStringLiteral("roomMode"), model->currentRoom() ? model->currentRoom()->roomMode() : -1);
    QJsonArray users;
    QJsonArray roles;
    const QHash<QString, QString> marks = userListMarks();
    for (const platform::Value &entry : model->userList()->items()) {
        users.append(entry.get(QStringLiteral("account")).toString());
        QJsonObject role{{QStringLiteral("account"), entry.get(QStringLiteral("account")).toString()},
                         {QStringLiteral("userType"), entry.get(QStringLiteral("userType")).toString()},
                         {QStringLiteral("roomAdmin"), entry.get(QStringLiteral("roomAdmin")).toInt()}};
        // The fields the list's marks show: the floor and raised hands, a cell on the stage or
        // the wall ("0": held by hand), the camera and microphone as published, the chat ban;
        // and the mark its row shows.
        for (const char *name : {"onMic", "micNO", "videoFlag", "publishVideoFlag", "publishAudioFlag", "limitMessageFlag"})
            role.insert(QString::fromLatin1(name), entry.get(QString::fromLatin1(name)).toNumber());
        role.insert(QStringLiteral("pollingTime"), FieldSource::toText(entry.get(QStringLiteral("pollingTime"))));
        // No "mark" where the list has no row of hers: a missing row is not an unmarked one.
        if (const auto mark = marks.constFind(role.value(QStringLiteral("account")).toString()); mark != marks.constEnd())
            role.insert(QStringLiteral("mark"), *mark);
        roles.append(role);
    }
    answer.insert(QStringLiteral("users"), users);
    answer.insert(QStringLiteral("userRoles"), roles);
    // Whether the own publishing has a wait before it still: the publish connection waits for
    // the room (then it may publish again), or the publisher waits to publish again.
    const LocalVideoPublisher *publisher = LocalVideoPublisher::current();
    const auto entryWait = model->waitPublishChatConnectOkTimer();
    answer.insert(QStringLiteral("publishWaits"),
                  (entryWait && entryWait->isActive()) || (publisher && publisher->republishPending()));
    // The name of the stream the own camera and microphone publish (empty: none).
    const auto *camera = dynamic_cast<const CameraVideo *>(publisher);
    answer.insert(QStringLiteral("publishing"), camera && camera->outStream() ? camera->outStream()->name() : QString());
    // Who has the floor.
    answer.insert(QStringLiteral("speaker"), model->currentMicUser() ? model->currentMicUser()->account() : QString());
    // Whom the presenter area shows.
    answer.insert(QStringLiteral("presenter"), model->currentServerUser() ? model->currentServerUser()->account() : QString());
    // The room's switches that the presenter's windows change, as numbers (NaN as null).
    QJsonObject room;
    if (const auto current = model->currentRoom()) {
        for (const char *name : {"roomMode", "pollingFlag", "pollingLength", "lock", "limitAllVideoFlag",
                                 "limitAllAudioFlag", "limitAllMessageFlag"})
            room.insert(QString::fromLatin1(name), current->property(name).toDouble());
        for (const char *name : {"roomLayout", "videosLayout"})
            room.insert(QString::fromLatin1(name), current->property(name).toString());
    }
    answer.insert(QStringLiteral("room"), room);
    // The accounts the cells of the stage or the wall show, by the room's mode (empty: none).
    // With each, what its picture shows: whether the live video shows (not the camera-off
    // picture), how many decoded pictures its video surface has shown so far and how long ago
    // the last (-1: none since it was first asked); and how wide its microphone level bar is.
    QJsonArray cells;
    QJsonArray cellVideo;
    const bool wall = model->currentRoom() && model->currentRoom()->roomMode() == QvliveModelLocator::ROOM_MODE_2();
    if (const auto *area = qobject_cast<VideoLayoutArea *>((wall ? model->uiVideosLayoutArea() : model->uiVideoLayoutArea()).data()))
        for (int number = 1; number <= area->cellCount(); ++number) {
            const UIVideoListItem *cell = area->selectedLayout()->getUIVideoListItem(number);
            cells.append(cell && cell->user() ? cell->user()->account() : QString());
            QJsonObject shown = pictureOf(cell ? cell->minVideo() : nullptr);
            shown.insert(QStringLiteral("level"), cell ? cell->micLevelBar()->width() : 0);
            cellVideo.append(shown);
        }
    answer.insert(QStringLiteral("cells"), cells);
    answer.insert(QStringLiteral("cellVideo"), cellVideo);
    // The shown video panels beside the room (the presenter area, the speaker panel): whom
    // each shows and its picture, as for the cells.
    QJsonArray panels;
    for (int i = 0; const auto *panel = qobject_cast<UIVideo *>(findVisible(QStringLiteral("UIVideo"), i)); ++i) {
        QJsonObject shown = pictureOf(panel->minVideo());
        shown.insert(QStringLiteral("account"), panel->user() ? panel->user()->account() : QString());
        panels.append(shown);
    }
    answer.insert(QStringLiteral("panels"), panels);
    // The chat's lines of people, and apart from them its system lines (notices), each as the
    // plain text of its labels; each notice is numbered once, when first seen, in the order
    // they came, so that a reader tells those that came after a moment.
    QJsonArray chat;
    QJsonArray notices;
    QJsonArray noticeNumbers;
    if (auto *panel = qobject_cast<UIMessage *>(findVisible(QStringLiteral("UIMessage"), 0))) {
        for (int i = 0; i < panel->lineCount(); ++i) {
            QWidget *shown = panel->lineAt(i);
            if (auto *line = qobject_cast<UIMessageItem *>(shown)) {
                chat.append(QJsonObject{{QStringLiteral("sender"), line->header().send},
                                        {QStringLiteral("text"), line->lineText()},
                                        {QStringLiteral("fits"), line->textFits()}});
            } else if (shown) {
                QString text;
                for (const QLabel *label : shown->findChildren<QLabel *>())
                    text += QTextDocumentFragment::fromHtml(label->text()).toPlainText();
                notices.append(text);
                static int numbered = 0;
                static const char *const kNumber = "testhookNotice";
                if (!shown->property(kNumber).isValid())
                    shown->setProperty(kNumber, ++numbered);
                noticeNumbers.append(shown->property(kNumber).toInt());
            }
        }
    }
    answer.insert(QStringLiteral("chat"), chat);
    answer.insert(QStringLiteral("notices"), notices);
    answer.insert(QStringLiteral("noticeNumbers"), noticeNumbers);
    answer.insert(QStringLiteral("chatRules"), chatRules(*model));
    // The ring tones asked for, and whether each one's sound reached the loudspeaker side.
    QJsonArray rings;
    if (const auto *app = qobject_cast<DOZoriDidiro *>(model->app().data())) {
        for (const RingTones::Ring &ring : app->ringTones()->rings())
            rings.append(QJsonObject{{QStringLiteral("url"), ring.url.toString()},
                                     {QStringLiteral("sounded"), ring.sounded},
                                     {QStringLiteral("finished"), ring.finished},
                                     {QStringLiteral("error"), ring.error}});
    }
    answer.insert(QStringLiteral("rings"), rings);
    answer.insert(QStringLiteral("player"), sharedPlayerAnswer(model));
    answer.insert(QStringLiteral("boards"), whiteBoardsState(model));
    // The main window: where it lies on the desktop, its least size, the screen it is on, and
    // whether it is shown, maximised and the active window.
    if (QWidget *window = appWindow() ? appWindow() : mainWindow())
        answer.insert(QStringLiteral("window"),
                      QJsonObject{{QStringLiteral("visible"), window->isVisible() && !window->isMinimized()},
                                  {QStringLiteral("maximized"), window->isMaximized()},
                                  {QStringLiteral("active"), window->isActiveWindow()},
                                  {QStringLiteral("x"), window->x()},
                                  {QStringLiteral("y"), window->y()},
                                  {QStringLiteral("width"), window->width()},
                                  {QStringLiteral("height"), window->height()},
                                  {QStringLiteral("minWidth"), window->minimumWidth()},
                                  {QStringLiteral("minHeight"), window->minimumHeight()},
                                  {QStringLiteral("screen"), window->screen() ? window->screen()->name() : QString()}});
    // Whether the client sees a system tray on its desktop.
    answer.insert(QStringLiteral("tray"), platform::device::TrayHost::instance().available());
    answer.insert(QStringLiteral("pending"), pendingRecords());
    // Where the keys a user types would go.
    answer.insert(QStringLiteral("focus"), QApplication::focusWidget() ? PointerTarget::nameOf(QApplication::focusWidget()) : QString());
    return answer;
}

// What a label, an input or a button shows; null when there is no such widget.
QString shownText(QWidget *widget)
{
    if (!widget)
        return QString();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *input = qobject_cast<QLineEdit *>(widget))
        return input->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *button = qobject_cast<UIButton *>(widget))
        return button->text();
    return widget->property("text").toString();
}

// The answer to a user's action: done, or the rule that refused it, in words and by its name.
QJsonObject acted(const QString &refusal)
{
    QJsonObject answer{{QStringLiteral("ok"), refusal.isEmpty()}};
    if (refusal.isEmpty())
        return answer;
    answer.insert(QStringLiteral("refused"), refusal);
    if (const QString rule = PointerTarget::ruleOf(refusal); !rule.isEmpty())
        answer.insert(QStringLiteral("reason"), rule);
    return answer;
}

// The pointer moved onto the widget: where it rests on the desktop and the shape it takes there,
// the cursor of what the window finds under it ("arrow", "hand", else Qt's number).
QJsonObject hovered(QWidget *widget)
{
    QJsonObject answer = acted(UserInput::hover(widget));
    const PointerTarget at = PointerTarget::of(widget);
    if (!answer.value(QStringLiteral("ok")).toBool() || !at.reachable())
        return answer;
    const QWidget *under = widget->window()->childAt(at.point());
    const Qt::CursorShape shape = (under ? under : widget->window())->cursor().shape();
    const QPoint global = widget->window()->mapToGlobal(at.point());
    answer.insert(QStringLiteral("x"), global.x());
    answer.insert(QStringLiteral("y"), global.y());
    answer.insert(QStringLiteral("cursor"), shape == Qt::ArrowCursor           ? QStringLiteral("arrow")
                                            : shape == Qt::PointingHandCursor ? QStringLiteral("hand")
                                                                              : QString::number(int(shape)));
    return answer;
}

QWidget *chatInput()
{
    auto *panel = qobject_cast<UIMessage *>(findVisible(QStringLiteral("UIMessage"), 0));
    return panel ? panel->content() : nullptr;
}

} // namespace

ClientTestHook::ClientTestHook(QObject *parent)
    : QObject(parent), m_server(new QLocalServer(this)), m_playback(new PlaybackWatch(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &ClientTestHook::onConnection);
}

bool ClientTestHook::listenFromEnvironment()
{
    const QString name = qEnvironmentVariable("CLASSROOM_TEST_HOOK");
    if (name.isEmpty())
        return false;
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

void ClientTestHook::onConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QPointer<QLocalSocket> guard(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, guard] {
            while (guard && guard->canReadLine()) {
                const QJsonObject request = QJsonDocument::fromJson(guard->readLine(kMaxRequestBytes)).object();
                const QJsonObject reply = answer(request);
                if (guard)
                    guard->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
            }
            if (guard && !guard->canReadLine() && guard->bytesAvailable() > kMaxRequestBytes)
                guard->abort();
        });
    }
}

QJsonObject ClientTestHook::answer(const QJsonObject &request)
{
    const QString op = request.value(QStringLiteral("op")).toString();
    if (op == QLatin1String("state"))
        return state();
    if (op == QLatin1String("frame"))
        return frameState();
    if (op == QLatin1String("type")) {
        const QString text = request.value(QStringLiteral("text")).toString();
        const bool enter = request.value(QStringLiteral("enter")).toBool();
        QWidget *input = request.contains(QStringLiteral("widget")) ? target(request) : chatInput();
        if (request.value(QStringLiteral("paste")).toBool())
            return acted(UserInput::paste(input, text, enter));
        // Chat lines are sent with Return.
        return acted(UserInput::type(input, text, enter || !request.contains(QStringLiteral("widget"))));
    }
    if (op == QLatin1String("key"))
        return acted(UserInput::press(request.value(QStringLiteral("key")).toString(),
                                      request.value(QStringLiteral("ctrl")).toBool()));
    if (op == QLatin1String("click"))
        return acted(UserInput::click(target(request)));
    // The main window's close box: the window system's close request, as its window manager
    // hands it over.
    if (op == QLatin1String("closeWindow")) {
        QWidget *window = appWindow();
        if (!window || !window->isVisible() || !window->windowHandle())
            return acted(QStringLiteral("no window shown"));
        window->windowHandle()->close();
        return acted(QString());
    }
    if (op == QLatin1String("secondaryClick"))
        return acted(UserInput::click(target(request), true));
    if (op == QLatin1String("hover"))
        return hovered(target(request));
    // A turn of the wheel over the target, or (with "towards") over the list that hides it.
    if (op == QLatin1String("wheel")) {
        if (request.value(QStringLiteral("towards")).toBool())
            return acted(UserInput::scrollTowards(target(request)));
        return acted(UserInput::wheel(target(request), std::clamp(request.value(QStringLiteral("notches")).toInt(1), -50, 50)));
    }
    if (op == QLatin1String("drag"))
        return acted(UserInput::drag(target(request), request.value(QStringLiteral("dx")).toInt(),
                                     request.value(QStringLiteral("dy")).toInt(),
                                     std::clamp(request.value(QStringLiteral("steps")).toInt(10), 1, 100)));
    if (op == QLatin1String("text")) {
        QWidget *widget = shownTarget(request);
        QJsonObject answer{{QStringLiteral("ok"), widget != nullptr}, {QStringLiteral("text"), shownText(widget)}};
        // A check box or toggle button also tells its mark.
        if (const auto *button = qobject_cast<QAbstractButton *>(widget); button && button->isCheckable())
            answer.insert(QStringLiteral("checked"), button->isChecked());
        return answer;
    }
    // Where a shown widget lies on the desktop, as a user sees it there.
    if (op == QLatin1String("geometry")) {
        QWidget *widget = shownTarget(request);
        if (!widget)
            return {{QStringLiteral("ok"), false}};
        const QPoint corner = widget->mapToGlobal(QPoint(0, 0));
        return {{QStringLiteral("ok"), true}, {QStringLiteral("x"), corner.x()}, {QStringLiteral("y"), corner.y()},
                {QStringLiteral("width"), widget->width()}, {QStringLiteral("height"), widget->height()}};
    }
    // How steadily the participants' streams play from now on, and the figures since.
    if (op == QLatin1String("watchPlayback")) {
        m_playback->restart();
        return {{QStringLiteral("ok"), true}};
    }
    if (op == QLatin1String("playback"))
        return {{QStringLiteral("ok"), true}, {QStringLiteral("views"), m_playback->report()}};
    if (op == QLatin1String("grab")) {
        QWidget *widget = shownTarget(request);
        if (!widget)
            return {{QStringLiteral("ok"), false}};
        const QPixmap picture = widget->grab();
        const bool saved = picture.save(request.value(QStringLiteral("path")).toString(), "PNG");
        return {{QStringLiteral("ok"), saved}, {QStringLiteral("width"), picture.width()},
                {QStringLiteral("height"), picture.height()}};
    }
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("unknown op")}};
}
