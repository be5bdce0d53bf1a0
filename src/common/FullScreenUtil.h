#pragma once

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

// Shows parts of the room over the whole screen: an empty full-screen layer goes above the
// application and the window switches to full-screen display; callers lift components into
// the layer with layout rules (stretch keeping the aspect ratio, anchors to the screen edges,
// centring), and every application resize applies them again. Leaving puts each component back
// where it came from: same parent, same place among its siblings (or in its parent's layout),
// same size settings and position. All state is class-level.
class FullScreenUtil
{
public:
    static bool isFullScreen() { return s_isFullScreen; }
    // A label callers set and test so that one caller does not close another's full screen.
    static QString kind;
    static QString canvasStyleName() { return s_canvasStyleName; }
    static void setCanvasStyleName(const QString &name) { s_canvasStyleName = name; }
    static QWidget *theCanvas() { return s_canvas.data(); }

    static void goFullScreen(quint32 backgroundColor);
    static void addElement(QWidget *component, bool centerHorizontally, bool centerVertically,
                           bool stretchProportional, double anchorLeft, double anchorRight, double anchorTop,
                           double anchorBottom);
    static void exitFullScreen();
    static void removeChild(QWidget *component);
    static void readdChildred();
    static void updateAnchorStates();
    static void onResize();
    static void onExitFullScreen(bool stageIsFullScreen);

private:
    struct Placement {
        QPointer<QWidget> parent;
        QRect geometry;
        QSize minimumSize, maximumSize;
        int childIndex = -1;            // among the parent's child widgets
        int layoutIndex = -1;           // in the parent's layout, when it had one
        int row = -1, column = -1, rowSpan = 1, columnSpan = 1;     // in a grid layout
        Qt::Alignment alignment;
        int stretch = 0;
        bool visible = false;           // shown when lifted (what a parentless one goes back to)
    };
    struct Anchors {
        bool stretchProportional = false;
        double left = -1, right = -1, top = -1, bottom = -1;
        bool centerVertically = false;
        bool centerHorizontally = false;
    };

    static QSize screen();
    static bool s_isFullScreen;
    static QString s_canvasStyleName;
    static QPointer<QWidget> s_canvas;
    static QHash<QWidget *, Placement> s_displayObjectMap;
    static QHash<QWidget *, Anchors> s_anchorMap;
    static QList<QPointer<QWidget>> s_order;
};
