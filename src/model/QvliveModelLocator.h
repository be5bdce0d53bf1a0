#pragma once

#include "framework/BaseModelLocator.h"
#include "model/QvliveModelConstants.h"
#include "model/QvliveModelProperties.h"

#include <QHash>

#include <functional>
#include <memory>

// The room model: the one object that holds every observable property of the room and of the
// client, the class-level constants, the references to the views, the retry timers and the
// periodic task list. Reached through getInstance(); any other construction is refused.
//
// The user's `password` (and the room's `roomPassword`) are held here for the login requests;
// nothing in the model prints, logs or shows them.
class QvliveModelLocator : public BaseModelLocator
{
    Q_OBJECT
    // Only getInstance() can make one, so only getInstance() can construct the model.
    struct SingletonEnforcer {};

public:
    // Refused with std::logic_error unless called by getInstance() (that is, with the enforcer).
    explicit QvliveModelLocator(const SingletonEnforcer *enforcer);
    ~QvliveModelLocator() override;

    CLASSROOM_STATIC_PROPERTIES(QvliveModelLocator, QVLIVE_MODEL_CONSTANTS)
    CLASSROOM_PROPERTIES(QvliveModelLocator, QVLIVE_MODEL_PROPERTIES)

public:
    static constexpr const char *kRefusalMessage =
        "Only one QvliveModelLocator instance may exist: use QvliveModelLocator::getInstance()";

    static QvliveModelLocator *getInstance();
    // Drops the instance so that a test starts from a fresh model; never called by the
    // application. Stops its timers first.
    static void destroyInstanceForTesting();

    // Time formats of the model's own date texts ("JJ:NN:SS" is hours 0-23, minutes, seconds).
    QString dateFormat() const { return m_dateFormat; }
    QString uniqueCodeDateFormat() const { return m_uniqueCodeDateFormat; }
    void setUniqueCodeDateFormat(const QString &format) { m_uniqueCodeDateFormat = format; }

    // Configuration text as the model stores it: null, "null" and "undefined" become empty.
    static QString replaceNull(const QString &text);

    // The periodic task tick: one call of every live entry of `taskArray`, in list order.
    void executeTaskMain();
    // Stops the running tick (named by `taskInt`) and starts a new one every `publicTaskDelay`
    // milliseconds, so that exactly one tick runs; `taskInt` names the new one.
    void restartTaskTick();
    void stopTaskTick();
    bool isTaskTickRunning() const;

    // Retry and wait timers: a start gives the timer `handler` as its tick listener unless it
    // already has one, then starts it unless it runs; a stop stops it and keeps the listener.
    void startChatReconnected(const std::function<void()> &handler);
    void stopChatReconnected();
    void startPublishVideoReconnected(const std::function<void()> &handler);
    void stopPublishVideoReconnected();
    void startVideoReconnected(const std::function<void()> &handler);
    void stopVideoReconnected();
    void startWaitChatConnectOk(const std::function<void()> &handler);
    void stopWaitChatConnectOk();
    void startWaitPublishChatConnectOk(const std::function<void()> &handler);
    void stopWaitPublishChatConnectOk();
    void startRePublishVideoStream(const std::function<void()> &handler);
    void stopRePublishVideoStream();

    // Sizes the shared player from the player area: a 4:3 picture at most 640 x 480 that leaves
    // 50 pixels and the control bar free, then asks the player window to lay itself out.
    void setPlayerWH(int width, int height);

    // Rebuilds `tipsList` from the language texts "Tip1" .. "Tip<tipSize>".
    void rebuildTipsList(int tipSize, const LanguageLookup &languageText);

    // Sets the client area and recomputes the heights of the room's areas from it.
    void setRoomSize(double width, double height);
    // The room view's caps at each of its re-initialisations: the document and on-demand player
    // sizes stay 100 pixels inside the room, and so does the camera photo.
    void applyRoomViewCaps();

private:
    void createTimers();
    void startTimer(const qvlive::TimerPtr &timer, const std::function<void()> &handler);
    static void stopTimer(const qvlive::TimerPtr &timer);

    QString m_dateFormat;
    QString m_uniqueCodeDateFormat;
    // The running task tick; `taskInt` is its handle.
    std::unique_ptr<platform::device::Timer> m_taskTick;
    quint32 m_lastTaskHandle = 0;
    // Timers that already have a tick listener.
    QHash<const platform::device::Timer *, bool> m_timerHasListener;

    static QvliveModelLocator *s_instance;
};
