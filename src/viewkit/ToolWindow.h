#pragma once

#include <QFrame>
#include <QPoint>
#include <QSize>

#include <functional>

class QLabel;
class QVBoxLayout;
class UIButton;
class VideoImageButton;
class WindowTitleBar;

// The frame of the room's small floating panels (votes, roll calls, the listening limit): a
// rounded outlined background, the 38-pixel title bar with its title and a close box, and the
// window's own body below. A window class derives from it and from SingleWindow<itself>; the
// first opening adds it to the pop-up layer over the room, places it once and lets the user drag
// it by its title (never resize it). Later openings keep the place it was hidden at; the pop-up
// layer moves it only as far as it must to be whole on screen. Escape works its close box.
class ToolWindow : public QFrame
{
    Q_OBJECT
public:
    // Where a new window's top goes: centred on the stage, at 100, or centred but never above 0.
    enum class Top { Centred, At100, CentredNotAbove };
    // The colour behind the body: the application's pale blue, or white.
    enum class Fill { Pale, White };

    // The first place of a window of `window` size on a stage of `stage` size; a stage side of 0
    // is taken from `room` (the room's area). Halves are truncated toward zero; no clamping but
    // the top rule's.
    static QPoint placement(QSize stage, QSize room, QSize window, Top top);

    QWidget *headBox() const { return m_headBox; }
    QLabel *ssLabel() const { return m_ssLabel; }
    QLabel *imgClose() const { return m_imgClose; }
    QWidget *closeBox() const { return m_closeBox; }

    // Called by SingleWindow once, right after the instance is made: adds it to the pop-up layer
    // over `parent` (the application when null), places it and makes its title the drag handle.
    void madeOver(QWidget *parent);
    void bringToFront();

    // The windows' row of buttons: `height` high, the buttons side by side in the middle 8 apart,
    // 2 in from each end; one button per object name, added to `into`.
    static QList<UIButton *> addButtonBar(QVBoxLayout *into, int height, const QStringList &names);
    // Lays the window out at once and takes the size of what it holds now (without waiting for
    // the event loop to carry a size change up from deep in the body).
    void fitToContent();
    // The same, then centres it on the stage again (windows whose height follows what they
    // show re-centre when refilled).
    void centre();

    // Windows with a minimise box (addMinimiseBox): 1 gives the normal size back at the kept
    // place; anything else keeps the current place and shrinks the window to a 180-wide bar at
    // the room's bottom-left corner in which only the title bar shows, whole. Bars stack up
    // from that corner: a new one takes the lowest place no other bar holds. A bar keeps its
    // place when the room changes size, unless the user has moved it away.
    void resetWin(int mode);
    int winMode() const { return m_winMode; }
    VideoImageButton *resetBox() const { return m_resetBox; }
    // Where the window returns to when restored.
    QPoint keptPlace() const { return m_keptPlace; }
    void keepPlace(QPoint place) { m_keptPlace = place; }

    static constexpr int kBarWidth = 180;

protected:
    ToolWindow(const QString &titleKey, int width, QWidget *parent, Top top = Top::Centred, Fill fill = Fill::Pale);
    // The window's own controls go here, below the title bar.
    QVBoxLayout *body() const { return m_body; }
    // For a window with more boxes in its title bar than the close box.
    WindowTitleBar *titleBar() const { return m_titleBar; }
    // A click on the close box; each window closes itself its own way.
    virtual void closeBoxClicked() = 0;
    // Adds the minimise box before the close box: a click shrinks the window to the bar or
    // restores it. `normalSize` is asked for the size at every restoring.
    void addMinimiseBox(std::function<QSize()> normalSize);

private:
    void placeOnStage(Top top);
    // The place of the bar `slot` bars up from the room's bottom-left corner, for the room's
    // current height.
    static QPoint barCorner(int slot);
    // The lowest place no other shown bar holds.
    int freeBarSlot() const;
    void followRoomCorner();

    Top m_top;
    WindowTitleBar *m_titleBar = nullptr;
    QWidget *m_headBox = nullptr;
    QLabel *m_ssLabel = nullptr;
    QLabel *m_imgClose = nullptr;
    QWidget *m_closeBox = nullptr;
    QVBoxLayout *m_body = nullptr;
    VideoImageButton *m_resetBox = nullptr;
    std::function<QSize()> m_normalSize;
    int m_winMode = 1;
    QPoint m_keptPlace;
    // Where the bar was put last, and how many bars up from the corner; a bar found elsewhere
    // has been moved by the user.
    QPoint m_barPlace;
    int m_barSlot = 0;
};
