#pragma once

#include <QWidget>

class QFrame;
class QLineEdit;
class QScrollArea;
class QVHSlider;
class QTextEdit;

// The developer's panel at the bottom of the root view stack: tiles that jump to the login view
// and to the room view, a sample room, and the room's shared-file list of a sample room. It
// enters a room without logging in, so it is built only into developer builds
// (CLASSROOM_DEV_TEST_VIEW) and nothing in the program selects it.
class UITest : public QWidget
{
    Q_OBJECT
public:
    explicit UITest(QWidget *parent = nullptr);

    // Creation complete: runs once (queued from the constructor; a direct call runs it then).
    void init();
    void bordercontainer1_clickHandler();
    void bordercontainer2_clickHandler();
    void bordercontainer3_clickHandler();
    void img_clickHandler() {}
    void loadShareFileData();

    QFrame *loginTile() const { return m_loginTile; }
    QFrame *img() const { return m_img; }
    QVHSlider *btHSlider() const { return m_btHSlider; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFrame *makeTile(QWidget *parent, const QString &name, const QString &caption);

    QFrame *m_loginTile;
    QFrame *m_img;
    QVHSlider *m_btHSlider;
    QScrollArea *m_msgScroller;
    QLineEdit *m_ti;
    QTextEdit *m_ta;
    bool m_initDone = false;
};
