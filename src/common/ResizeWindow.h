#pragma once

#include "platform/binding/PropertyChangeEvent.h"

#include <QFrame>
#include <QPointF>
#include <QPointer>

class PointerTracker;
class QToolButton;
class QVBoxLayout;

// The base of the pop-up menus: a panel with a title bar (dragged while shown as a pop-up),
// optional minimise, maximise and close buttons whose clicks it reports as signals, optional
// resizing by its edges and corners, and a record of its own position and size. The menus give
// themselves the style class "resizeWindow" (no title bar) and switch the close button off.
//
// Resize state is class-wide: at most one window is resized at a time.
class ResizeWindow : public QFrame
{
    Q_OBJECT
public:
    // `resize` attaches the edge-resize listeners; it is read once, here.
    explicit ResizeWindow(QWidget *parent = nullptr, bool resize = false);
    ~ResizeWindow() override;

    bool showWindowButtons() const { return m_showWindowButtons; }
    void setShowWindowButtons(bool show);
    // The four flags are observable: a change is announced by propertyChange (as "minButton",
    // "maxButton", "closeButton" and "resize"); they touch neither the buttons nor the listeners.
    bool minButton() const { return m_minButton; }
    void setMinButton(bool on) { setFlag(m_minButton, on, "minButton"); }
    bool maxButton() const { return m_maxButton; }
    void setMaxButton(bool on) { setFlag(m_maxButton, on, "maxButton"); }
    bool closeButton() const { return m_closeButton; }
    void setCloseButton(bool on) { setFlag(m_closeButton, on, "closeButton"); }
    bool resizeEnabled() const { return m_resize; }
    void setResizeEnabled(bool on) { setFlag(m_resize, on, "resize"); }
    double windowMinSize() const { return m_windowMinSize; }
    void setWindowMinSize(double size) { m_windowMinSize = size; }

    // The title bar's height; 0 hides it. A style class that sets a header height (the
    // "resizeWindow" style sets 0) sets it when the window takes the class.
    int headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(int height);
    QWidget *titleBar() const { return m_titleBar; }
    QWidget *content() const { return m_content; }
    QToolButton *windowMinButton() const { return m_windowMinButton; }
    QToolButton *windowMaxButton() const { return m_windowMaxButton; }
    QToolButton *windowCloseButton() const { return m_windowCloseButton; }

    // Recorded geometry (initPosition) and the press that started a resize.
    double oX = 0, oY = 0, oWidth = 0, oHeight = 0;
    QPointF oPoint;
    static void initPosition(ResizeWindow *window);

    // Class-wide resize state.
    static ResizeWindow *resizeObj();
    static int mouseState();
    static constexpr double mouseMargin = 10;

    // Ends a title-bar drag in progress.
    void stopDragging();

Q_SIGNALS:
    void minWindow();
    void maxWindow();
    void closeWindow();
    void propertyChange(const platform::binding::PropertyChangeEvent &event);

protected:
    virtual void setTitleStyle() {}
    void addButton();
    void layoutWindowButtons();
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setFlag(bool &field, bool value, const char *name);
    QToolButton *makeButton(const class AssetImage &up, const class AssetImage &over, void (ResizeWindow::*signal)());
    void oMouseMove(const QPointF &rootPos);
    void oMouseDown();
    void oMouseUp();
    void oMouseOut();
    void oResize(const QPointF &rootPos);
    QPointF rootPos(const QPointF &global) const;

    bool m_showWindowButtons = true;
    bool m_minButton = false;
    bool m_maxButton = false;
    bool m_closeButton = true;
    bool m_resize = false;
    bool m_resizeListeners = false;
    bool m_created = false;
    double m_windowMinSize = 50;
    int m_headerHeight = 30;
    QWidget *m_titleBar = nullptr;
    QWidget *m_content = nullptr;
    QToolButton *m_windowMinButton = nullptr;
    QToolButton *m_windowMaxButton = nullptr;
    QToolButton *m_windowCloseButton = nullptr;
    bool m_titleDragging = false;
    PointerTracker *m_root = nullptr;
    QPointF m_dragOffset;

    static QPointer<ResizeWindow> s_resizeObj;
    static int s_mouseState;
};
