#pragma once

#include <QLabel>

// A picture loaded by address (a configured logo, a picture under the resource folder). The
// address is read relative to the program's location; only http and https addresses and the
// program's own files are fetched, web pictures through the shared WebPictureLoader and its
// cache. The picture is decoded with a size limit and shown scaled to
// the label, or at its own size when `fill` is off. A failed load shows nothing.
class RemoteImage : public QLabel
{
    Q_OBJECT
public:
    explicit RemoteImage(QWidget *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &address);
    void setFill(bool fill) { m_fill = fill; }
    bool hasPicture() const { return !m_picture.isNull(); }

Q_SIGNALS:
    void loaded();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPicture(const QImage &picture);
    void refresh();

    QString m_source;
    QImage m_picture;
    bool m_fill = false;
};
