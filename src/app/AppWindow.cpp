#include "app/AppWindow.h"

#include "app/WindowLanding.h"
#include "skins/StyleClass.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>
#include <QVBoxLayout>

AppWindow::AppWindow(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    StyleClass::set(this, QStringLiteral("bg"));
}

void AppWindow::keepSmallestSize(QSize startSize)
{
    m_keepSmallest = true;
    setMinimumSize(kSmallestSize.boundedTo(startSize));
}

bool AppWindow::event(QEvent *event)
{
    // The window system's window exists from the first showing on: from then its screen is
    // watched. The start-up measured the primary screen: a window that shows on another one
    // follows that one at once.
    if (event->type() == QEvent::Show && m_keepSmallest && !m_screenWatch && windowHandle()) {
        m_screenWatch = connect(windowHandle(), &QWindow::screenChanged, this, &AppWindow::followScreen);
        // A screen that goes takes no window with it: once the screens have settled, the window
        // lands whole on one that stays.
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] {
            QMetaObject::invokeMethod(this, &AppWindow::landWhole, Qt::QueuedConnection);
        });
        if (windowHandle()->screen() != QGuiApplication::primaryScreen())
            followScreen(windowHandle()->screen());
    }
    return QWidget::event(event);
}

void AppWindow::followScreen(QScreen *screen)
{
    disconnect(m_screenAreaWatch);
    if (!screen)
        return;
    const auto fit = [this, screen] {
        const QSize least = kSmallestSize.boundedTo(startSizeOn(screen->availableGeometry()));
        // A maximised window smaller than its new screen's least size takes that screen's free
        // part first: raising the least size would otherwise resize it, and a window manager
        // takes a resized window out of its maximised state, at its old place.
        if ((isMaximized() || isFullScreen()) && (least.width() > width() || least.height() > height()))
            landWhole();
        setMinimumSize(least);
    };
    m_screenAreaWatch = connect(screen, &QScreen::availableGeometryChanged, this, [this, fit] {
        fit();
        landWhole();
    });
    fit();
}

void AppWindow::landWhole()
{
    QList<QRect> areas;
    QList<QScreen *> screens = QGuiApplication::screens();
    if (QScreen *primary = QGuiApplication::primaryScreen()) {
        screens.removeOne(primary);
        screens.prepend(primary);
    }
    for (QScreen *screen : std::as_const(screens))
        areas << screen->availableGeometry();
    const QRect frame = frameGeometry();
    const QRect area = WindowLanding::targetArea(frame, areas);
    if (area.isEmpty() || area.contains(frame))
        return;
    if (isMaximized() || isFullScreen()) {
        // Still maximised, off every screen: no window manager has put it on one. It fills the
        // free part of the screen it belongs on, and stays maximised.
        const Qt::WindowStates state = windowState();
        setGeometry(area);
        if (windowState() != state)
            setWindowState(state);
        return;
    }
    const QRect target = WindowLanding::landed(frame, area);
    if (target.size() != frame.size())
        resize(target.size() - (frame.size() - size()));
    move(target.topLeft());
}

void AppWindow::setRootView(QWidget *view)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // By default a top-level window takes its layout's minimum: the room's fixed sizes would
    // make the window's present size its minimum, and it could never shrink again.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(view);
}

void AppWindow::closeForExit()
{
    m_exiting = true;
    close();
}

void AppWindow::closeEvent(QCloseEvent *event)
{
    if (m_exiting || !m_closing) {
        event->accept();
        return;
    }
    // The platform never closes the main window by itself: the closing rule decides.
    event->ignore();
    m_closing();
}

void AppWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Minimised and full screen are passing states: what the window comes back to counts.
        const Qt::WindowStates now = windowState();
        if (!(now & (Qt::WindowMinimized | Qt::WindowFullScreen))) {
            if (now & Qt::WindowMaximized)
                m_sizedByUser = false;
            else if (static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMaximized)
                m_sizedByUser = true;
        }
        emit displayStateChanged(now);
    }
}

void AppWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit resized(size());
}

void AppWindow::keyPressEvent(QKeyEvent *event)
{
    // A held key repeats its press; the program's keys act once per press (a held screenshot
    // key would otherwise capture again each time the window comes back). The window system
    // sends each repeat as a release and a press of one moment, which Qt marks only when both
    // are queued at once: on a busy turn the pair comes as a new press.
    const bool repeat = event->isAutoRepeat()
                        || (event->key() == m_lastRelease.key && event->timestamp() == m_lastRelease.timestamp
                            && event->timestamp() != 0);
    if (!repeat)
        emit keyPressed(event->key(), event->modifiers());
    QWidget::keyPressEvent(event);
}

void AppWindow::keyReleaseEvent(QKeyEvent *event)
{
    m_lastRelease = {event->key(), event->timestamp()};
    QWidget::keyReleaseEvent(event);
}
