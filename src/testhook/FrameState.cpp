/*
 * Takes a snapshot of what the program shows, as one JSON object in desktop coordinates. The
 * top-level widgets are walked once to list windows and collect the visible pop-ups, and again to
 * find the shown root view. The pop-ups and that view then pass through the same helper, which
 * appends their controls to one shared array. Nothing is kept between calls, so each call measures
 * afresh.
 */
#include "testhook/FrameState.h"

#include "testhook/PointerTarget.h"

#include "app/UIMain.h"
#include "common/PopUpManager.h"
#include "common/UIAlert.h"
#include "common/UIButton.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QRegion>
#include <QScreen>

namespace {

QJsonObject rectangle(const QRect &r)
{
    return {{QStringLiteral("x"), r.x()}, {QStringLiteral("y"), r.y()}, {QStringLiteral("width"), r.width()},
            {QStringLiteral("height"), r.height()}};
}

QRect onDesktop(const QWidget *widget)
{
    // A widget's own (0, 0) is its client area's corner, so for a top-level window the rectangle
    // leaves out the title bar and frame.
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

bool isControl(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
           || qobject_cast<const QComboBox *>(widget) || qobject_cast<const UIButton *>(widget);
}

// Inside a scrolled list: the list cuts its rows on purpose, and the wheel brings them in.
bool inScrolledList(const QWidget *widget, const QWidget *root)
{
    // The walk starts at the parent and stops before `root`: a scroll area that is `root` itself,
    // or lies around it, does not exclude the control.
    for (const QWidget *around = widget->parentWidget(); around && around != root; around = around->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(around))
            return true;
    return false;
}

// On the screens: no part of it lies where no monitor shows it (a control across two monitors
// side by side is whole on them).
bool onTheScreens(const QRect &r)
{
    QRegion shown;
    for (const QScreen *screen : QGuiApplication::screens())
        shown += screen->geometry();
    // What is left after the subtraction is the part no monitor shows. With two monitors covering
    // x 0 to 3839, a control at x 1900 and 40 wide leaves nothing, while one at x 3820 leaves 20
    // columns and fails.
    return (QRegion(r) - shown).isEmpty();
}

// The shown controls of `root`, each with whether it lies whole inside its window and whole on
// the screens.
void addControls(QWidget *root, QJsonArray &controls)
{
    // findChildren does not return the widget it is called on, so `root` is put in by hand in case
    // it is a control itself.
    QList<QWidget *> candidates{root};
    candidates += root->findChildren<QWidget *>();
    for (QWidget *widget : std::as_const(candidates)) {
        if (!widget->isVisible() || !isControl(widget) || widget->width() <= 0 || inScrolledList(widget, root))
            continue;
        // A control inside a pop-up belongs to that pop-up's own list.
        if (widget != root && PopUpManager::isPopUp(widget))
            continue;
        // For a pop-up embedded in a larger window, window() climbs past the pop-up to that
        // top-level window, so "inWindow" is measured against the latter's rectangle.
        const QWidget *window = widget->window();
        const QRect r = onDesktop(widget);
        QJsonObject control = rectangle(r);
        control.insert(QStringLiteral("name"), PointerTarget::nameOf(widget));
        control.insert(QStringLiteral("inWindow"), onDesktop(window).contains(r));
        control.insert(QStringLiteral("onScreen"), onTheScreens(r));
        controls.append(control);
    }
}

} // namespace

QJsonObject frameState()
{
    QJsonArray screens;
    for (const QScreen *screen : QGuiApplication::screens()) {
        QJsonObject shown = rectangle(screen->geometry());
        shown.insert(QStringLiteral("name"), screen->name());
        screens.append(shown);
    }
    QJsonArray windows;
    QJsonArray controls;
    QList<QWidget *> popUps;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        // The class name is compared exactly. The main window is only kept out of "windows" here;
        // its children are still searched for pop-ups below.
        if (qstrcmp(top->metaObject()->className(), "AppWindow") != 0) {
            QJsonObject window = rectangle(onDesktop(top));
            window.insert(QStringLiteral("class"), QString::fromLatin1(top->metaObject()->className()));
            window.insert(QStringLiteral("name"), top->objectName());
            window.insert(QStringLiteral("popUp"), false);
            windows.append(window);
        }
        for (QWidget *child : top->findChildren<QWidget *>())
            if (child->isVisible() && PopUpManager::isPopUp(child))
                popUps << child;
    }
    for (QWidget *popUp : std::as_const(popUps)) {
        QJsonObject window = rectangle(onDesktop(popUp));
        window.insert(QStringLiteral("class"), QString::fromLatin1(popUp->metaObject()->className()));
        window.insert(QStringLiteral("name"), popUp->objectName());
        window.insert(QStringLiteral("popUp"), true);
        windows.append(window);
        addControls(popUp, controls);
    }
    // Runs after the pop-ups, so their controls come first in the array. A missing or hidden root
    // view adds nothing.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (const auto *root = top->isVisible() ? top->findChild<UIMain *>() : nullptr)
            if (QWidget *shown = root->view(root->selectedIndex()); shown && shown->isVisible())
                addControls(shown, controls);
    QJsonObject alert{{QStringLiteral("shown"), false}};
    // Without a visible box the object holds "shown" alone, so a reader must check that before the
    // other keys.
    if (UIAlert *box = UIAlert::win(); box && box->isVisible()) {
        const QWidget *focus = QApplication::focusWidget();
        // The focus widget is null when the program does not have the keyboard, which gives false.
        // isAncestorOf does not count the widget itself, hence the separate comparison with the
        // box.
        alert = {{QStringLiteral("shown"), true},
                 {QStringLiteral("message"), box->message()->text()},
                 {QStringLiteral("question"), box->btnClose()->isVisible()},
                 {QStringLiteral("keyboard"), focus && (focus == box || box->isAncestorOf(focus))}};
    }
    return {{QStringLiteral("screens"), screens}, {QStringLiteral("windows"), windows},
            {QStringLiteral("controls"), controls}, {QStringLiteral("alert"), alert}};
}
