#pragma once

#include "support/WaitUntil.h"

#include "app/AppPlatform.h"
#include "app/PageBridge.h"
#include "platform/device/FakeTrayHost.h"

#include <QHash>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>

// A platform for start-up tests: its version string, screen, native window and page are what
// the test says, and ending the program is only recorded.
class FakePageBridge : public PageBridge
{
public:
    std::optional<QString> pageAddress;     // none: no hosting page
    QHash<QString, QString> parameters;
    std::optional<QString> call(const QString &) override { return pageAddress; }
    bool addCallback(const QString &name, std::function<void(int, int)> callback) override
    {
        if (!pageAddress)
            return false;
        callbacks.insert(name, std::move(callback));
        return true;
    }
    std::optional<QString> parameter(const QString &name) const override
    {
        auto it = parameters.constFind(name);
        return it == parameters.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    QHash<QString, std::function<void(int, int)>> callbacks;
};

class FakePlatform : public AppPlatform
{
public:
    QString version = QStringLiteral("Linux test");
    QRect screen{0, 0, 1920, 1080};
    QRect visible{0, 0, 1920, 1040};
    QWidget *window = nullptr;
    FakePageBridge bridge;
    // The desktop's tray, none unless a test puts one there.
    platform::device::FakeTrayHost tray;
    platform::device::TrayHostScope trayScope{&tray};
    int exits = 0;
    int keptAwake = 0;
    int notified = 0;       // taskbar notices about the window
    QHash<QString, QString> environment;    // the process environment the start-up sees

    QString runtimeVersion() const override { return version; }
    QString environmentValue(const char *name) const override { return environment.value(QString::fromLatin1(name)); }
    QRect screenBounds() const override { return screen; }
    QRect visibleBounds() const override { return visible; }
    QWidget *nativeWindow() const override { return window; }
    PageBridge &pageBridge() override { return bridge; }
    void keepAwake() override { ++keptAwake; }
    void notifyUser(QWidget *) override { ++notified; }
    void exit(int) override { ++exits; }
};

using testsupport::waitUntil;

// Drops the room model and the base model so that a test starts from fresh ones.
void resetModels();
// Drops everything a start-up leaves behind (models, configuration holder, language tables,
// message box, pop-up layer, program location).
void resetApplicationState();

// A folder with a web configuration and language files, used as the program's location.
class SampleSite
{
public:
    // `configBody`: the children of the configuration's root element.
    explicit SampleSite(const QString &configBody, const QStringList &languages = {"zh_CN"});
    void writeLanguage(const QString &code, const QString &nodes);
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
