#pragma once

#include "skins/SkinWidget.h"

class PartSkin;

// A part of a skinned component (a slider's track, highlight or thumb): a button drawn by the
// part skin its "skinClass" style names. Its state follows the pointer and its enabled flag:
// "disabled", else "down" while pressed, "over" while the pointer is on it, "up" otherwise.
// Its layout constraints inside the owning skin are the number styles "left", "right", "top"
// and "bottom". It never takes the keyboard focus.
class SkinButton : public SkinWidget
{
    Q_OBJECT
public:
    explicit SkinButton(const QString &id, QWidget *parent = nullptr);

    template <typename Skin>
    Skin *createSkin()
    {
        auto *skin = new Skin;
        attachSkin(skin, QString::fromLatin1(Skin::kClassName));
        return skin;
    }
    PartSkin *skin() const { return m_skin; }

    QString currentState() const;
    bool isPressed() const { return m_pressed; }
    // A layout constraint (style "left", "right", "top", "bottom"); NaN when not set.
    double constraint(const char *name) const;
    // The part skin's size.
    QSize measuredSize() const;

    void styleChanged(const QString &name) override;

signals:
    void pressed(QMouseEvent *event);
    void moved(QMouseEvent *event);
    void released(QMouseEvent *event);
    void resized();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void attachSkin(PartSkin *skin, const QString &className);
    void refreshState();

    PartSkin *m_skin = nullptr;
    bool m_over = false;
    bool m_pressed = false;
};
