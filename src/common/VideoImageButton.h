#pragma once

#include <QLabel>

class AssetImage;
struct OnOffPictures;

// A picture that acts as a button on the video views: hand cursor, a click signal, and a pair
// of registry pictures, the first shown normally and the second while the pointer is over it.
// Views swap the pair when the state the button shows changes; a switch shows one of its two
// pairs with showSwitch. A new pair shows its plain picture, also under the pointer (a click
// that changes the state shows the new state at rest); the pointer's next entry lights it.
// Disabled, it shows its picture in the disabled grey and takes no click.
class VideoImageButton : public QLabel
{
    Q_OBJECT
public:
    explicit VideoImageButton(QWidget *parent = nullptr);

    void setPictures(const AssetImage &normal, const AssetImage &over);
    void showSwitch(const OnOffPictures &pictures, bool on);
    const AssetImage *picture() const { return m_lit ? m_overPicture : m_normalPicture; }
    bool isPointerOver() const { return m_over; }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showPicture();

    const AssetImage *m_normalPicture = nullptr;
    const AssetImage *m_overPicture = nullptr;
    const AssetImage *m_shown = nullptr;
    bool m_over = false;
    bool m_lit = false;     // the pointer-over picture is shown
};
