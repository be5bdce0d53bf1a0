/*
 * Draws one of up to three pictures in a widget of fixed size and passes clicks on unless greyed.
 * The setters and the pointer events change the state and ask for a repaint; shownImage picks the
 * picture from that state and paintEvent draws it. The pictures are plain pointers that are not
 * deleted here, so they must outlive the button.
 */
#include "view/whiteboard/UIWBImageButton.h"

#include "assets/AssetImage.h"
#include "assets/DisabledPicture.h"
#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "skins/AppStyleSheet.h"

#include <QPainter>

UIWBImageButton::UIWBImageButton(const AssetImage *image, const AssetImage *hover, const AssetImage *selected,
                                 QSize size, QWidget *parent)
    : QWidget(parent), m_image(image), m_hover(hover), m_selectedImage(selected),
      m_size(size.isEmpty() && image ? image->initialSize() : size)
{
    setCursor(Qt::PointingHandCursor);
    // A greyed button shows that it cannot be used: it takes no click.
    connect(ClickRule::on(this), &ClickRule::clicked, this, [this] {
        if (!m_greyed)
            emit clicked();
    });
    // The size is settled once, so a later setImage changes the picture but not the button's size.
    setFixedSize(m_size);
}

QSize UIWBImageButton::sizeHint() const
{
    return m_size;
}

void UIWBImageButton::setImage(const AssetImage *image)
{
    m_image = image;
    update();
}

void UIWBImageButton::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void UIWBImageButton::setGreyed(bool greyed)
{
    m_greyed = greyed;
    setCursor(greyed ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

const AssetImage *UIWBImageButton::shownImage() const
{
    // Selection wins over hover, and greying drops the hover picture but keeps the selected one.
    if (m_selected && m_selectedImage)
        return m_selectedImage;
    if (m_over && m_hover && !m_greyed)
        return m_hover;
    return m_image;
}

void UIWBImageButton::paintEvent(QPaintEvent *)
{
    // A greyed button looks as every disabled control does: its pictures in the disabled ink.
    const auto look = [this](const QImage &picture) {
        return m_greyed ? DisabledPicture::of(picture, AppStyleSheet::disabledInk()) : picture;
    };
    QPainter painter(this);
    if (m_selected && m_selectedImage)
        painter.drawImage(rect(), look(EmbedUtil::WB_SELECT.image()));
    const AssetImage *shown = shownImage();
    if (!shown)
        return;
    const QImage image = look(shown->image());
    // Smaller pictures keep their size and are centred: 20x16 in a 32x32 button lands at (6, 8).
    // Larger ones are squeezed to the button, each side on its own.
    const QSize natural = image.size().boundedTo(size());
    const QRect target(QPoint((width() - natural.width()) / 2, (height() - natural.height()) / 2), natural);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}

void UIWBImageButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_over = true;
    update();
}

void UIWBImageButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_over = false;
    update();
}
