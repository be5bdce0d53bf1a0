#pragma once

#include "skins/SkinWidget.h"

class QLabel;

// The value tip of the horizontal slider: a light-blue box with corners of radius 4 and the
// value text in black 12-pixel type, 5 pixels inside the box. The slider makes one for each
// press of its thumb, hands it the value's text as `data` and places it above the thumb: its
// built-in position across the track is y -34 from the slider skin's top edge.
class QVHSliderSkinInnerClass0 : public SkinWidget
{
    Q_OBJECT
public:
    explicit QVHSliderSkinInnerClass0(QWidget *parent = nullptr);

    QString data() const { return m_data; }
    void setData(const QString &data);
    QWidget *outerDocument() const { return m_outerDocument; }
    void setOuterDocument(QWidget *skin);
    QLabel *labelDisplay() const { return m_labelDisplay; }

    // The coordinate across the track (x for a vertical slider, y for a horizontal one) at which
    // the tip sits, in the slider skin's coordinates.
    QPoint builtInPosition() const { return m_position; }

    QSize sizeHint() const override;

signals:
    void dataChange();

protected:
    QVHSliderSkinInnerClass0(QPoint position, QWidget *parent);
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPoint m_position;
    QString m_data;
    QWidget *m_outerDocument = nullptr;
    QLabel *m_labelDisplay;
};
