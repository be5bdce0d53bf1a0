#pragma once

#include <QObject>

#include <functional>

namespace platform::device {

class Clock;

// A repeating or one-shot timer driven by the current Clock. It mirrors the parts of QTimer
// the product uses, and fires `timeout` on the thread that owns it.
class Timer : public QObject
{
    Q_OBJECT
public:
    explicit Timer(QObject *parent = nullptr);
    Timer(int intervalMs, bool singleShot, QObject *parent = nullptr);
    ~Timer() override;

    void setInterval(int ms) { m_interval = ms < 0 ? 0 : ms; }
    int interval() const { return m_interval; }
    void setSingleShot(bool single) { m_singleShot = single; }
    bool isSingleShot() const { return m_singleShot; }
    bool isActive() const { return m_active; }
    // How many times this timer has fired since it was last started.
    int currentCount() const { return m_count; }

    void start();
    void start(int intervalMs);
    void stop();

    // Calls `fn` once after `ms` milliseconds, unless `context` has died by then.
    static void singleShot(int ms, QObject *context, std::function<void()> fn);

Q_SIGNALS:
    void timeout();

private:
    friend class SystemClock;
    friend class FakeClock;
    void fire();            // called by the clock when the due time has come
    void forgetClock()      // the clock it was armed on is going away
    {
        m_armedOn = nullptr;
        m_active = false;
    }

    int m_interval = 0;
    bool m_singleShot = false;
    bool m_active = false;
    int m_count = 0;
    Clock *m_armedOn = nullptr;
};

} // namespace platform::device
