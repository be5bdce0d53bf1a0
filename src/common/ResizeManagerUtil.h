#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class AssetImage;
class PointerTracker;

// Makes a window movable by its head bar inside the application area and, on request,
// resizable by its edges and corners. A window attaches one manager when it is first created;
// disableResize gives the common case (moved by the head bar, never resized). The manager is a
// child of the window and lives as long as it.
//
// The application area is the window's parent view (pop-ups are children of the application's
// top-level view); a drag keeps the window inside it, a resize does not.
class ResizeManagerUtil : public QObject
{
    Q_OBJECT
public:
    // Keys of the per-window values, kept as properties on the window.
    static constexpr const char *RESIZE_OLD_POINT = "oldPoint";
    static constexpr const char *RESIZE_OLD_HEIGHT = "oldHeight";
    static constexpr const char *RESIZE_OLD_WIDTH = "oldWidth";
    static constexpr const char *RESIZE_OLD_X = "oldX";
    static constexpr const char *RESIZE_OLD_Y = "oldY";
    static constexpr const char *RESIZE_MIN_WIDTH = "minWidth";
    static constexpr const char *RESIZE_MIN_HEIGHT = "minHEIGHT";
    static constexpr const char *RESIZE_IS_POPUPE = "isPopup";

    static const AssetImage &CURSOR_MOVE();

    explicit ResizeManagerUtil(QObject *parent = nullptr);
    ~ResizeManagerUtil() override;

    void setDefaultCursor(const AssetImage *cursor, double offsetX = 0, double offsetY = 0);
    void enableResize(QWidget *win, QWidget *head, double minWidth, double minHeight);
    void disableResize(QWidget *win, QWidget *head);
    static void initPosition(QWidget *win);
    void changeCursor(const AssetImage *cursor, double offsetX, double offsetY);

    int mouseState() const { return m_mouseState; }
    bool isDragging() const { return m_dragging; }
    bool isResizing() const { return !m_resizeObj.isNull(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointF stagePos(const QPointF &global) const;
    void doHeadMouseDown(const QPointF &global);
    void doHeadMouseMove(const QPointF &global);
    void doHeadMouseUp(const QPointF &global);
    void doMouseMove(const QPointF &global);
    void doMouseDown(QWidget *win, const QPointF &global);
    void doMouseUp();
    void doMouseOut();
    void doResize(const QPointF &global);
    void setRootListening(bool on);

    QPointer<QWidget> m_winObj;
    QPointer<QWidget> m_winHeadObj;
    QPointer<QWidget> m_resizeObj;
    int m_mouseState = 0;
    double m_mouseMargin = 1;
    const AssetImage *m_defaultCursor = nullptr;
    double m_defaultCursorOffX = 0;
    double m_defaultCursorOffY = 0;
    int m_ax = 0, m_ay = 0, m_sx = 0, m_sy = 0;
    const AssetImage *m_currentType = nullptr;
    bool m_dragging = false;
    bool m_windowListening = false;
    bool m_resizeRootListening = false;
    PointerTracker *m_root;
};
