#include "common/UIButton.h"

#include "assets/EmbedUtil.h"
#include "common/RoundedFrame.h"
#include "common/Scale9Skin.h"
#include "skins/StyleClass.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

UIButton::UIButton(QWidget *parent) : QWidget(parent)
{
    StyleClass::set(this, QStringLiteral("buttonFrame"));
    m_bgBox = new QWidget(this);
    m_bgBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *labelBox = new QWidget(this);
    labelBox->setObjectName(QStringLiteral("labelBox"));
    labelBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(labelBox);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(0);
    m_lbl = new QLabel(labelBox);
    m_lbl->setTextFormat(Qt::PlainText);
    StyleClass::set(m_lbl, QStringLiteral("bBox buttonCaption"));
    row->addWidget(m_lbl, 0, Qt::AlignCenter);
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
    updateGeometry();
    adjustSize();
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
    updateGeometry();
    adjustSize();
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
    const int content = m_lbl->sizeHint().width() + 4;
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

void UIButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void UIButton::resizeEvent(QResizeEvent *)
{
    m_bgBox->setGeometry(rect());
    if (QWidget *labelBox = findChild<QWidget *>(QStringLiteral("labelBox")))
        labelBox->setGeometry(rect());
}
