/*
 * Builds the media settings window and carries its changes to the model, the camera and the own
 * user record. Most handlers write to the model, and the bindings made in bind() bring the values
 * back to the controls. Changes are applied as they are made; the confirm button stores the values
 * named by storedKeys() and closes the window. Publishing takes a longer path: switchPublishing()
 * sets the user's flag, announces it and lets a PublishEcho wait for the room's answer, which may
 * end in an undo.
 */
#include "view/setting/UISettingWin.h"

#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "common/UIButton.h"
#include "event/PublishEvent.h"
#include "event/PublishHandlerEvent.h"
#include "framework/LocalVideoPublisher.h"
#include "model/ModelNeighbours.h"
#include "platform/media/Camera.h"
#include "platform/media/Microphone.h"
#include "skins/QVHSlider.h"
#include "skins/StyleClass.h"
#include "viewkit/OwnSwitchLock.h"
#include "viewkit/SkinnedCheckBox.h"
#include "viewkit/ToolTipHost.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/setting/PublishEcho.h"
#include "view/setting/ResolutionLadder.h"
#include "view/setting/UIResolutionMenu.h"
#include "vo/User.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kSettingsWidth = 400;
constexpr int kSettingsLabelWidth = 150;
constexpr int kSettingsRowHeight = 40;

// The slider rises above and reaches beyond its 200 x 15 track: it sits in a holder with room
// for the thumb on every side.
constexpr int kQualityThumbRoom = 8;

QvliveModelLocator *settingsModel()
{
    return ViewSupport::model();
}

// A configuration value as a whole number; an absent key gives 0.
int settingsConfigInt(const QString &key)
{
    return platform::Value(platform::Value(ModelNeighbours::config(key)).toNumber()).toInt();
}

} // namespace

// Each name is used twice by setting(): to read the model's property and as the key it is written
// under. The spelling therefore has to match the model's, "videoModeWitdh" and "videoModeHeigth"
// included.
const QList<QString> &UISettingWin::storedKeys()
{
    static const QList<QString> keys{
        QStringLiteral("camIndex"),     QStringLiteral("micIndex"),     QStringLiteral("videoModeWitdh"),
        QStringLiteral("videoModeHeigth"), QStringLiteral("videoModeFPS"), QStringLiteral("videoQuality"),
        QStringLiteral("videoKeyFrame"), QStringLiteral("audioRate"),   QStringLiteral("encodeQuality"),
        QStringLiteral("silenceLevel"), QStringLiteral("ssQuality"),
    };
    return keys;
}

UISettingWin::UISettingWin(QWidget *parent)
    : ToolWindow(QStringLiteral("UIRoom_SetPanel"), kSettingsWidth, parent, Top::Centred, Fill::Pale)
{
    setObjectName(QStringLiteral("UISettingWin"));
    body()->setContentsMargins(0, 5, 0, 0);
    body()->setSpacing(2);

    // Camera: front (1) or back (0).
    m_cameras = new CameraChoice(5, this);
    connect(m_cameras, &CameraChoice::chosen, this, &UISettingWin::cameraChosen);

    // Resolution: the current size and the arrow; a click opens the menu under the box.
    m_wbBox = new QFrame(this);
    m_wbBox->setObjectName(QStringLiteral("wbBox"));
    StyleClass::set(m_wbBox, QStringLiteral("whiteBorderBox"));
    m_wbBox->setAttribute(Qt::WA_StyledBackground);
    m_wbBox->setFixedSize(200, 30);
    m_wbBox->setCursor(Qt::PointingHandCursor);
    auto *boxRow = new QHBoxLayout(m_wbBox);
    boxRow->setContentsMargins(2, 0, 5, 0);
    m_resolution = new QLabel(m_wbBox);
    m_resolution->setObjectName(QStringLiteral("resolutionLabel"));
    StyleClass::set(m_resolution, QStringLiteral("lw"));
    auto *arrow = new QLabel(m_wbBox);
    arrow->setPixmap(EmbedUtil::ICO_DOWN_ARROW.pixmap());
    boxRow->addWidget(m_resolution);
    boxRow->addStretch(1);
    boxRow->addWidget(arrow);
    connect(ClickRule::on(m_wbBox), &ClickRule::clicked, this, [this] { showResolutionMenu(m_wbBox); });

    // Quality: 0 to 100 in tens; the value is kept when the thumb is let go.
    auto *sliderHolder = new QWidget(this);
    // With 8 pixels of room on each side the holder is 216 x 31, and the track sits at 8, 8 inside
    // it. The thumb's top of -8 uses up exactly the room above the track.
    sliderHolder->setFixedSize(200 + 2 * kQualityThumbRoom, 15 + 2 * kQualityThumbRoom);
    m_qHSlider = new QVHSlider(sliderHolder);
    m_qHSlider->setObjectName(QStringLiteral("qHSlider"));
    m_qHSlider->setMinimum(0);
    m_qHSlider->setMaximum(100);
    m_qHSlider->setSnapInterval(10);
    m_qHSlider->setGeometry(kQualityThumbRoom, kQualityThumbRoom, 200, 15);
    m_qHSlider->setStyle(QStringLiteral("liveDragging"), true);
    m_qHSlider->setThumbTop(-8);
    m_qHSlider->setCornerRadius(6);
    m_qHSlider->setTrackColor(0x666666);
    m_qHSlider->setTrackHighLightColor(0x6AC3ED);
    m_qHSlider->setCursor(Qt::PointingHandCursor);
    m_qHSlider->setShowDataTip(true);
    m_qHSlider->setDataTipFormatFunction(&UISettingWin::setHSliderFormatFunction);
    ToolTipHost::install(m_qHSlider, ToolTipHost::textTip(225));
    // Live dragging changes the value all along the way, but only the release calls the handler,
    // so one drag causes one write to the settings and one change at the camera.
    connect(m_qHSlider, &QVHSlider::thumbRelease, this, [this] { qHSliderRelease(int(m_qHSlider->value())); });

    // Publishing: own video and own audio.
    auto *boxes = new QWidget(this);
    auto *boxesRow = new QHBoxLayout(boxes);
    boxesRow->setContentsMargins(0, 0, 0, 0);
    boxesRow->setSpacing(5);
    m_pVideo = new SkinnedCheckBox(boxes);
    m_pVideo->setObjectName(QStringLiteral("pVideo"));
    m_pAudio = new SkinnedCheckBox(boxes);
    m_pAudio->setObjectName(QStringLiteral("pAudio"));
    for (QCheckBox *box : {m_pVideo, m_pAudio}) {
        StyleClass::set(box, QStringLiteral("lw"));
        box->setCursor(Qt::PointingHandCursor);
        // A box locked by a room-wide ban says why in its tip.
        ToolTipHost::install(box, ToolTipHost::textTip(0));
        boxesRow->addWidget(box);
    }
    boxesRow->addStretch(1);
    // The clicked signal reports the user's own clicks and not calls of setChecked(). With toggled
    // instead, showPublishing() refreshing a box would count as a new switch and be announced.
    connect(m_pVideo, &QCheckBox::clicked, this, &UISettingWin::pVideoChange);
    connect(m_pAudio, &QCheckBox::clicked, this, &UISettingWin::pAudioChange);

    auto *rows = new QWidget(this);
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(settingRow(QStringLiteral("UISettingWin_Camera"), m_cameras));
    column->addWidget(settingRow(QStringLiteral("UISettingWin_Resolution"), m_wbBox));
    column->addWidget(settingRow(QStringLiteral("UISettingWin_VideoQuality"), sliderHolder));
    column->addWidget(settingRow(QStringLiteral("UISettingWin_Publish"), boxes));
    body()->addWidget(rows);

    auto *buttonRow = new QWidget(this);
    buttonRow->setFixedHeight(50);
    auto *buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(5, 0, 5, 0);
    buttons->setSpacing(5);
    m_confirm = new UIButton(buttonRow);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    buttons->addStretch(1);
    body()->addWidget(buttonRow);
    connect(m_confirm, &UIButton::clicked, this, [this] { setting(true); });

    // A switch the room does not confirm is put back as it was, and the user is told; the
    // others, who may have heard the switch, hear the undo too.
    const auto undo = [this](bool video, bool announced) {
        const auto self = settingsModel()->currentUser();
        if (!self)
            return;
        // Flips the flag as it stands: 0, meaning published, becomes 1, and any other value
        // becomes 0. The boxes are not touched here, as the binding on the user's flags redraws
        // them.
        const double back = (video ? self->publishVideoFlag() : self->publishAudioFlag()) == 0 ? 1 : 0;
        if (video)
            self->setPublishVideoFlag(back);
        else
            self->setPublishAudioFlag(back);
        // After an unanswered wait the undo is announced like a switch, but without another
        // await(), so an undo whose echo is lost does not lead to a further undo. If the first
        // announcement could not go out, there is nothing to take back from the others.
        if (announced)
            announcePublishing(video);
        else
            settingsModel()->followOwnDeviceSwitch();
        settingsModel()->setSystemItemRenderer(ViewSupport::text(QStringLiteral("UISettingWin_PublishUndone")));
    };
    // Video and audio each have their own wait, so an answer about one does not end the wait for
    // the other.
    m_videoEcho = new PublishEcho(PublishHandlerEvent::PUBLISH_VIDEO_HANDLEREVENT,
                                  [undo](bool announced) { undo(true, announced); }, this);
    m_audioEcho = new PublishEcho(PublishHandlerEvent::PUBLISH_AUDIO_HANDLEREVENT,
                                  [undo](bool announced) { undo(false, announced); }, this);

    // The bindings' callbacks use the controls, so this follows their creation.
    bind();
    // UIResolutionMenu::setV() finds the window through this entry; without it a chosen size would
    // not be applied.
    settingsModel()->setUiSettingWin(this);
}

// Puts a caption in front of a control. The layout moves the control into the new row, whatever
// parent it was made with, and left alignment keeps it from being stretched. The language key also
// serves as the label's object name.
QWidget *UISettingWin::settingRow(const QString &labelKey, QWidget *control)
{
    auto *row = new QWidget(this);
    row->setFixedHeight(kSettingsRowHeight);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto *label = new QLabel(row);
    label->setObjectName(labelKey);
    StyleClass::set(label, QStringLiteral("lw"));
    label->setFixedWidth(kSettingsLabelWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(label);
    layout->addWidget(control, 1, Qt::AlignLeft | Qt::AlignVCenter);
    ViewBinding::onLang(label, [label, labelKey] { label->setText(ViewSupport::text(labelKey)); });
    return row;
}

void UISettingWin::bind()
{
    ViewBinding::onLang(this, [this] {
        m_pVideo->setText(ViewSupport::text(QStringLiteral("Public_Video")));
        m_pAudio->setText(ViewSupport::text(QStringLiteral("Public_Audio")));
        m_confirm->setText(ViewSupport::text(QStringLiteral("Public_Confirm")));
        m_qHSlider->setToolTip(ViewSupport::text(QStringLiteral("UISettingWin_VideoQualityTip")));
    });
    ViewBinding::onModel(this, {QStringLiteral("videoModeWitdh"), QStringLiteral("videoModeHeigth")}, [this] {
        m_resolution->setText(ResolutionLadder::text(settingsModel()->videoModeWitdh(), settingsModel()->videoModeHeigth()));
    });
    ViewBinding::onModel(this, {QStringLiteral("videoQuality")}, [this] { m_qHSlider->setValue(settingsModel()->videoQuality()); });
    // What the boxes show depends on the two flags, on the user's ban fields and on the room's ban
    // fields. All of them lead to showPublishing(), which redraws both boxes whichever field
    // changed.
    ViewBinding::onUser(this,
                        QStringList{QStringLiteral("publishVideoFlag"), QStringLiteral("publishAudioFlag")}
                            + DeviceBanLock::userFields(),
                        [this] { showPublishing(); });
    ViewBinding::onRoom(this,
                        {DeviceBanLock::roomField(DeviceBanLock::Device::Camera),
                         DeviceBanLock::roomField(DeviceBanLock::Device::Microphone)},
                        [this] { showPublishing(); });
    // The tip of a locked box is translated text, so a new language has to rebuild it as well.
    ViewBinding::onLang(this, [this] { showPublishing(); });
}

void UISettingWin::showPublishing()
{
    // A box is locked while a room-wide ban of its device covers the user; it has no tip else.
    OwnSwitchLock::show(m_pVideo, DeviceBanLock::Device::Camera, QString());
    OwnSwitchLock::show(m_pAudio, DeviceBanLock::Device::Microphone, QString());
    // The locks above are refreshed even without a user; the ticks need a user's flags and stay as
    // they are without one.
    const auto self = settingsModel()->currentUser();
    if (!self)
        return;
    // The flags count the other way round from the ticks: 0 means published and ticks the box, 1
    // clears it.
    m_pVideo->setChecked(self->publishVideoFlag() == 0);
    m_pAudio->setChecked(self->publishAudioFlag() == 0);
}

UISettingWin *UISettingWin::show(int, QWidget *parent)
{
    UISettingWin *window = open(parent);
    window->bringToFront();
    window->initValue();
    // The 0 makes Mic_init() skip its publishing step, so opening the window replays the own video
    // but publishes nothing.
    window->Mic_init(0);
    return window;
}

// Collects the current value of every stored key as a whole number and writes them in one call.
// The confirm button passes true to close the window afterwards; setDefault() passes false and
// leaves it open.
void UISettingWin::setting(bool closeAfter)
{
    QList<std::pair<QString, platform::Value>> values;
    for (const QString &key : storedKeys())
        values.append({key, settingsModel()->propertyValue(key).toInt()});
    settingsModel()->writeMediaSettings(values);
    if (closeAfter)
        close();
}

// Takes only the video quality, audio rate and encode quality from the configuration. The closing
// call then stores all eleven keys, the other eight with the values the model holds at that
// moment.
void UISettingWin::setDefault()
{
    settingsModel()->setVideoQuality(settingsConfigInt(QStringLiteral("defaultQuality")));
    settingsModel()->setAudioRate(settingsConfigInt(QStringLiteral("defaultAudioRate")));
    settingsModel()->setEncodeQuality(settingsConfigInt(QStringLiteral("defaultEncodeQuality")));
    setting(false);
}

// The index is a row of ResolutionLadder: 4 gives 640 x 480, and one outside the list, such as -1,
// gives 320 x 240. The size box is not written here, since its label follows the model through
// bind().
void UISettingWin::whChange(int index)
{
    const QSize size = ResolutionLadder::at(index);
    settingsModel()->applyCaptureSize(size.width(), size.height());
}

void UISettingWin::cameraChosen(int value)
{
    settingsModel()->setCamIndex(value);
    // The index is read back from the model instead of using the argument, because the setter may
    // have corrected it.
    settingsModel()->getCamera(settingsModel()->camIndex());
    // The buttons show the camera chosen, also when the choice was corrected or unchanged.
    m_cameras->showCamIndex();
    // Any value but 0 lets Mic_init() publish, so an own stream that needs publishing is published
    // after the camera was chosen.
    if (settingsModel()->checkNeedPublishMySelf())
        Mic_init(-1);
}

void UISettingWin::qHSliderRelease(int value)
{
    settingsModel()->setVideoQuality(value);
    // Stores this one key at once, without waiting for the confirm button. The value is read back
    // from the model, so the settings and the camera get the same number. With no camera open it
    // is still stored.
    settingsModel()->writeMediaSettings({{QStringLiteral("videoQuality"), settingsModel()->videoQuality()}});
    if (const auto camera = settingsModel()->currentCam())
        camera->setQuality(settingsModel()->videoBandwidth(), settingsModel()->videoQuality());
}

void UISettingWin::pVideoChange()
{
    // Qt has already toggled the box when the click arrives, so isChecked() is the new state: a
    // box just ticked gives 0, a cleared one 1.
    switchPublishing(true, m_pVideo->isChecked() ? 0 : 1);
}

void UISettingWin::pAudioChange()
{
    switchPublishing(false, m_pAudio->isChecked() ? 0 : 1);
}

void UISettingWin::switchPublishing(bool video, double flag)
{
    const auto self = settingsModel()->currentUser();
    if (!self) {
        showPublishing();
        return;
    }
    // The flag has to be set before the announcement, which is given only the kind of event and no
    // value. The wait comes last, since await() may undo at once: with no chat connection, a flag
    // just changed from 0 to 1 is back at 0 when this method returns.
    if (video)
        self->setPublishVideoFlag(flag);
    else
        self->setPublishAudioFlag(flag);
    // Only the switched medium changes: a running stream goes on, and the own views follow the flag.
    announcePublishing(video);
    (video ? m_videoEcho : m_audioEcho)->await();
}

void UISettingWin::announcePublishing(bool video)
{
    // Shared by a switch and by the undo of an unanswered one, so both go out as the same kind of
    // event.
    settingsModel()->announcePublishing(video ? PublishEvent::PUBLISH_VIDEO_EVENT : PublishEvent::PUBLISH_AUDIO_EVENT);
}

void UISettingWin::Mic_init(int publish)
{
    // Publishing takes three things: a non-zero argument, a model that says the own stream needs
    // it, and a current publisher. If one is missing the step is skipped, and the own video is
    // replayed below all the same, provided there is a user.
    if (publish != 0 && settingsModel()->checkNeedPublishMySelf())
        if (LocalVideoPublisher *publisher = LocalVideoPublisher::current())
            publisher->publishStream();
    if (const auto self = settingsModel()->currentUser())
        settingsModel()->rePlayVideo(self->id());
}

void UISettingWin::showResolutionMenu(QWidget *box)
{
    UIResolutionMenu::showUnder(box, this);
}

QString UISettingWin::setHSliderFormatFunction(double value)
{
    // Cuts the fraction off without rounding, so 49.9 is shown as 49. Infinity and NaN, which have
    // no whole part to show, give 0.
    return std::isfinite(value) ? QString::number(std::trunc(value), 'f', 0) : QStringLiteral("0");
}

void UISettingWin::setGainMute()
{
    // Works as a toggle: any gain other than 0 becomes 0, and 0 becomes the default gain. The
    // level before muting is not remembered. The model is changed even without an open microphone.
    settingsModel()->setAudioGain(settingsModel()->audioGain() != 0 ? 0 : QvliveModelLocator::DEFAULT_AUDIO_GAIN());
    if (const auto mic = settingsModel()->currentMic())
        mic->setGain(settingsModel()->audioGain());
}
