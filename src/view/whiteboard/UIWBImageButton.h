#pragma once

#include <QPixmap>
#include <QWidget>

class AssetImage;

// An image button of the whiteboard workspace: a registry image that swaps to its hover image
// under the pointer, to its selected image (over the WB_SELECT highlight) while its tool is
// chosen, and in the disabled look of every control while greyed. A click while enabled reports
// `clicked`.
class UIWBImageButton : public QWidget
{
    Q_OBJECT
public:
    // `size` empty: the image's own size.
    UIWBImageButton(const AssetImage *image, const AssetImage *hover, const AssetImage *selected, QSize size,
                    QWidget *parent = nullptr);

    void setImage(const AssetImage *image);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // Disabled buttons are greyed and take no clicks.
    void setGreyed(bool greyed);
    bool isGreyed() const { return m_greyed; }
    const AssetImage *shownImage() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    QSize sizeHint() const override;

private:
    const AssetImage *m_image;
    const AssetImage *m_hover;
    const AssetImage *m_selectedImage;
    QSize m_size;
    bool m_selected = false;
    bool m_over = false;
    bool m_greyed = false;
};
