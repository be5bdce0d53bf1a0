/*
 * Compares what the client reports over its test socket, and the server's count of web requests,
 * with what the model expects after a step. settle repeats look until the failures are empty or
 * equal to the pop-up failures it has kept, or until the time is out, and then puts the signature
 * line in front. look returns early where later checks would mean nothing, as with an ended
 * program or a hidden window. The two share m_refusalSeenNow, which settle clears and look sets.
 * besideItsOpener is a check of its own that asks the client once, without waiting.
 */
#include "FrameRunChecker.h"

#include "ClientProcess.h"
#include "FrameRunModel.h"
#include "FrameRunTexts.h"
#include "FrameRunWorld.h"

#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegion>

namespace framerun {
namespace {

using View = FrameRunModel::View;
using Alert = FrameRunModel::Alert;

using Checker = FrameRunChecker;

// QRect(10, 20, 300, 200) becomes "10,20 300x200".
QString described(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A reply without "screens" gives an empty list, and onOneScreen then refuses whatever rectangle
// it is given.
QList<QRect> screensOf(const QJsonObject &frame)
{
    QList<QRect> out;
    for (const QJsonValue &screen : frame.value(QStringLiteral("screens")).toArray())
        out << Checker::rectOf(screen.toObject());
    return out;
}

// Stricter than onTheScreens: a rectangle lying half on each of two neighbouring monitors fails
// here. A null rectangle fails too, because QRect::contains refuses it.
bool onOneScreen(const QRect &r, const QList<QRect> &screens)
{
    for (const QRect &screen : screens)
        if (screen.contains(r))
            return true;
    return false;
}

// Takes the joined area of the monitors away from the rectangle and looks for a rest. With
// monitors at x 0 to 1919 and 1920 to 2943, a window from 1800 to 2100 passes if its height fits
// both. An empty rectangle leaves no rest and passes.
bool onTheScreens(const QRect &r, const QList<QRect> &screens)
{
    QRegion all;
    for (const QRect &screen : screens)
        all += screen;
    return (QRegion(r) - all).isEmpty();
}

// The message box's text for the model's alert.
QString expectedMessage(const FrameRunModel &m)
{
    switch (m.alert) {
    case Alert::Refusal: return framerun::text(m.refusal, m.chinese);
    case Alert::TrayOrLeave: return framerun::text(QStringLiteral("trayOrLeave"), m.chinese);
    case Alert::ConfirmLeave: return framerun::text(QStringLiteral("confirmLeave"), m.chinese);
    case Alert::None: break;
    }
    return {};
}

// Compares sizes alone, not places. Where the space is an empty intersection its width and height
// are 0, so no real window fits it.
bool fits(const QSize &size, const QRect &space)
{
    return size.width() <= space.width() && size.height() <= space.height();
}

} // namespace
} // namespace framerun

// Missing keys read as 0, which gives a null rectangle; onOneScreen then reports it rather than
// letting it through.
QRect FrameRunChecker::rectOf(const QJsonObject &o)
{
    return QRect(o.value(QStringLiteral("x")).toInt(), o.value(QStringLiteral("y")).toInt(), o.value(QStringLiteral("width")).toInt(),
                 o.value(QStringLiteral("height")).toInt());
}

// A negative reach leaves out the touching check. Otherwise the window, grown by reach on each
// side, must share a pixel with the opener: with reach 4 and an opener ending at x 99, a menu
// starting at 103 passes and one at 104 fails. Without an opener just the one-monitor check is
// made.
QStringList FrameRunChecker::besideItsOpener(ClientProcess &client, const QRect &window, const std::optional<QRect> &opener, int reach,
                                             const QString &name)
{
    using framerun::described;
    using framerun::fits;
    using framerun::onOneScreen;
    using framerun::screensOf;
    const QList<QRect> screens = screensOf(client.request({{QStringLiteral("op"), QStringLiteral("frame")}}));
    QStringList failures;
    if (!onOneScreen(window, screens))
        failures << QStringLiteral("pop-up on one monitor: %1 at %2 is not whole on one monitor").arg(name, described(window));
    if (opener) {
        // The pop-ups are the room window's own: on the opener's monitor where they fit in the
        // room's part of it, else on another (a 600-wide tool window of a room with 400 pixels on
        // the small monitor lies on the large one).
        const QRect room = rectOf(client.state().value(QStringLiteral("window")).toObject());
        // The centre picks the opener's monitor, so an opener that reaches over an edge still
        // counts for one side.
        const QPoint middle = opener->center();
        // Fails only when the window has no pixel on the opener's monitor though it would have
        // fitted there. A window partly on that monitor is left to the one-monitor check above.
        for (const QRect &screen : screens)
            if (screen.contains(middle) && !screen.intersects(window) && fits(window.size(), screen & room))
                failures << QStringLiteral("pop-up beside its opener: %1 at %2 opened on another monitor than its opener at %3")
                                .arg(name, described(window), described(*opener));
        // A menu touches its opener (it opens under or above it, or beside it).
        if (reach >= 0 && !window.adjusted(-reach, -reach, reach, reach).intersects(*opener))
            failures << QStringLiteral("pop-up beside its opener: %1 at %2 is away from its opener at %3").arg(name, described(window), described(*opener));
    }
    return signedFailures(failures);
}

// "view: a", "message: b" and "view: c" become "view; message" followed by the three lines. Names
// stand in the order they first appear, each once.
QStringList FrameRunChecker::signedFailures(const QStringList &failures)
{
    // No failures must stay an empty list, since callers take an empty list as a pass; a lone
    // empty signature line would read as a failure.
    if (failures.isEmpty())
        return {};
    QStringList names;
    // The name ends at the first colon, so the detail may hold more of them but a check's name may
    // not.
    for (const QString &failure : failures)
        if (const QString check = failure.section(QLatin1Char(':'), 0, 0); !names.contains(check))
            names << check;
    return QStringList{names.join(QStringLiteral("; "))} + failures;
}

// Returns the failures without a signature, because settle still has to compare and merge them.
QStringList FrameRunChecker::look(Verdict &verdict)
{
    QString &shown = verdict.shown;
    using framerun::described;
    using framerun::expectedMessage;
    using framerun::onOneScreen;
    using framerun::onTheScreens;
    using framerun::screensOf;
    using View = FrameRunModel::View;
    using Alert = FrameRunModel::Alert;
    const FrameRunModel &m = m_model;
    ClientProcess &client = m_world.user();
    // Each return below hands back this list, so a wrong web request count is reported even for an
    // ended program or one in the tray.
    QStringList failures;
    // The web requests are the server's to count, whatever the program shows.
    if (const int sent = m_world.webRequests(); sent != m.webRequests)
        failures << QStringLiteral("web requests: the server took %1 logins and room passwords, the user sent %2").arg(sent).arg(m.webRequests);
    if (m.view == View::Ended) {
        // Once the program has ended there is nothing more to ask, and shown keeps the text of the
        // last look that wrote it.
        if (client.running()) {
            const QJsonObject frame = client.request({{QStringLiteral("op"), QStringLiteral("frame")}});
            const QJsonObject alert = frame.value(QStringLiteral("alert")).toObject();
            shown = QString::fromUtf8(QJsonDocument(alert).toJson(QJsonDocument::Compact));
            failures << (alert.value(QStringLiteral("question")).toBool()
                             ? QStringLiteral("leave question: asked where the program should end (\"%1\")").arg(alert.value(QStringLiteral("message")).toString())
                             : QStringLiteral("program ended: it still runs"));
        }
        return failures;
    }
    if (!client.running())
        return failures << QStringLiteral("program ended: it ended (%1)").arg(client.ending());
    const QJsonObject state = client.state();
    const QJsonObject frame = client.request({{QStringLiteral("op"), QStringLiteral("frame")}});
    // Without this, missing values would read as false and the program would be reported as hidden
    // instead of silent.
    if (state.isEmpty() || frame.isEmpty())
        return failures << QStringLiteral("program answers: no answer from its test socket");
    const QJsonObject window = state.value(QStringLiteral("window")).toObject();
    const QJsonObject alert = frame.value(QStringLiteral("alert")).toObject();
    const QString view = state.value(QStringLiteral("view")).toString();
    shown = QStringLiteral("view %1, window %2, alert %3").arg(view, QString::fromUtf8(QJsonDocument(window).toJson(QJsonDocument::Compact)),
                                                             QString::fromUtf8(QJsonDocument(alert).toJson(QJsonDocument::Compact)));
    const bool visible = window.value(QStringLiteral("visible")).toBool();
    // In the tray only the hidden window counts; the view, the message and the controls are not
    // compared.
    if (m.view == View::InTray) {
        if (visible)
            failures << QStringLiteral("window in the tray: it shows");
        return failures;
    }
    if (!visible)
        return failures << QStringLiteral("window shown: it is hidden");
    // A wrong view does not end the look. The checks below go by the model's view, so one wrong
    // view can bring further failures with it.
    if (view != QLatin1String(frameRunViewName(m.view)))
        failures << QStringLiteral("view: %1 shown, %2 expected").arg(view, QLatin1String(frameRunViewName(m.view)));

    // The message box and the question.
    const bool alertShown = alert.value(QStringLiteral("shown")).toBool();
    verdict.alertShown = alertShown;
    // Only the expected text counts as seen, so another message does not excuse a missing refusal
    // later. The model is const here, hence the checker's own flag.
    if (m.alert == Alert::Refusal && alertShown && alert.value(QStringLiteral("message")).toString() == expectedMessage(m))
        m_refusalSeenNow = true;
    // Has to come before the branch for a missing message, which would otherwise report a refusal
    // that was shown and has gone. The two questions get no such allowance.
    if (m.alert == Alert::Refusal && !alertShown && (m.refusalSeen || m_refusalSeenNow)) {
        // It closed itself, as refusals do after a while.
    } else if (m.alert == Alert::None) {
        if (alertShown)
            failures << (alert.value(QStringLiteral("question")).toBool()
                             ? QStringLiteral("leave question: asked unasked for (\"%1\")").arg(alert.value(QStringLiteral("message")).toString())
                             : QStringLiteral("message: \"%1\" shown, none expected").arg(alert.value(QStringLiteral("message")).toString()));
    } else if (!alertShown) {
        failures << QStringLiteral("message: none shown, \"%1\" expected").arg(expectedMessage(m));
    } else {
        if (alert.value(QStringLiteral("message")).toString() != expectedMessage(m))
            failures << QStringLiteral("message: \"%1\" shown, \"%2\" expected").arg(alert.value(QStringLiteral("message")).toString(), expectedMessage(m));
        if (!alert.value(QStringLiteral("keyboard")).toBool())
            failures << QStringLiteral("dialog keyboard: the message box does not hold the keyboard (it has %1)")
                            .arg(state.value(QStringLiteral("focus")).toString());
    }

    // The views' own fields.
    if (m.view == View::Login) {
        const QString heading = client.text(QStringLiteral("UILogin"), QStringLiteral("roomNameLabel"));
        if (heading != framerun::heading(m.roomField, m.chinese))
            failures << QStringLiteral("heading: \"%1\" with \"%2\" in the room field, \"%3\" expected")
                            .arg(heading, m.roomField, framerun::heading(m.roomField, m.chinese));
        // "Listen in" belongs to rooms that let listeners in; no room here does, and without a
        // room the button stands as the view starts with it.
        const bool listenIn = client.shows(QStringLiteral("UILogin"), QStringLiteral("visitorLogin"));
        // Both sides are taken in the same fixed language, so the user's language does not change
        // the answer.
        const bool aRoom = framerun::heading(m.roomField, false) != framerun::text(QStringLiteral("title"), false);
        // Exactly one of the two must be true: shown with a room is true and true, hidden without
        // one is false and false, and both fail.
        if (listenIn == aRoom)
            failures << QStringLiteral("listen in: %1 with \"%2\" in the room field").arg(listenIn ? QStringLiteral("shown") : QStringLiteral("hidden"), m.roomField);
    }
    // The model's alert decides, not the one on screen, so the field is not checked while the
    // model still holds a refusal that has closed itself.
    if (m.view == View::RoomPassword && m.alert == Alert::None) {
        if (const QString held = client.text(QStringLiteral("UIRoomPassword"), QStringLiteral("tiRoomPassword")); !held.isEmpty())
            failures << QStringLiteral("room password field: it holds \"%1\" after the refusal went").arg(held);
    }

    // The window as the user left it.
    const QRect placed = rectOf(window);
    // Unset, there is no size to hold the window to. The place is not compared, and the size only
    // while the window is not maximised: left at 800x600, a normal window of 800x601 fails.
    if (m.window) {
        const bool maximised = window.value(QStringLiteral("maximized")).toBool();
        if (maximised != m.window->maximised || (!maximised && placed.size() != m.window->size))
            failures << QStringLiteral("window kept: %1 %2x%3, the user left it %4 %5x%6")
                            .arg(maximised ? QStringLiteral("maximised") : QStringLiteral("normal"))
                            .arg(placed.width())
                            .arg(placed.height())
                            .arg(m.window->maximised ? QStringLiteral("maximised") : QStringLiteral("normal"))
                            .arg(m.window->size.width())
                            .arg(m.window->size.height());
    }

    // Whole inside the window and on the screens, where the window lies whole on them.
    const QList<QRect> screens = screensOf(frame);
    // A window that hangs off the screens takes its controls with it, so neither they nor the
    // pop-ups are judged then. A window spanning two monitors is still judged, and its pop-ups
    // must each keep to one.
    if (onTheScreens(placed, screens)) {
        for (const QJsonValue &each : frame.value(QStringLiteral("controls")).toArray()) {
            const QJsonObject control = each.toObject();
            // Both flags come from the client, and a missing one counts as false. If both are
            // false, the text names the window.
            if (!control.value(QStringLiteral("inWindow")).toBool() || !control.value(QStringLiteral("onScreen")).toBool())
                failures << QStringLiteral("controls whole: %1 at %2 is %3").arg(control.value(QStringLiteral("name")).toString(),
                                                                              described(rectOf(control)),
                                                                              control.value(QStringLiteral("inWindow")).toBool()
                                                                                  ? QStringLiteral("not whole on a screen")
                                                                                  : QStringLiteral("not whole inside the window"));
        }
        for (const QJsonValue &each : frame.value(QStringLiteral("windows")).toArray()) {
            const QJsonObject popUp = each.toObject();
            if (!onOneScreen(rectOf(popUp), screens))
                failures << QStringLiteral("pop-up on one monitor: %1 at %2 is not whole on one monitor")
                                .arg(popUp.value(QStringLiteral("class")).toString(), described(rectOf(popUp)));
        }
    }
    return failures;
}

FrameRunChecker::Verdict FrameRunChecker::settle(int timeoutMs)
{
    Verdict verdict;
    QStringList failures;
    // A pop-up across monitors counts even where it goes again before the program has settled
    // (a refusal closes itself after a few seconds); a seen refusal may close itself meanwhile.
    QStringList sticky;
    // A refusal seen in an earlier settle must not excuse a missing one in this step through this
    // flag.
    m_refusalSeenNow = false;
    // Each look replaces the failures, so a passing mismatch is forgotten and what stands at the
    // end comes from the last look plus the kept pop-ups.
    testsupport::waitUntil([&] {
        failures = look(verdict);
        // Goes by the start of the check's name, so a pop-up check needs to keep that prefix to be
        // remembered. The detail holds the place, so a pop-up that moved can be kept twice.
        for (const QString &failure : std::as_const(failures))
            if (failure.startsWith(QLatin1String("pop-up")) && !sticky.contains(failure))
                sticky << failure;
        for (const QString &failure : std::as_const(sticky))
            if (!failures.contains(failure))
                failures << failure;
        // Kept failures cannot go away, so waiting for an empty list would use up the whole time.
        // If the first look gives a view failure and pop-up A, and the second finds nothing, the
        // list is A alone, equal to the kept one, and the wait ends with A reported.
        return failures.isEmpty() || failures == sticky;
    }, timeoutMs);
    // Signed only after the wait, as a signature line in the list would break the comparison with
    // the kept failures.
    verdict.failures = signedFailures(failures);
    return verdict;
}
