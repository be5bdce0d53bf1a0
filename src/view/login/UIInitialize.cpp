/*
 * Takes the user from the loading page into a room by two web requests in a row: getRoomInfo()
 * fetches and checks the room, then sendLogin() sends the account. An accepted login goes through
 * loginGo() either to the room-password view or straight to the connection. The steps share their
 * state through the model, so the room number must be there before a request is built. Each room
 * request raises a serial that its callbacks carry along, and isLatest() drops replies that a
 * newer request has overtaken. Ways that end an entry early call enableLogin(), or the login
 * buttons would stay unusable.
 */
#include "view/login/UIInitialize.h"

#include "app/DOZoriDidiro.h"
#include "app/Lang.h"
#include "assets/EmbedUtil.h"
#include "common/IcoTool.h"
#include "common/RequestUtil.h"
#include "common/ShareObjUtil.h"
#include "framework/BaseModelLocator.h"
#include "framework/RootViewStack.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "model/WebReply.h"
#include "platform/device/Clock.h"
#include "skins/StyleClass.h"
#include "video/layout/VideoLayoutGrid.h"
#include "viewkit/ViewSupport.h"
#include "view/login/EntryAlert.h"
#include "view/login/RememberedLogin.h"
#include "view/login/UILogin.h"
#include "view/login/UIRoomPassword.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

#include <cmath>

namespace {

using ViewSupport::model;
using ViewSupport::text;

QString cleanChild(const pugi::xml_node &element, const char *name)
{
    // A missing child reads as an empty text in pugixml, so callers can test for emptiness without
    // looking the element up first.
    return QvliveModelLocator::replaceNull(QString::fromUtf8(element.child(name).text().get()));
}

// The request variables every web-application request of the entry starts with.
QString flagText(double value)
{
    // Infinity and NaN would otherwise travel as the words "inf" and "nan"; they go out as "0".
    return std::isfinite(value) ? QString::number(value) : QStringLiteral("0");
}

bool isMobilePlatform(const QString &platform)
{
    // The platforms that a room with mobileFlag "0" turns away in onRoomInfo().
    return platform == QLatin1String("2") || platform == QLatin1String("3");
}

} // namespace

UIInitialize::UIInitialize(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UIInitialize"));
    auto *column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    m_loadBox = new QWidget(this);
    m_loadBox->setObjectName(QStringLiteral("loadBox"));
    m_loadBox->setFixedSize(350, 260);
    auto *box = new QVBoxLayout(m_loadBox);
    box->setAlignment(Qt::AlignCenter);
    auto *animationBox = new QWidget(m_loadBox);
    animationBox->setFixedSize(50, 50);
    auto *animationRow = new QVBoxLayout(animationBox);
    animationRow->setContentsMargins(0, 0, 0, 0);
    auto *animation = new QLabel(animationBox);
    m_loadMovie = EmbedUtil::SWF_LOADING.createMovie(animation);
    animation->setMovie(m_loadMovie);
    m_loadMovie->start();
    animationRow->addWidget(animation, 0, Qt::AlignCenter);
    box->addWidget(animationBox, 0, Qt::AlignCenter);
    m_loadTxt = new QLabel(m_loadBox);
    m_loadTxt->setObjectName(QStringLiteral("loadTxt"));
    m_loadTxt->setTextFormat(Qt::PlainText);
    StyleClass::set(m_loadTxt, QStringLiteral("loadingText"));
    box->addWidget(m_loadTxt, 0, Qt::AlignCenter);
    column->addWidget(m_loadBox, 0, Qt::AlignCenter);

    // langChange tells of later changes, so the first text has to be set by hand.
    refreshTexts();
    connect(Lang::getInstance(), &Lang::langChange, this, &UIInitialize::refreshTexts);
    // Queued, so that init() runs after construction: it hands this view to the model and switches
    // the root view.
    QMetaObject::invokeMethod(this, &UIInitialize::init, Qt::QueuedConnection);
}

void UIInitialize::refreshTexts()
{
    if (m_loadTxt)
        m_loadTxt->setText(text(QStringLiteral("UIInitialize_LoadingResources")));
}

void UIInitialize::init()
{
    // A direct call may come before the queued one; the second must not register the view and
    // build the layouts again.
    if (m_initDone)
        return;
    m_initDone = true;
    model()->setUiInitialize(this);
    BaseModelLocator::getWBLSO([](const QString &key) { return Lang::getInstance()->getString(key); });
    RootViewStack::show(model()->uiMain(), int(QvliveModelLocator::STATE_VIEW_LOGIN()));
    // The stage and wall layouts, once for the whole run, before any room is entered.
    VideoLayoutGrid::initAll();
    // Loading is over and this view is never on screen again: the animation would only cost
    // frames for the rest of the session.
    if (m_loadMovie)
        m_loadMovie->stop();
}

void UIInitialize::removeLoadSWF()
{
    // Deletes the box along with its child widgets, the animation and the text. Both sendLogin()
    // and onLoginFault() come here, perhaps repeatedly, so the box may already be gone.
    if (m_loadBox && m_loadBox->parent() == this)
        delete m_loadBox.data();
}

void UIInitialize::enableLogin()
{
    // Does nothing while the model holds no login view.
    if (auto *view = qobject_cast<UILogin *>(model()->uiLogin().data()))
        view->loginEnabled(true);
}

void UIInitialize::showLogin()
{
    RootViewStack::show(model()->uiMain(), int(QvliveModelLocator::STATE_VIEW_LOGIN()));
}

void UIInitialize::backToLogin()
{
    QvliveModelLocator *m = model();
    // The next entry starts afresh: connections of its own, no room data yet, no ending, a
    // room password to type. Nothing of the stay that ended may come back by itself: a
    // reconnection still under way would put the user into the room behind the login view.
    m->setReconnectFlag(false);
    m->red5Disconnect();
    m->closeVideoConnections();
    m->setLoadRoomDataFlag(false);
    m->setRed5ConnectError(QString());
    m->setRed5ConnectNotice(false);
    if (auto *password = qobject_cast<UIRoomPassword *>(m->uiRoomPassword().data()))
        password->reset();
    showLogin();
    // A successful entry through loginGo() does not give the buttons back, so they are enabled
    // here for the next one.
    enableLogin();
}

bool UIInitialize::isLatest(int serial)
{
    // More than a test: for an overtaken reply it may also enable the login buttons. If an entry
    // has serial 4 and a look-up raises m_serial to 5, the entry's reply is dropped and the
    // buttons come back. If serial 5 is an entry too, they are left alone, because that entry will
    // settle them itself.
    if (serial == m_serial)
        return true;
    // A look-up took the place of this entry: nothing else will give the buttons back.
    if (!m_latestIsEntry)
        enableLogin();
    return false;
}

void UIInitialize::getRoomInfo(int checkSessionFlag, int reconnectFlag)
{
    QvliveModelLocator *m = model();
    // Any room text goes to the web application, which judges it; requests and store names
    // carry it encoded.
    if (m->roomID().isEmpty()) {
        // Closes by itself after 3 seconds. The return comes before the serial is raised, so a
        // request still under way remains the latest.
        EntryAlert::show(text(QStringLiteral("UILogin_RoomIDNotEmpty")), 3);
        enableLogin();
        return;
    }
    // The callbacks keep this copy, while m_serial moves on with the next request.
    const int serial = ++m_serial;
    // A checkSessionFlag of -1 marks a look-up: the room's data is fetched and onRoomInfo() stops
    // before the login.
    m_latestIsEntry = checkSessionFlag != -1;
    platform::Value params = m->webRequestForm(QStringLiteral("roomInfo"));
    params.set(QStringLiteral("roomID"), m->roomID());
    params.set(QStringLiteral("visitorFlag"), flagText(m->visitorFlag()));
    params.set(QStringLiteral("userParameter"), m->userParameter());
    RequestUtil::httpLoader(
        m->httpUrl(), params,
        [this, serial, checkSessionFlag, reconnectFlag](const QString &reply) {
            onRoomInfo(serial, checkSessionFlag, reconnectFlag, reply);
        },
        [this, serial](const platform::http::HttpFault &) { onRoomInfoFault(serial); },
        QvliveModelLocator::REQUEST_METHOD(), false, this);
}

void UIInitialize::forgetRoom()
{
    // Raising the serial without a request makes replies still on their way stale, so none can
    // bring the forgotten room back. With m_latestIsEntry false, a dropped entry reply still
    // enables the login buttons.
    ++m_serial;
    m_latestIsEntry = false;
    model()->setRoomID(QString());
    forgetRoomRecord();
}

void UIInitialize::forgetRoomRecord()
{
    // Without a current room, the next accepted reply is taken over in full, even for the same
    // room. Clearing roomPwd keeps loginGo() from asking for the password of a room that was
    // dropped.
    QvliveModelLocator *m = model();
    m->setCurrentRoom(nullptr);
    m->setRoomPwd(0);
}

void UIInitialize::onRoomInfoFault(int serial)
{
    if (!isLatest(serial))
        return;
    // Reached for a failed request and also for a reply that is not XML. The view is left as it
    // is, unlike in onLoginFault().
    EntryAlert::show(text(QStringLiteral("UIInitialize_LoadError")));
    enableLogin();
}

void UIInitialize::onRoomInfo(int serial, int checkSessionFlag, int reconnectFlag, const QString &replyText)
{
    if (!isLatest(serial))
        return;
    QvliveModelLocator *m = model();
    const WebReply reply(replyText);
    if (!reply.isXml()) {
        onRoomInfoFault(serial);
        return;
    }
    if (!reply.succeeded()) {
        // The room looked up before is not the one refused now.
        forgetRoomRecord();
        EntryAlert::show(reply.resultInfo());
        if (m->currentPlatform() != QLatin1String("0")) {
            showLogin();
            m->setShowRoomID(true);
        }
        enableLogin();
        return;
    }
    const pugi::xml_node element = reply.element("room");
    std::shared_ptr<Room> room = Room::parseObject(FieldSource(element));
    const auto current = m->currentRoom();
    // For a room already held, the whole block is skipped: the existing Room object stays with
    // whatever was changed in it since, and roomPwd keeps its value. The freshly parsed room then
    // serves just for this comparison.
    if (!current || current->id() != room->id()) {
        const auto config = [](const char *key) { return ModelNeighbours::config(QString::fromLatin1(key)); };
        // The room's values wait until the room is accepted (after the mobile rule).
        const QString encodeChinese = cleanChild(element, "encodeChineseFlag");
        const QString converType = cleanChild(element, "converType");
        const QString hideSelf = cleanChild(element, "hideMonitoringSelfVideoFlag");
        QString httpServlet = cleanChild(element, "httpServlet");
        if (httpServlet.isEmpty())
            httpServlet = config("http_servlet");

        room->setRtmptRecord(cleanChild(element, "rtmptRecord"));
        QvliveModelLocator::completeRoomFiles(*room, element);
        // Keeps what stands before the first "run": "files/run/x" gives "files/", and an address
        // without "run" gives an empty text.
        const int run = room->fileServer().indexOf(QLatin1String("run"));
        const QString fserverServlet = run < 0 ? QString() : room->fileServer().left(run);
        room->setPhotographURL(cleanChild(element, "photographURL"));
        if (room->photographURL().isEmpty())
            room->setPhotographURL(config("photographURL"));
        room->setPhotographPath(cleanChild(element, "photographPath"));
        if (room->photographPath().isEmpty())
            room->setPhotographPath(config("photographPath"));
        room->setWbScale(1);
        room->setSsScale(-1);
        room->setListenFlag(0);
        // Cuts to whole seconds and puts 60 in place of zero or an unusable number: 90.7 becomes
        // 90, while 0.5 is cut to 0 and so becomes 60. A negative value is passed on as it is.
        const auto secondsOr60 = [&](const char *name) {
            const double value = platform::Value(cleanChild(element, name)).toNumber();
            const double whole = std::isfinite(value) ? std::trunc(value) : 0;
            return whole == 0 ? 60.0 : whole;
        };
        room->setListenTime(secondsOr60("listenTime"));
        room->setPollingLength(secondsOr60("pollingLength"));
        const QString tile = cleanChild(element, "videosTile");
        const double tileValue = platform::Value(tile).toNumber();
        // A missing value means 1, but a given 0 stays 0. Text that yields no finite number also
        // ends as 0, not as the default.
        room->setVideosTile(tile.isEmpty() ? 1 : (std::isfinite(tileValue) ? std::trunc(tileValue) : 0));
        room->setRightWidth(QvliveModelLocator::DEFAULT_RIGHT_WIDTH());
        room->setDefaultRightWidth(QvliveModelLocator::DEFAULT_RIGHT_WIDTH());
        const QString roomLayout = cleanChild(element, "roomLayout");
        room->setRoomLayout(roomLayout.isEmpty() ? QvliveModelLocator::DEFAULT_ROOM_LAYOUT() : roomLayout);
        const QString videosLayout = cleanChild(element, "videosLayout");
        room->setVideosLayout(videosLayout.isEmpty() ? QvliveModelLocator::DEFAULT_VIDEOS_LAYOUT() : videosLayout);

        // Has to stand before setCurrentRoom(): a refused room must not replace the one the model
        // holds. An explicit "0" is needed to refuse, so a reply without the flag admits mobile
        // users. Other platforms lose the two download addresses and carry on.
        if (cleanChild(element, "mobileFlag") == QLatin1String("0")) {
            m->setApkURL(QString());
            m->setIpaURL(QString());
            if (isMobilePlatform(m->currentPlatform())) {
                showLogin();
                EntryAlert::show(text(QStringLiteral("UIInitialize_LimitMobileLogin"), {platform::Value(m->roomID())}));
                enableLogin();
                return;
            }
        }
        // A value the reply leaves out does not overwrite what the model has.
        if (!encodeChinese.isEmpty())
            m->setEncodeChineseFlag(encodeChinese);
        if (!converType.isEmpty())
            m->setConverType(converType);
        if (!hideSelf.isEmpty())
            m->setHideMonitoringSelfVideoFlag(hideSelf);
        m->setHttpServlet(httpServlet);
        m->setFserverServlet(fserverServlet);
        // A path from the server's root, such as "/img/a.png", gets the configured http_room put
        // in front; a value without the leading slash is kept as given.
        if (m->currentPlatform() != QLatin1String("0") && room->loginImageURL().startsWith(QLatin1Char('/')))
            room->setLoginImageURL(config("http_room") + room->loginImageURL());
        m->setCurrentRoom(room);
        // A value that is no finite number counts as 0, and loginGo() asks for a room password on
        // exactly 1.
        const double roomPwd = platform::Value(cleanChild(element, "roomPwd")).toNumber();
        m->setRoomPwd(std::isfinite(roomPwd) ? roomPwd : 0);
    }
    // From here on the steps also run for a room that was already held.
    m->getRtmptVideo();
    m->getRtmptPublishVideo();
    if (const auto accepted = m->currentRoom())
        m->loadPolicyFile(accepted->fileServer(), accepted->fileRootDir());
    if (checkSessionFlag == -1)
        return;
    // Account, password and flags are read from the model now, when the room reply is in, not when
    // the entry began.
    sendLogin(serial, m->account(), m->password(), m->encryptPwdFlag(), m->visitorFlag(), reconnectFlag);
}

void UIInitialize::login(const QString &account, const QString &password, double encryptPwdFlag,
                         double visitorFlag, int reconnectFlag)
{
    // Joins the current serial instead of raising it, so a getRoomInfo() or forgetRoom() that
    // follows makes this login's reply stale.
    sendLogin(m_serial, account, password, encryptPwdFlag, visitorFlag, reconnectFlag);
}

void UIInitialize::sendLogin(int serial, const QString &account, const QString &password, double encryptPwdFlag,
                             double visitorFlag, int reconnectFlag)
{
    QvliveModelLocator *m = model();
    // The model's flag decides which fields are needed and sent; the visitorFlag parameter is just
    // passed on in the form.
    const bool listener = m->visitorFlag() == 1;
    // With visitorFlag 0 both fields are required. Nothing is sent and no message appears: the
    // user simply gets the login view to fill in.
    if ((account.isEmpty() || password.isEmpty()) && m->visitorFlag() == 0) {
        removeLoadSWF();
        showLogin();
        enableLogin();
        return;
    }
    platform::Value params = m->webRequestForm(QStringLiteral("login"));
    params.set(QStringLiteral("roomID"), m->roomID());
    params.set(QStringLiteral("account"), account);
    // A listener has no password: neither it nor an earlier password's encryption flag goes.
    if (!listener) {
        params.set(QStringLiteral("password"), password);
    }
    params.set(QStringLiteral("visitorFlag"), flagText(visitorFlag));
    if (!listener)
        params.set(QStringLiteral("encryptPwdFlag"), flagText(encryptPwdFlag));
    params.set(QStringLiteral("userParameter"), m->userParameter());
    // The password travels in the body of a POST form, never in the address.
    RequestUtil::httpLoader(
        m->httpUrl(), params,
        [this, serial, reconnectFlag](const QString &reply) { onLogin(serial, reconnectFlag, reply); },
        [this, serial](const platform::http::HttpFault &) { onLoginFault(serial); }, QStringLiteral("POST"), false,
        this);
}

void UIInitialize::onLoginFault(int serial)
{
    if (!isLatest(serial))
        return;
    // Also the end for a login reply that is not XML. The loading box goes too, as the login view
    // takes over.
    enableLogin();
    showLogin();
    removeLoadSWF();
    EntryAlert::show(text(QStringLiteral("Public_RequestFails")));
}

void UIInitialize::onLogin(int serial, int reconnectFlag, const QString &replyText)
{
    if (!isLatest(serial))
        return;
    const WebReply reply(replyText);
    if (!reply.isXml()) {
        onLoginFault(serial);
        return;
    }
    QvliveModelLocator *m = model();
    if (!reply.succeeded()) {
        enableLogin();
        showLogin();
        // 0 seconds keeps the refusal up until it is answered.
        EntryAlert::show(reply.resultInfo(), 0, &IcoTool::ICO_INFO_FAILED());
        return;
    }
    // Must come first: the kick check and loginGo() below depend on the user this reply sets.
    m->initializeUser(reply.element("user"));
    const auto user = m->currentUser();
    // Other user types skip the check, so a kick record neither stops them nor is cleared by their
    // login.
    if (user && user->userType() == QLatin1String("isUser") && checkKickLocalSO()) {
        enableLogin();
        return;
    }
    // The store is looked at again here, since automatic login is switched on just for a login
    // that is remembered.
    if (m->currentPlatform() == QLatin1String("1") && m->automaticLoginFlag()
        && ShareObjUtil::getLocalShareObj(RememberedLogin::storeName()).isObject())
        m->setAutomaticLogin(true);
    loginGo(reconnectFlag);
}

// Returns true while a kicked user is still locked out, after telling them how long. Once the time
// is over it clears the record and lets the entry go on.
bool UIInitialize::checkKickLocalSO()
{
    QvliveModelLocator *m = model();
    const QString name = m->kickLocalSOName();
    const platform::Value record = ShareObjUtil::getLocalShareObj(name);
    if (!record.isObject())
        return false;
    const double minutes = platform::Value(ModelNeighbours::config(QStringLiteral("kickTime"))).toNumber();
    const double time = record.get(QStringLiteral("time")).toNumber();
    // kickTime is in minutes and the record's time in milliseconds, so both are brought to
    // seconds. With a kickTime of 5 and a kick 100.9 seconds ago, 300 - 100 leaves 200 seconds.
    const double now = double(platform::device::Clock::instance().currentTimeMs());
    // A time or a limit that is no number locks nobody out.
    const double remaining = (std::isfinite(minutes) && std::isfinite(time))
                                 ? minutes * 60 - std::floor((now - time) / 1000)
                                 : 0;
    if (remaining > 0) {
        // Below 60 the seconds are shown as they are; from 60 on, minutes are rounded up, so 200
        // seconds read as 4 minutes and the user is not told too short a wait.
        const QString timeText =
            remaining < 60 ? text(QStringLiteral("UIInitialize_Second"), {platform::Value(QString::number(remaining))})
                           : text(QStringLiteral("UIInitialize_Minute"),
                                  {platform::Value(QString::number(std::ceil(remaining / 60)))});
        EntryAlert::show(text(QStringLiteral("UIInitialize_KickedOut"), {platform::Value(timeText)}));
        return true;
    }
    // Reached at exactly 0 seconds left too, and for a record without usable numbers. Clearing it
    // means the next login finds no lock to work out.
    m->setReconnectFlag(true);
    ShareObjUtil::clearLocalShareObj(name);
    return false;
}

void UIInitialize::loginGo(int reconnectFlag)
{
    Q_UNUSED(reconnectFlag);
    QvliveModelLocator *m = model();
    const auto user = m->currentUser();
    // A missing user is treated like one who is not an administrator and has to give the room
    // password. The return leaves the connection unopened while that view is up.
    if ((!user || user->userType() != QLatin1String("isAdmin")) && m->roomPwd() == 1) {
        RootViewStack::show(m->uiMain(), int(QvliveModelLocator::STATE_VIEW_ROOMPASSWORD()));
        return;
    }
    // The window grows just when the room is entered directly, not when the password view comes
    // up.
    if (auto *app = qobject_cast<DOZoriDidiro *>(m->app().data()))
        app->maximizeWindow();
    m->connectVideo(true, QString());
}
