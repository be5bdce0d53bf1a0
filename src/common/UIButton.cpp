#include "common/UIButton.h"

#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "common/RoundedFrame.h"
#include "common/Scale9Skin.h"
#include "skins/StyleClass.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include <functional>

namespace {

// The keyboard's mark on a button that has it: a ring inside its edge, in the frame's colour,
// over the skin and the caption, letting the pointer through.
class FocusRing : public QWidget
{
public:
    FocusRing(const QColor *colour, QWidget *button) : QWidget(button), m_colour(colour)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(*m_colour, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 2, 2);
    }

private:
    const QColor *m_colour;
};

// The caption tells its button when its size may have changed: a font from the style sheet
// arrives when the caption is polished, after the text was set.
class Caption : public QLabel
{
public:
    Caption(std::function<void()> sizeChanged, QWidget *parent) : QLabel(parent), m_sizeChanged(std::move(sizeChanged)) {}

protected:
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_sizeChanged();
    }

private:
    std::function<void()> m_sizeChanged;
};

} // namespace

UIButton::UIButton(QWidget *parent) : QWidget(parent)
{
    StyleClass::set(this, QStringLiteral("buttonFrame"));
    connect(ClickRule::on(this), &ClickRule::clicked, this, &UIButton::clicked);
    m_bgBox = new QWidget(this);
    m_bgBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lbl = new Caption(
        [this] {
            updateGeometry();
            placeCaption();
        },
        this);
    m_lbl->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_focusRing = new FocusRing(&m_frameColour, this);
    m_lbl->setTextFormat(Qt::PlainText);
    m_lbl->setAlignment(Qt::AlignCenter);
    StyleClass::set(m_lbl, QStringLiteral("bBox buttonCaption"));
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1);
    setGraphicsEffect(m_opacity);
    setFixedHeight(m_h);
    applyEnabled();
}

UIButton::SkinRow UIButton::skinFor(int height)
{
    static const SkinRow rows[] = {
        {35, &EmbedUtil::btn_35_default, &EmbedUtil::btn_35_hover, 30, 80},
        {65, &EmbedUtil::btn_65_default, &EmbedUtil::btn_65_hover, 60, 120},
        {62, &EmbedUtil::btn_62_default, &EmbedUtil::btn_62_hover, 57, 100},
        {26, &EmbedUtil::btn_26_default, &EmbedUtil::btn_26_hover, 21, 60},
        {25, &EmbedUtil::btn_25_default, &EmbedUtil::btn_25_hover, 20, 50},
        {24, &EmbedUtil::btn_24_default, &EmbedUtil::btn_24_hover, 19, 48},
        {20, &EmbedUtil::btn_20_default, &EmbedUtil::btn_20_hover, 15, 40},
    };
    for (const SkinRow &row : rows)
        if (row.height == height)
            return row;
    return {height, &EmbedUtil::btn_default, &EmbedUtil::btn_hover, 27, 80};
}

void UIButton::setText(const QString &text)
{
    m_text = text;
    m_lbl->setText(text);
    fitCaption();
}

void UIButton::setMw(int minWidth)
{
    m_mw = minWidth;
    updateGeometry();
    adjustSize();
}

void UIButton::setH(int height)
{
    m_h = height;
    setFixedHeight(height);
    updateGeometry();
}

void UIButton::setCaptionClass(const QString &styleClass)
{
    StyleClass::set(m_lbl, QStringLiteral("bBox buttonCaption ") + styleClass);
    fitCaption();
}

void UIButton::fitCaption()
{
    // The button widens to a caption that needs it at once, and the caption is placed at once:
    // a layout run later would leave a new, longer caption cut until then.
    updateGeometry();
    adjustSize();
    placeCaption();
}

void UIButton::placeCaption()
{
    const QRect inner = rect().adjusted(kCaptionMargin, 0, -kCaptionMargin, 0);
    const QSize size = m_lbl->sizeHint().boundedTo(inner.size());
    m_lbl->setGeometry(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, size, inner));
}

void UIButton::setA(double alpha)
{
    m_a = alpha;
    applyEnabled();
}

void UIButton::setE(bool enabled)
{
    m_e = enabled;
    applyEnabled();
}

void UIButton::setF(QGraphicsEffect *effect)
{
    m_lbl->setGraphicsEffect(effect);
}

void UIButton::applyEnabled()
{
    m_opacity->setOpacity(m_e ? 1.0 : m_a);
    // Only a faded button draws through the effect. Qt refreshes an effect when its own widget
    // moves, not when a parent does: an effect left on would keep drawing the button where it
    // was, so a button moved by its form (a row shown above it) vanished.
    m_opacity->setEnabled(!m_e);
    setCursor(m_e ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

double UIButton::opacity() const
{
    return m_opacity->opacity();
}

void UIButton::init()
{
    if (m_initialised)
        return;
    m_initialised = true;
    if (m_mw == 80)
        m_mw = skinFor(m_h).minWidth;
    updateGeometry();
    adjustSize();
    bMouseOut();
}

QSize UIButton::sizeHint() const
{
    const int content = m_lbl->sizeHint().width() + 2 * kCaptionPadding;
    return QSize(qMax(m_mw, content), m_h);
}

void UIButton::showSkin(bool over)
{
    const SkinRow row = skinFor(m_h);
    m_img = over ? row.over : row.normal;
    for (Scale9Skin *old : m_bgBox->findChildren<Scale9Skin *>(Qt::FindDirectChildrenOnly))
        delete old;
    auto *skin = new Scale9Skin(*m_img, width(), m_h, 5, 5, 35, row.bottom, m_bgBox);
    skin->show();
}

Scale9Skin *UIButton::skin() const
{
    return m_bgBox->findChild<Scale9Skin *>(QString(), Qt::FindDirectChildrenOnly);
}

void UIButton::bMouseOver()
{
    showSkin(true);
}

void UIButton::bMouseOut()
{
    showSkin(false);
}

void UIButton::paintEvent(QPaintEvent *)
{
    RoundedFrame::paint(this, m_frameColour, m_fillColour);
}

void UIButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    init();
}

void UIButton::enterEvent(QEnterEvent *)
{
    if (m_e)
        bMouseOver();
}

void UIButton::leaveEvent(QEvent *)
{
    if (m_e)
        bMouseOut();
}

void UIButton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_focusRing->setGeometry(rect());
    m_focusRing->show();
    m_focusRing->raise();
}

void UIButton::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_focusRing->hide();
}

void UIButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool press = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (press && !(event->modifiers() & ~Qt::KeypadModifier) && !event->isAutoRepeat()) {
        event->accept();
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void UIButton::resizeEvent(QResizeEvent *)
{
    m_bgBox->setGeometry(rect());
    m_focusRing->setGeometry(rect());
    // A button that a layout or a longer caption widened draws its skin at its new size.
    if (Scale9Skin *shown = skin())
        shown->resize(size());
    placeCaption();
}
