#pragma once

#include <QJsonObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

class ClientProcess;
class FrameRunModel;
class FrameRunWorld;

// Holds the user's program to the model after a step, looking again and again until it agrees
// or the step's time is out: the program runs or has ended as the model says; its window shows
// or hides; the view, the message or question on it (in the user's language) and whether the
// box holds the keyboard; the login view's heading names the room in its field and offers
// "Listen in" only without a room; the room password's field is empty when no refusal is up;
// the window keeps the size and state the user gave it; every control of the shown view lies
// whole inside the window and on a screen, and every pop-up, menu and tool window whole on one
// monitor, where the window itself lies whole on the screens; the server counted one web
// request per entry, room password and second login.
class FrameRunChecker
{
public:
    FrameRunChecker(FrameRunWorld &world, const FrameRunModel &model) : m_world(world), m_model(model) {}

    struct Verdict
    {
        // The first line names the checks that failed (the failure's signature); then each
        // failure's detail.
        QStringList failures;
        QString shown;      // what the program showed at the last look
        bool alertShown = false;
    };
    Verdict settle(int timeoutMs);

    // A window that opened from `opener`: whole on one monitor, the opener's; with a `reach` of
    // 0 or more also at its opener (within that many pixels: a menu, a list, a tip at the
    // pointer). Failures as settle's.
    static QStringList besideItsOpener(ClientProcess &client, const QRect &window, const std::optional<QRect> &opener, int reach,
                                       const QString &name);
    // How close a menu or list opens to its opener, and a tip to the pointer.
    static constexpr int kMenuReach = 4;
    static constexpr int kTipReach = 32;

    // The rectangle of a window's or control's "x", "y", "width" and "height".
    static QRect rectOf(const QJsonObject &o);
    // Failures ("check: detail") with their signature first: the names of the checks that failed.
    static QStringList signedFailures(const QStringList &failures);

private:
    // One look: the failures, each "check: detail".
    QStringList look(Verdict &verdict);

    FrameRunWorld &m_world;
    const FrameRunModel &m_model;
    bool m_refusalSeenNow = false;      // in this settle
};
