#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

class QMouseEvent;

// Follows the pointer over the whole application while it is installed: every pointer move and
// release, whatever widget it goes to (a drag or resize that continues outside the window).
class PointerTracker : public QObject
{
public:
    using Handler = std::function<void(QEvent::Type type, QMouseEvent *event)>;
    explicit PointerTracker(Handler handler, QObject *parent = nullptr);
    ~PointerTracker() override;

    void setActive(bool active);
    bool isActive() const { return m_active; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Handler m_handler;
    bool m_active = false;
};
