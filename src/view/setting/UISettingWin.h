#pragma once

#include "common/SingleWindow.h"
#include "viewkit/CameraChoice.h"
#include "viewkit/ToolWindow.h"

#include <QList>
#include <QString>

class PublishEcho;
class QCheckBox;
class QLabel;
class QRadioButton;
class QVHSlider;
class UIButton;

// The media settings window: the participant's camera (front or back), its capture size (from
// the resolution menu under the size box), its picture quality, and whether the own video and
// audio go out. Each choice acts at once on the camera, the local publisher and the user's
// flags (the publishing boxes are locked while a room-wide ban of their device covers the user);
// the confirm button keeps the settings in the media settings record and hides the window. One
// instance, made by the first opening and afterwards only shown and hidden; the
// room model keeps it as `uiSettingWin` for the remote settings.
class UISettingWin : public ToolWindow, public SingleWindow<UISettingWin>
{
    Q_OBJECT
public:
    // `kind` is accepted and not used. The window over `parent` (the application when null).
    static UISettingWin *show(int kind = 0, QWidget *parent = nullptr);
    using SingleWindow<UISettingWin>::close;
    using SingleWindow<UISettingWin>::win;
    using SingleWindow<UISettingWin>::isShown;

    // The keys the confirm button writes, in their order.
    static const QList<QString> &storedKeys();

    // Reads nothing: the controls follow the model by their bindings.
    void initValue() {}
    // Writes the stored keys into the media settings record; hides the window when asked.
    void setting(bool closeAfter);
    // The configuration's quality, audio rate and speech quality, stored. The publishing boxes
    // keep following the user's flags, which this does not change.
    void setDefault();
    // Applies the resolution menu's row `index` (an unknown row: 320 x 240).
    void whChange(int index);
    // The camera button with `value` chosen (1 front, 0 back).
    void cameraChosen(int value);
    void qHSliderRelease(int value);
    void pVideoChange();
    void pAudioChange();
    // Publishes again when `publish` is not 0 and the user is to publish; replays the own video.
    void Mic_init(int publish);
    void showResolutionMenu(QWidget *box);
    static QString setHSliderFormatFunction(double value);
    // Mutes the microphone, or gives it the default gain back.
    void setGainMute();

    QRadioButton *frontCamera() const { return m_cameras->front(); }
    QRadioButton *backCamera() const { return m_cameras->back(); }
    QWidget *wbBox() const { return m_wbBox; }
    QLabel *resolutionLabel() const { return m_resolution; }
    QVHSlider *qHSlider() const { return m_qHSlider; }
    QCheckBox *pVideo() const { return m_pVideo; }
    QCheckBox *pAudio() const { return m_pAudio; }
    UIButton *confirmButton() const { return m_confirm; }
    PublishEcho *videoEcho() const { return m_videoEcho; }
    PublishEcho *audioEcho() const { return m_audioEcho; }

private:
    friend class SingleWindow<UISettingWin>;
    explicit UISettingWin(QWidget *parent);
    void closeBoxClicked() override { close(); }
    QWidget *settingRow(const QString &labelKey, QWidget *control);
    void bind();
    void showPublishing();
    // The user's flag for video (or audio) set to `flag`, the publisher told, the room told.
    void switchPublishing(bool video, double flag);
    // Follows the own video (or audio) flag as it is now and tells the room (the room model does both).
    void announcePublishing(bool video);

    CameraChoice *m_cameras = nullptr;
    QWidget *m_wbBox = nullptr;
    QLabel *m_resolution = nullptr;
    QVHSlider *m_qHSlider = nullptr;
    QCheckBox *m_pVideo = nullptr;
    QCheckBox *m_pAudio = nullptr;
    UIButton *m_confirm = nullptr;
    PublishEcho *m_videoEcho = nullptr;
    PublishEcho *m_audioEcho = nullptr;
};
