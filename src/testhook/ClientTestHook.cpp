#include "testhook/ClientTestHook.h"

#include "app/DOZoriDidiro.h"
#include "app/RingTones.h"
#include "common/UIButton.h"
#include "model/QvliveModelLocator.h"
#include "platform/media/VideoSurface.h"
#include "video/UIVideoListItem.h"
#include "video/VideoView.h"
#include "video/layout/VideoLayoutArea.h"
#include "video/layout/VideoLayoutGrid.h"
#include "view/message/UIMessage.h"
#include "view/message/UIMessageItem.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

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

QWidget *target(const QJsonObject &request)
{
    const QString className = request.value(QStringLiteral("widget")).toString();
    QWidget *widget = className.isEmpty() ? mainWindow() : findVisible(className, request.value(QStringLiteral("index")).toInt());
    // A child path "a/b" names b inside a: rows of a list each hold a control of the same name.
    const QString child = request.value(QStringLiteral("child")).toString();
    for (const QString &name : child.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!widget)
            break;
        widget = widget->findChild<QWidget *>(name);
    }
    return widget;
}

QJsonObject state()
{
    QJsonObject answer;
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    answer.insert(QStringLiteral("inRoom"), model->chatConnectOK() && model->loadRoomDataFlag());
    answer.insert(QStringLiteral("account"), model->currentUser() ? model->currentUser()->account() : QString());
    answer.insert(QStringLiteral("roomMode"), model->currentRoom() ? model->currentRoom()->roomMode() : -1);
    QJsonArray users;
    for (const platform::Value &entry : model->userList()->items())
        users.append(entry.get(QStringLiteral("account")).toString());
    answer.insert(QStringLiteral("users"), users);
    // The room's switches that the presenter's windows change, as numbers (NaN as null).
    QJsonObject room;
    if (const auto current = model->currentRoom())
        for (const char *name : {"roomMode", "pollingFlag", "pollingLength", "lock"})
            room.insert(QString::fromLatin1(name), current->property(name).toDouble());
    answer.insert(QStringLiteral("room"), room);
    // The accounts the cells of the stage or the wall show, by the room's mode (empty: none).
    // With each, what its picture shows: whether the live video shows (not the camera-off
    // picture) and how many decoded pictures its video surface has shown so far.
    QJsonArray cells;
    QJsonArray cellVideo;
    const bool wall = model->currentRoom() && model->currentRoom()->roomMode() == QvliveModelLocator::ROOM_MODE_2();
    if (const auto *area = qobject_cast<VideoLayoutArea *>((wall ? model->uiVideosLayoutArea() : model->uiVideoLayoutArea()).data()))
        for (int number = 1; number <= area->cellCount(); ++number) {
            const UIVideoListItem *cell = area->selectedLayout()->getUIVideoListItem(number);
            cells.append(cell && cell->user() ? cell->user()->account() : QString());
            const VideoView *player = cell ? cell->minVideo() : nullptr;
            const platform::media::VideoSurface *surface = player ? player->videoSurface() : nullptr;
            const bool live = surface && player->isVisible() && surface->isVisible() && surface->hasSource();
            cellVideo.append(QJsonObject{{QStringLiteral("live"), live},
                                         {QStringLiteral("pictures"), surface ? surface->picturesShown() : 0}});
        }
    answer.insert(QStringLiteral("cells"), cells);
    answer.insert(QStringLiteral("cellVideo"), cellVideo);
    QJsonArray chat;
    if (auto *panel = qobject_cast<UIMessage *>(findVisible(QStringLiteral("UIMessage"), 0))) {
        for (int i = 0; i < panel->lineCount(); ++i) {
            if (auto *line = qobject_cast<UIMessageItem *>(panel->lineAt(i)))
                chat.append(QJsonObject{{QStringLiteral("sender"), line->header().send},
                                        {QStringLiteral("text"), line->lineText()}});
        }
    }
    answer.insert(QStringLiteral("chat"), chat);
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
    return answer;
}

void sendKey(QWidget *widget, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Key by key into `widget`, as typed; Return after them when asked.
bool typeInto(QWidget *widget, const QString &text, bool pressReturn)
{
    if (!widget || !widget->isEnabled())
        return false;
    for (const QChar c : text)
        sendKey(widget, Qt::Key_unknown, QString(c));
    if (pressReturn)
        sendKey(widget, Qt::Key_Return, QStringLiteral("\r"));
    return true;
}

// All at once, as a paste puts it into an input (a file dialog, say, then sees only the whole
// text, not every shorter one on the way); Return after it when asked.
bool pasteInto(QWidget *widget, const QString &text, bool pressReturn)
{
    auto *input = qobject_cast<QLineEdit *>(widget);
    if (!input || !input->isEnabled())
        return false;
    input->insert(text);
    if (pressReturn)
        sendKey(widget, Qt::Key_Return, QStringLiteral("\r"));
    return true;
}

bool typeIntoChat(const QString &text)
{
    auto *panel = qobject_cast<UIMessage *>(findVisible(QStringLiteral("UIMessage"), 0));
    return panel && typeInto(panel->content(), text, true);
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

// A pointer that moves onto `widget` enters it and every widget around it first: views that show
// their buttons only under the pointer show them.
void enter(QWidget *widget)
{
    QList<QWidget *> chain;
    for (QWidget *w = widget; w; w = w->parentWidget())
        chain.prepend(w);
    for (QWidget *w : chain) {
        const QPointF centre = QRectF(w->rect()).center();
        QEnterEvent event(centre, w->mapTo(w->window(), centre), w->mapToGlobal(centre));
        QApplication::sendEvent(w, &event);
    }
}

// `deepest`: where a real pointer lands, the innermost widget under the middle that takes the
// pointer (a click area inside a row's frame, say).
bool click(QWidget *widget, bool deepest)
{
    if (!widget)
        return false;
    if (deepest) {
        if (QWidget *hit = widget->childAt(widget->rect().center()))
            widget = hit;
    }
    enter(widget);
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    return true;
}

// A secondary click in the middle of `widget`: the button pressed and let go, and the context
// menu asked for, as the windowing system asks for it.
bool secondaryClick(QWidget *widget)
{
    if (!widget)
        return false;
    enter(widget);
    const QPoint centre = widget->rect().center();
    const QPoint global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, centre, global);
    QApplication::sendEvent(widget, &menu);
    return true;
}

} // namespace

ClientTestHook::ClientTestHook(QObject *parent) : QObject(parent), m_server(new QLocalServer(this))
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
    if (op == QLatin1String("type")) {
        const QString text = request.value(QStringLiteral("text")).toString();
        const bool enter = request.value(QStringLiteral("enter")).toBool();
        if (request.value(QStringLiteral("paste")).toBool())
            return {{QStringLiteral("ok"), pasteInto(target(request), text, enter)}};
        if (request.contains(QStringLiteral("widget")))
            return {{QStringLiteral("ok"), typeInto(target(request), text, enter)}};
        return {{QStringLiteral("ok"), typeIntoChat(text)}};
    }
    if (op == QLatin1String("click"))
        return {{QStringLiteral("ok"), click(target(request), request.value(QStringLiteral("deep")).toBool())}};
    if (op == QLatin1String("secondaryClick"))
        return {{QStringLiteral("ok"), secondaryClick(target(request))}};
    if (op == QLatin1String("text")) {
        QWidget *widget = target(request);
        QJsonObject answer{{QStringLiteral("ok"), widget != nullptr}, {QStringLiteral("text"), shownText(widget)}};
        // A check box or toggle button also tells its mark.
        if (const auto *button = qobject_cast<QAbstractButton *>(widget); button && button->isCheckable())
            answer.insert(QStringLiteral("checked"), button->isChecked());
        return answer;
    }
    if (op == QLatin1String("grab")) {
        QWidget *widget = target(request);
        if (!widget)
            return {{QStringLiteral("ok"), false}};
        const QPixmap picture = widget->grab();
        const bool saved = picture.save(request.value(QStringLiteral("path")).toString(), "PNG");
        return {{QStringLiteral("ok"), saved}, {QStringLiteral("width"), picture.width()},
                {QStringLiteral("height"), picture.height()}};
    }
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("unknown op")}};
}
