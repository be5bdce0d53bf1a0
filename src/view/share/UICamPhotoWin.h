#pragma once

#include "common/SingleWindow.h"
#include "model/PictureUpload.h"
#include "viewkit/ToolWindow.h"

#include <QImage>

#include <memory>

class CameraChoice;
class QLabel;
class QLineEdit;
class UIButton;

namespace platform::media {
class Camera;
class CameraStill;
class VideoSurface;
}

// Takes a photo with the device camera and shares it with the room: a live preview, the choice
// of the front or back camera, a name for the photo and the photograph button. A photo is the
// camera's latest picture (captured at the room's photo size), uploaded and registered as a public
// shared file of the user and announced to the room; on success the window hides. While it is
// open the camera captures at the photo size; hiding it gives the camera its publishing settings
// back. One window for the client, hidden and shown again; it shrinks to a bar and back.
class UICamPhotoWin : public ToolWindow, public SingleWindow<UICamPhotoWin>
{
    Q_OBJECT
public:
    static UICamPhotoWin *show(QWidget *parent = nullptr);
    // Stops the preview and hides the window.
    static void close();
    using SingleWindow<UICamPhotoWin>::win;
    using SingleWindow<UICamPhotoWin>::isShown;

    // The preview of the room model's chosen camera (nothing without a usable one).
    static void showCP();
    // Stops the preview and gives the camera the publishing capture settings again.
    static void closeCP();

    // Takes a photo under the typed name, unless one is under way, there is no camera, the
    // camera is the screen-capture one or no name was typed.
    void photograph();
    // A radio button chose the camera at `index`.
    void chooseCamera(int index);

    std::shared_ptr<platform::media::Camera> camCP() const { return m_camCP; }
    QWidget *camPhotoUI() const { return m_camPhotoUI; }
    platform::media::VideoSurface *videoCP() const { return m_videoCP; }
    QLineEdit *tiName() const { return m_tiName; }
    UIButton *btnDefault() const { return m_btnDefault; }
    QWidget *photographTip() const { return m_photographTip; }
    QLabel *caption() const { return m_caption; }
    CameraChoice *cameraChoice() const { return m_cameras; }
    QWidget *loading() const { return m_loading; }
    PictureUpload *upload() const { return m_upload; }

    static constexpr int kDrawDelayMs = 500;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class SingleWindow<UICamPhotoWin>;
    explicit UICamPhotoWin(QWidget *parent);
    void closeBoxClicked() override { close(); }
    QSize normalSize() const;
    void bindModel();
    void showCameraChoice();
    void placeLoading();
    // The steps of a photo after the checks: the picture, its answer, the registration.
    void draw(const PictureUpload::Order &order);
    void pictureAnswered(const PictureUpload::Outcome &outcome);
    void registered(const PictureUpload::Outcome &outcome);

    std::shared_ptr<platform::media::Camera> m_camCP;
    int m_cameraCount = 0;
    QLabel *m_caption;
    CameraChoice *m_cameras;
    QLineEdit *m_tiName;
    UIButton *m_btnDefault;
    QWidget *m_photographTip;
    QLabel *m_tipLabel;
    QWidget *m_camPhotoUI;
    platform::media::VideoSurface *m_videoCP = nullptr;
    QWidget *m_loading;
    PictureUpload *m_upload;
    platform::media::CameraStill *m_still;      // the camera's picture a photo takes
    QImage m_lastPicture;       // the stopped preview's last picture, for the photo on its way
};
