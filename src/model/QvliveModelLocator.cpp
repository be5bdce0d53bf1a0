#include "model/QvliveModelLocator.h"

#include "model/ModelRoomFacts.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <stdexcept>

CLASSROOM_STATIC_PROPERTY_TABLE(QvliveModelLocator, QVLIVE_MODEL_CONSTANTS)
CLASSROOM_PROPERTY_TABLE(QvliveModelLocator, QVLIVE_MODEL_PROPERTIES)

using platform::device::Timer;

QvliveModelLocator *QvliveModelLocator::s_instance = nullptr;

namespace {

// Integer arithmetic of the sizing rules: fractions cut towards zero, and a value that is no
// finite number never reaches the conversion.
int cut(double value)
{
    return std::isfinite(value) ? int(std::trunc(value)) : 0;
}

} // namespace

QvliveModelLocator::QvliveModelLocator(const SingletonEnforcer *enforcer)
{
    if (!enforcer)
        throw std::logic_error(kRefusalMessage);
    // Every property already holds its declared initial value (lists, task list and grey filter
    // included); what is left is what depends on other values.
    createTimers();
    // Clearing the reconnect flag (another login, removal, dissolution, the end of listening)
    // ends every reconnection at once: no tick is left to ask the web application or the
    // server again. Losing the chat connection, by any of these or by the network, ends what
    // waited for its room data: the next connection brings room data of its own.
    connect(this, &platform::binding::ObservableObject::propertyChange, this,
            [this](const platform::binding::PropertyChangeEvent &event) {
                if (event.property == QLatin1String("reconnectFlag") && !reconnectFlag())
                    stopReconnecting();
                else if (event.property == QLatin1String("chatConnectOK") && !chatConnectOK())
                    m_recordsAwaitingRoomData.connectionLost();
            });
    setReduceVideosWidth(DEFAULT_RIGHT_WIDTH());
    setReduceVideosHeight(DEFAULT_ROOM_TITLE_HEIGHT() + DEFAULT_ROOM_NOTE_HEIGHT());
}

QvliveModelLocator::~QvliveModelLocator()
{
    // First, while the views may still read the model as they go.
    for (const QPointer<QWidget> &view : std::as_const(m_adoptedViews))
        if (view && !view->parent())
            delete view.data();
    stopTaskTick();
    if (s_instance == this)
        s_instance = nullptr;
}

QvliveModelLocator *QvliveModelLocator::getInstance()
{
    if (!s_instance) {
        const SingletonEnforcer enforcer;
        s_instance = new QvliveModelLocator(&enforcer);
        s_instance->m_dateFormat = QStringLiteral("HH:mm:ss");
        // The shared widgets read the room through its facts from now on.
        static const ModelRoomFacts facts;
        RoomFacts::install(&facts);
    }
    return s_instance;
}

void QvliveModelLocator::adoptView(QWidget *view)
{
    m_adoptedViews.removeAll(nullptr);
    if (view && !m_adoptedViews.contains(view))
        m_adoptedViews.append(view);
}

void QvliveModelLocator::destroyInstanceForTesting()
{
    // The destructor stops the task tick; the retry timers stop as they are destroyed.
    delete s_instance;
    s_instance = nullptr;
}

void QvliveModelLocator::createTimers()
{
    // Periods are taken once, here: a later change of a delay property leaves the timer alone.
    const auto repeating = [](int periodMs) { return std::make_shared<Timer>(periodMs, false); };
    setChatReconnectTimer(repeating(reconnectChatTime()));
    setPublishVideoReconnectTimer(repeating(reconnectPublishVideoTime()));
    setWaitPublishChatConnectOkTimer(repeating(2000));
    setVideoReconnectTimer(repeating(reconnectVideoTime()));
    setWaitChatConnectOkTimer(repeating(2000));
    setRePublishVideoStreamTimer(repeating(reconnectStreamTime()));
    setRePublishScreenStreamTimer(repeating(reconnectStreamTime()));
    setRePublishHWStreamTimer(repeating(reconnectStreamTime()));
    setPublicTaskTimer(repeating(publicTaskDelay()));
}

QString QvliveModelLocator::replaceNull(const QString &text)
{
    if (text.isNull() || text == QLatin1String("null") || text == QLatin1String("undefined"))
        return QStringLiteral("");
    return text;
}

void QvliveModelLocator::executeTaskMain()
{
    // Hold the list for the walk, in case a task replaces the property.
    const qvlive::TaskListPtr tasks = taskArray();
    if (tasks)
        tasks->executeAll();
}

void QvliveModelLocator::restartTaskTick()
{
    stopTaskTick();
    m_taskTick = std::make_unique<Timer>(publicTaskDelay(), false);
    connect(m_taskTick.get(), &Timer::timeout, this, &QvliveModelLocator::executeTaskMain);
    m_taskTick->start();
    setTaskInt(++m_lastTaskHandle);
}

void QvliveModelLocator::stopTaskTick()
{
    if (m_taskTick)
        m_taskTick->stop();
    m_taskTick.reset();
}

bool QvliveModelLocator::isTaskTickRunning() const
{
    return m_taskTick && m_taskTick->isActive();
}

void QvliveModelLocator::startTimer(const qvlive::TimerPtr &timer, const std::function<void()> &handler)
{
    if (!timer)
        return;
    bool &hasListener = m_timerHasListener[timer.get()];
    if (!hasListener && handler) {
        connect(timer.get(), &Timer::timeout, this, handler);
        hasListener = true;
    }
    if (!timer->isActive())
        timer->start();
}

void QvliveModelLocator::stopTimer(const qvlive::TimerPtr &timer)
{
    if (timer && timer->isActive())
        timer->stop();
}

void QvliveModelLocator::stopReconnecting()
{
    stopChatReconnected();
    stopVideoReconnected();
    stopPublishVideoReconnected();
    stopWaitChatConnectOk();
    stopWaitPublishChatConnectOk();
}

void QvliveModelLocator::startChatReconnected(const std::function<void()> &handler)
{
    // Without the reconnect flag nothing comes back: the timer is not even started.
    if (!reconnectFlag())
        return;
    startTimer(chatReconnectTimer(), handler);
}

void QvliveModelLocator::stopChatReconnected() { stopTimer(chatReconnectTimer()); }

void QvliveModelLocator::startPublishVideoReconnected(const std::function<void()> &handler)
{
    setPublishVideoReconnectFlag(true);
    if (reconnectFlag())
        startTimer(publishVideoReconnectTimer(), handler);
}

void QvliveModelLocator::stopPublishVideoReconnected() { stopTimer(publishVideoReconnectTimer()); }

void QvliveModelLocator::startVideoReconnected(const std::function<void()> &handler)
{
    setVideoReconnectFlag(true);
    if (reconnectFlag())
        startTimer(videoReconnectTimer(), handler);
}

void QvliveModelLocator::stopVideoReconnected() { stopTimer(videoReconnectTimer()); }

void QvliveModelLocator::startWaitChatConnectOk(const std::function<void()> &handler)
{
    startTimer(waitChatConnectOkTimer(), handler);
}

void QvliveModelLocator::stopWaitChatConnectOk() { stopTimer(waitChatConnectOkTimer()); }

void QvliveModelLocator::startWaitPublishChatConnectOk(const std::function<void()> &handler)
{
    startTimer(waitPublishChatConnectOkTimer(), handler);
}

void QvliveModelLocator::stopWaitPublishChatConnectOk() { stopTimer(waitPublishChatConnectOkTimer()); }

void QvliveModelLocator::endWaitPublishChatConnectOkNow()
{
    // The tick's own check, which ends the wait where the room and the chat are up.
    if (const auto timer = waitPublishChatConnectOkTimer(); timer && timer->isActive())
        emit timer->timeout();
}

void QvliveModelLocator::startRePublishVideoStream(const std::function<void()> &handler)
{
    startTimer(rePublishVideoStreamTimer(), handler);
}

void QvliveModelLocator::stopRePublishVideoStream() { stopTimer(rePublishVideoStreamTimer()); }

void QvliveModelLocator::setPlayerWH(int width, int height)
{
    if (width == 0 || height == 0)
        return;
    const int controlHeight = cut(playerControlHeight());
    const int availableHeight = height - 50 - controlHeight;
    int pictureWidth = std::min(width, 640);
    // A player area lower than the control bar and the margin leaves no picture, not a negative one.
    const int heightLimit = std::clamp(availableHeight, 0, 480);
    if (cut(pictureWidth * 3 / 4.0) >= heightLimit)
        pictureWidth = cut(heightLimit * 4 / 3.0);
    setPlayerWidth(pictureWidth);
    setPlayerHeight(cut(pictureWidth * 3 / 4.0) + controlHeight);
    // The player window, once it exists, lays itself out again at the new size.
    QWidget *window = playerWindowLayout();
    if (window && window->metaObject()->indexOfMethod("resetSizeVideo()") >= 0)
        QMetaObject::invokeMethod(window, "resetSizeVideo", Qt::DirectConnection);
}

void QvliveModelLocator::rebuildTipsList(int tipSize, const LanguageLookup &languageText)
{
    // The tips are a handful of language texts: a huge configured count would only fill
    // memory with empty texts.
    QStringList tips;
    tipSize = std::min(tipSize, MAX_TIPS);
    for (int i = 1; i < tipSize + 1; ++i)
        tips.append(languageText ? languageText(QStringLiteral("Tip%1").arg(i)) : QString());
    setTipsList(tips);
}

void QvliveModelLocator::setRoomSize(double width, double height)
{
    setRoomWidth(width);
    setRoomHeight(height);
    setRoomMainHeight(height - DEFAULT_ROOM_TITLE_HEIGHT() - DEFAULT_ROOM_NOTE_HEIGHT());
    setRoomMessageHeight(roomMainHeight() - DEFAULT_RIGHT_VIDEO_HEIGHT() - DEFAULT_RIGHT_CONTROL_HEIGHT());
    setVideosMessageHeight(roomMainHeight() - DEFAULT_RIGHT_VIDEOS_CONTROL_HEIGHT());
    setRightSpacerHeight(height > 520 ? 2 : roomMessageHeight() - 30);
}

void QvliveModelLocator::applyRoomViewCaps()
{
    const double widthCap = roomWidth() - 100;
    const double heightCap = roomHeight() - 100;
    // A size that is no number compares false and stays as it is.
    if (documentWidth() > widthCap)
        setDocumentWidth(widthCap);
    if (documentHeight() > heightCap)
        setDocumentHeight(heightCap);
    if (dibblingWidth() > widthCap)
        setDibblingWidth(widthCap);
    if (dibblingHeight() > heightCap)
        setDibblingHeight(heightCap);
    if (camPhotoWidth() > widthCap)
        setCamPhotoWidth(widthCap);
    const int photoHeight = DEFAULT_CAM_PHOTO_HEIGHT();
    setCamPhotoWinHeight(roomHeight() < photoHeight + 100 ? heightCap : photoHeight);
}
