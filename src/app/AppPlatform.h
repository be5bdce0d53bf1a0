#pragma once

#include <QRect>
#include <QString>

class PageBridge;
class QWidget;

// What the start-up and the application services ask of the platform: the runtime's version
// string, the process environment, the main screen's bounds, the application's native window (none on a phone or
// tablet), the page bridge, keep-awake, user notification and ending the program (the tray is
// platform::device::TrayHost's).
// The program uses QtAppPlatform; tests inject their own to reach every platform code.
class AppPlatform
{
public:
    virtual ~AppPlatform() = default;
    virtual QString runtimeVersion() const = 0;
    // An environment variable's value; empty when it is not set.
    virtual QString environmentValue(const char *name) const = 0;
    virtual QRect screenBounds() const = 0;
    virtual QRect visibleBounds() const = 0;
    virtual QWidget *nativeWindow() const = 0;
    virtual PageBridge &pageBridge() = 0;
    virtual void keepAwake() = 0;
    virtual void notifyUser(QWidget *window) = 0;
    virtual void exit(int code) = 0;
};

// The desktop platform of this build.
class QtAppPlatform : public AppPlatform
{
public:
    QtAppPlatform();
    ~QtAppPlatform() override;
    void setNativeWindow(QWidget *window) { m_window = window; }

    QString runtimeVersion() const override;
    QString environmentValue(const char *name) const override;
    QRect screenBounds() const override;
    QRect visibleBounds() const override;
    QWidget *nativeWindow() const override { return m_window; }
    PageBridge &pageBridge() override;
    void keepAwake() override {}
    void notifyUser(QWidget *window) override;
    void exit(int code) override;

private:
    QWidget *m_window = nullptr;
    PageBridge *m_bridge;
};
