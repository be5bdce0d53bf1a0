#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class AssetImage;
class QGraphicsEffect;
class QGraphicsOpacityEffect;
class QLabel;
class Scale9Skin;

// The application's text button: a light rounded background, a nine-slice image skin whose
// image family depends on the button's height, and a centred one-line label. It switches
// between a normal and a pointer-over skin, and while disabled (`e` false) it is drawn faded,
// without the hand cursor and with its skin frozen. Clicks are delivered whatever `e` says: the
// owner tests `e` in its handler.
class UIButton : public QWidget
{
    Q_OBJECT
    // The frame drawn under the skin, in the colours of the button's style sheet class.
    Q_PROPERTY(QColor frameColor MEMBER m_frameColour)
    Q_PROPERTY(QColor fillColor MEMBER m_fillColour)
public:
    explicit UIButton(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    int mw() const { return m_mw; }
    void setMw(int minWidth);
    int h() const { return m_h; }
    void setH(int height);
    // A class of the style sheet that the caption wears besides the button's own (bBox): its
    // size or colour, such as "bw" (25 pixels) or "plainText" (black).
    void setCaptionClass(const QString &styleClass);
    double a() const { return m_a; }
    void setA(double alpha);
    bool e() const { return m_e; }
    void setE(bool enabled);
    // A filter for the label (a graphics effect; the button takes ownership).
    void setF(QGraphicsEffect *effect);
    int cr() const { return m_cr; }
    void setCr(int value) { m_cr = value; }

    // Creation complete: default minimum width by height, normal skin. Runs once,
    // at the first showing, or when called.
    void init();
    void bMouseOver();
    void bMouseOut();

    // The image of the skin shown last, the skin itself, and what the button is made of.
    const AssetImage *img() const { return m_img; }
    QWidget *bgBox() const { return m_bgBox; }
    Scale9Skin *skin() const;
    QLabel *lbl() const { return m_lbl; }
    QWidget *focusRing() const { return m_focusRing; }
    double opacity() const;

    struct SkinRow { int height; const AssetImage *normal; const AssetImage *over; int bottom; int minWidth; };
    // The skin family of a height; any height without its own row takes the generic pair.
    static SkinRow skinFor(int height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    // A button given a focus policy (a question's answers) shows the keyboard's focus as a ring
    // inside its edge, and Return, Enter and Space press it.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showSkin(bool over);
    void applyEnabled();
    void fitCaption();
    void placeCaption();

    // The caption keeps this much from each side when the button is as narrow as it may be, and
    // a caption wider than the least width gets this much on each side.
    static constexpr int kCaptionMargin = 2;
    static constexpr int kCaptionPadding = 8;

    QString m_text;
    int m_mw = 80;
    int m_h = 32;
    double m_a = 0.3;
    bool m_e = true;
    int m_cr = 0;
    QColor m_frameColour;
    QColor m_fillColour;
    bool m_initialised = false;
    const AssetImage *m_img = nullptr;
    QWidget *m_bgBox;
    QLabel *m_lbl;
    QWidget *m_focusRing;
    QGraphicsOpacityEffect *m_opacity;
};
