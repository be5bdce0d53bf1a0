#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

class AssetImage;
class QFontMetrics;
class QPainter;
class QStyleOption;

// The look of the application's check boxes: one picture of the box per state, at the control's
// top-left corner at its natural size, and the label text from x 35, y 3. Eight picture elements
// over four pictures, one visible per state: pointer over and pressed look like the resting
// state; only enabled or not and selected or not change the picture.
class QVCheckBoxSkin
{
public:
    static constexpr const char *kClassName = "QVCheckBoxSkin";
    static const QVCheckBoxSkin &instance();

    // The eight states, in the order of the skin's state list; "up" is the initial one.
    static const QStringList &states();
    // The state of a control: "up", "over", "down" or "disabled", with "AndSelected" when on.
    static QString stateOf(bool enabled, bool over, bool down, bool selected);
    static QString stateOf(const QStyleOption &option);
    static QPoint labelPosition() { return QPoint(35, 3); }

    QString className() const { return QString::fromLatin1(m_className); }
    // Elements 1 to 8 in paint order: the picture each shows.
    const AssetImage &elementPicture(int element) const;
    // The elements visible in `state`: exactly one for each of the eight states.
    QList<int> visibleElements(const QString &state) const;
    const AssetImage &pictureFor(const QString &state) const;

    void paint(QPainter &painter, const QStyleOption &option, const QString &label) const;
    // The union of the pictures' box at 0, 0 and the label's box at the label position.
    QSize measure(const QFontMetrics &metrics, const QString &label) const;

protected:
    // The four pictures: not selected, not selected disabled, selected, selected disabled.
    QVCheckBoxSkin(const char *className, const AssetImage &normal, const AssetImage &normalDisabled,
                   const AssetImage &selected, const AssetImage &selectedDisabled);

private:
    const char *m_className;
    QList<const AssetImage *> m_elements;     // elements 1..8
};
