/*
 * Draws a check box in steps: the option's flags give a state name, the name selects one of eight
 * elements, and the element points to one of four pictures; the caption and the keyboard's ring
 * follow. The single instance keeps nothing about any one box, so everything that differs between
 * boxes arrives in the option and label. It stores pointers to the catalogue's pictures, which
 * therefore have to outlive it.
 */
#include "skins/QVCheckBoxSkin.h"

#include "assets/AssetCatalogue.h"

#include <QFontMetrics>
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QStyleOption>

#include <algorithm>

namespace {
// The accent of the frames (0x088CCD).
const QColor kFocusInk(0x08, 0x8C, 0xCD);

// The state each element is visible in, elements 1 to 8.
const char *const kElementStates[] = {"disabled", "down", "over", "disabledAndSelected", "downAndSelected",
                                      "overAndSelected", "upAndSelected", "up"};
} // namespace

// The pictures are listed in the order of kElementStates, and the two must change together. Over
// and down have no pictures of their own: they share the normal or the selected one.
QVCheckBoxSkin::QVCheckBoxSkin(const char *className, const AssetImage &normal, const AssetImage &normalDisabled,
                               const AssetImage &selected, const AssetImage &selectedDisabled)
    : m_className(className),
      m_elements{&normalDisabled, &normal, &normal, &selectedDisabled, &selected, &selected, &selected, &normal}
{
}

const QVCheckBoxSkin &QVCheckBoxSkin::instance()
{
    static const QVCheckBoxSkin skin(kClassName, AssetCatalogue::skins_big_cb_default,
                                     AssetCatalogue::skins_big_cb_default_disabled, AssetCatalogue::skins_big_cb_selected,
                                     AssetCatalogue::skins_big_cb_selected_disabled);
    return skin;
}

// This order is not that of the elements: "up" comes first here but is element 8.
const QStringList &QVCheckBoxSkin::states()
{
    static const QStringList names = {"up", "over", "down", "disabled", "upAndSelected", "overAndSelected",
                                      "downAndSelected", "disabledAndSelected"};
    return names;
}

QString QVCheckBoxSkin::stateOf(bool enabled, bool over, bool down, bool selected)
{
    // Disabled outranks down, and down outranks over: a disabled, pressed and selected box is
    // "disabledAndSelected".
    const QString base = !enabled ? QStringLiteral("disabled")
                         : down   ? QStringLiteral("down")
                         : over   ? QStringLiteral("over")
                                  : QStringLiteral("up");
    return selected ? base + QStringLiteral("AndSelected") : base;
}

QString QVCheckBoxSkin::stateOf(const QStyleOption &option)
{
    return stateOf(option.state & QStyle::State_Enabled, option.state & QStyle::State_MouseOver,
                   option.state & QStyle::State_Sunken, option.state & QStyle::State_On);
}

const AssetImage &QVCheckBoxSkin::elementPicture(int element) const
{
    // Elements count from 1, and a number out of range takes the nearest end: 0 gives element 1
    // and 9 gives element 8.
    return *m_elements.at(std::clamp(element, 1, 8) - 1);
}

QList<int> QVCheckBoxSkin::visibleElements(const QString &state) const
{
    QList<int> visible;
    for (int i = 0; i < 8; ++i)
        if (state == QLatin1String(kElementStates[i]))
            visible << i + 1;
    return visible;
}

const AssetImage &QVCheckBoxSkin::pictureFor(const QString &state) const
{
    const QList<int> visible = visibleElements(state);
    // A known state matches exactly one element; an unknown name matches none and falls back to
    // element 8, the "up" picture.
    return elementPicture(visible.isEmpty() ? 8 : visible.first());
}

void QVCheckBoxSkin::paint(QPainter &painter, const QStyleOption &option, const QString &label) const
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(option.rect.topLeft(), pictureFor(stateOf(option)).image());
    const QPoint at = option.rect.topLeft() + labelPosition();
    painter.setPen(option.palette.color(option.state & QStyle::State_Enabled ? QPalette::Active : QPalette::Disabled,
                                        QPalette::WindowText));
    // QRect::right() is the last pixel inside, hence the 1 added: in a rectangle from 0 to 99, a
    // caption at x 30 gets 70 pixels. A rectangle too narrow for the caption gives width 0, not a
    // negative one.
    const QRect textBox(at, QSize(std::max(0, option.rect.right() - at.x() + 1), option.fontMetrics.height()));
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, label);
    // The keyboard's mark, while the keyboard is on the box and came there by the keyboard (a
    // click on a box is no reason to mark it): a ring round the caption, or round the picture
    // of a box without one, in the frames' accent.
    if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange)) {
        const QRect marked = label.isEmpty()
                                 ? QRect(option.rect.topLeft(), pictureFor(stateOf(option)).image().size())
                                 : QRect(at, QSize(option.fontMetrics.horizontalAdvance(label), option.fontMetrics.height()));
        painter.setPen(QPen(kFocusInk, 1));
        painter.setBrush(Qt::NoBrush);
        // A caption of 40 by 12 at (30, 5) gets a ring rectangle of 43 by 14 at (28, 3). The
        // outline covers one pixel more to the right and below, so the limit is the option's
        // rectangle less one pixel there, which keeps the ring inside the box.
        painter.drawRect(marked.adjusted(-2, -2, 1, 0) & option.rect.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

QSize QVCheckBoxSkin::measure(const QFontMetrics &metrics, const QString &label) const
{
    // Takes the largest of all the pictures, not the current one, so the size doesn't change with
    // the state. A picture that is still null counts with its initial size.
    QSize pictures(0, 0);
    for (const AssetImage *image : m_elements) {
        const QImage picture = image->image();
        pictures = pictures.expandedTo(picture.isNull() ? image->initialSize() : picture.size());
    }
    QRect box(QPoint(0, 0), pictures);
    // The union covers picture and caption: a 40 by 40 picture with a 60 by 16 caption at (50, 10)
    // measures 110 by 40. Without a caption the label's offset adds nothing.
    if (!label.isEmpty())
        box |= QRect(labelPosition(), QSize(metrics.horizontalAdvance(label), metrics.height()));
    return box.size();
}
