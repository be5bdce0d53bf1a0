#include "view/share/UICamPhotoWin.h"

#include "assets/EmbedUtil.h"
#include "common/UIAlert.h"
#include "common/ElidedLabel.h"
#include "common/UIButton.h"
#include "common/WindowTitleBar.h"
#include "model/RoomFrameView.h"
#include "model/ViewRoles.h"
#include "platform/device/Timer.h"
#include "platform/media/Camera.h"
#include "platform/media/CameraStill.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/VideoSurface.h"
#include "skins/StyleClass.h"
#include "viewkit/CameraChoice.h"
#include "viewkit/ToolTipHost.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "vo/User.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QVBoxLayout>

#include <cmath>

namespace {
using ViewSupport::model;
using ViewSupport::setShownInLayout;
using ViewSupport::text;

// A size from the model in whole pixels; what is no number counts as nothing.
int camPhotoPixels(double value)
{
    return std::isfinite(value) && value > 0 && value < 1e6 ? int(value) : 0;
}

QLabel *camPhotoLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    StyleClass::set(label, QStringLiteral("lw"));
    return label;
}

} // namespace

UICamPhotoWin::UICamPhotoWin(QWidget *parent)
    : ToolWindow(QStringLiteral("UICamPhotoWin_Title"), camPhotoPixels(model()->camPhotoWidth()), parent, Top::CentredNotAbove,
                 Fill::White),
      m_upload(new PictureUpload(this)),
      m_still(new platform::media::CameraStill(this))
{
    setObjectName(QStringLiteral("UICamPhotoWin"));
    addMinimiseBox([this] { return normalSize(); });
    body()->setSpacing(0);
    QWidget *page = body()->parentWidget();

    // The toolbar: the camera choice, the name, the photograph button and its tip.
    auto *toolbar = new QWidget(page);
    toolbar->setObjectName(QStringLiteral("camPhotoToolbar"));
    toolbar->setFixedHeight(40);
    auto *tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(5, 0, 5, 0);
    tools->setSpacing(6);
    auto *choice = new QWidget(toolbar);
    auto *choiceRow = new QHBoxLayout(choice);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    choiceRow->setSpacing(1);
    m_caption = camPhotoLabel(choice);
    m_caption->setObjectName(QStringLiteral("camPhotoCaption"));
    choiceRow->addWidget(m_caption, 0, Qt::AlignVCenter);
    m_cameras = new CameraChoice(1, choice);
    choiceRow->addWidget(m_cameras);
    connect(m_cameras, &CameraChoice::chosen, this, &UICamPhotoWin::chooseCamera);
    tools->addWidget(choice);

    auto *nameFrame = new QFrame(toolbar);
    StyleClass::set(nameFrame, QStringLiteral("whiteBorderBox"));
    nameFrame->setFixedSize(100, 30);
    auto *nameRow = new QHBoxLayout(nameFrame);
    nameRow->setContentsMargins(1, 1, 1, 1);
    m_tiName = new QLineEdit(nameFrame);
    m_tiName->setObjectName(QStringLiteral("tiName"));
    m_tiName->setFrame(false);
    StyleClass::set(m_tiName, QStringLiteral("lw"));
    // The prompt shows in grey while the field is empty.
    QPalette prompt = m_tiName->palette();
    prompt.setColor(QPalette::PlaceholderText, QColor(0xD4, 0xD4, 0xD4));
    m_tiName->setPalette(prompt);
    nameRow->addWidget(m_tiName);
    tools->addWidget(nameFrame, 0, Qt::AlignVCenter);

    m_btnDefault = new UIButton(toolbar);
    m_btnDefault->setObjectName(QStringLiteral("btnDefault"));
    connect(m_btnDefault, &UIButton::clicked, this, &UICamPhotoWin::photograph);
    tools->addWidget(m_btnDefault, 0, Qt::AlignVCenter);

    m_photographTip = new QWidget(toolbar);
    m_photographTip->setObjectName(QStringLiteral("photographTip"));
    auto *tipRow = new QHBoxLayout(m_photographTip);
    tipRow->setContentsMargins(0, 0, 0, 0);
    // The tip takes what the row leaves and ends in an ellipsis where that is too little: the
    // camera names and the button keep their whole texts in every language.
    auto *tipLabel = new ElidedLabel(m_photographTip);
    StyleClass::set(tipLabel, QStringLiteral("lw"));
    ToolTipHost::install(m_photographTip, ToolTipHost::wholeTextTip(tipLabel));
    m_tipLabel = tipLabel;
    tipRow->addWidget(m_tipLabel, 0, Qt::AlignVCenter);
    tools->addWidget(m_photographTip);
    tools->addStretch(1);
    setShownInLayout(m_photographTip, false, true);
    body()->addWidget(toolbar);

    // The preview: the camera's picture 1 in from the sides, 2 above the bottom.
    auto *area = new QWidget(page);
    area->setObjectName(QStringLiteral("camPhotoArea"));
    auto *areaColumn = new QVBoxLayout(area);
    areaColumn->setContentsMargins(1, 0, 1, 2);
    m_camPhotoUI = new QWidget(area);
    m_camPhotoUI->setObjectName(QStringLiteral("camPhotoUI"));
    auto *previewColumn = new QVBoxLayout(m_camPhotoUI);
    previewColumn->setContentsMargins(0, 0, 0, 2);
    areaColumn->addWidget(m_camPhotoUI);
    body()->addWidget(area, 1);

    // Over the page while a photo is under way.
    auto *loadingLabel = new QLabel(page);
    m_loading = loadingLabel;
    m_loading->setObjectName(QStringLiteral("loadingSWF"));
    auto *movie = EmbedUtil::SWF_LOADING.createMovie(loadingLabel);
    loadingLabel->setMovie(movie);
    m_loading->resize(EmbedUtil::SWF_LOADING.initialSize());
    m_loading->hide();

    connect(m_upload, &PictureUpload::pictureAnswered, this, &UICamPhotoWin::pictureAnswered);
    connect(m_upload, &PictureUpload::registered, this, &UICamPhotoWin::registered);
    bindModel();
    resetWin(1);
}

void UICamPhotoWin::bindModel()
{
    ViewBinding::onLang(this, [this] {
        m_caption->setText(text(QStringLiteral("UICamPhotoWin_SelectCamPhoto")));
        m_tiName->setPlaceholderText(text(QStringLiteral("UICamPhotoWin_InputHeader")));
        m_btnDefault->setText(text(QStringLiteral("UICamPhotoWin_Photograph")));
        m_tipLabel->setText(text(QStringLiteral("UICamPhotoWin_PhotographTip")));
    });
    // One photo at a time: the button rests and the animation runs until the picture's answer.
    ViewBinding::onModel(this, {QStringLiteral("photographingFlag")}, [this] {
        const bool busy = model()->photographingFlag();
        m_btnDefault->setE(!busy);
        m_loading->setVisible(busy);
        if (QMovie *movie = static_cast<QLabel *>(m_loading)->movie())
            busy ? movie->start() : movie->stop();
        m_loading->raise();
    });
    ViewBinding::onModel(this, {QStringLiteral("camPhotoWidth"), QStringLiteral("camPhotoWinHeight")}, [this] {
        if (winMode() != 1)
            return;
        titleBar()->setFixedWidth(std::max(0, normalSize().width() - 2));
        setFixedSize(normalSize());
    });
}

QSize UICamPhotoWin::normalSize() const
{
    return {camPhotoPixels(model()->camPhotoWidth()), camPhotoPixels(model()->camPhotoWinHeight())};
}

void UICamPhotoWin::showCameraChoice()
{
    m_cameras->showCamIndex();
    setShownInLayout(m_caption, m_cameraCount > 1, m_cameraCount > 1);
}

void UICamPhotoWin::resizeEvent(QResizeEvent *event)
{
    ToolWindow::resizeEvent(event);
    placeLoading();
}

void UICamPhotoWin::placeLoading()
{
    // Centred on the window's size, measured inside the page below the title.
    m_loading->move((width() - m_loading->width()) / 2, (height() - m_loading->height()) / 2);
}

UICamPhotoWin *UICamPhotoWin::show(QWidget *parent)
{
    const bool made = !win();
    UICamPhotoWin *window = open(parent);
    if (made)
        window->keepPlace(window->pos());
    window->m_cameraCount = int(platform::media::MediaDevices::cameraNames().size());
    window->showCameraChoice();
    window->bringToFront();
    window->m_tiName->clear();
    setShownInLayout(window->m_photographTip, false, true);
    showCP();
    model()->setPhotographingFlag(false);
    window->resetWin(1);
    return window;
}

void UICamPhotoWin::close()
{
    if (!win())
        return;
    closeCP();
    SingleWindow<UICamPhotoWin>::close();
}

void UICamPhotoWin::showCP()
{
    UICamPhotoWin *window = win();
    if (!window)
        return;
    closeCP();
    QvliveModelLocator *m = model();
    window->m_camCP = m->getCamera(m->camIndex());
    const auto camera = window->m_camCP;
    if (!camera)
        return;
    if (window->m_videoCP) {
        window->m_videoCP->clear();
    } else {
        window->m_videoCP = new platform::media::VideoSurface(window->m_camPhotoUI);
        window->m_videoCP->setObjectName(QStringLiteral("videoCP"));
        window->m_videoCP->resize(320, 240);
        window->m_camPhotoUI->layout()->addWidget(window->m_videoCP);
    }
    window->m_videoCP->setSmoothing(true);
    window->m_videoCP->setDeblocking(3);
    // The photo's size while the window is open; the preview shows the picture as captured.
    camera->setLoopback(false);
    camera->setMode(camPhotoPixels(m->camPhotoWidth()), camPhotoPixels(m->camPhotoHeight()), m->videoModeFPS(), true);
    camera->setKeyFrameInterval(m->videoKeyFrame());
    camera->setQuality(m->videoBandwidth(), 70);
    // The still listens first, so that it holds every picture the preview has shown.
    window->m_still->follow(camera);
    window->m_videoCP->attachCamera(camera);
    window->m_videoCP->raise();
}

void UICamPhotoWin::closeCP()
{
    UICamPhotoWin *window = win();
    if (!window || !window->m_videoCP)
        return;
    window->m_videoCP->detach();
    // A photo on its way keeps the last picture of the preview: closing the window or choosing
    // another camera in the half second before the picture is taken does not cancel the photo.
    if (model()->photographingFlag() && !window->m_still->latest().isNull())
        window->m_lastPicture = window->m_still->latest();
    window->m_still->follow(nullptr);
    QvliveModelLocator *m = model();
    if (const auto camera = m->currentCam()) {
        camera->setMode(m->videoModeWitdh(), m->videoModeHeigth(), m->videoModeFPS(), true);
        camera->setQuality(m->videoBandwidth(), m->videoQuality());
    }
}

void UICamPhotoWin::chooseCamera(int index)
{
    model()->setCamIndex(index);
    showCP();
    // The buttons show the camera found, also when the choice was corrected or unchanged.
    showCameraChoice();
}

void UICamPhotoWin::photograph()
{
    QvliveModelLocator *m = model();
    if (m->photographingFlag() || !m_camCP)
        return;
    const QString screenCamera = m->camSSName();
    // No name configured for the screen-capture camera means there is none to refuse.
    if (!screenCamera.isEmpty() && m_camCP->name().contains(screenCamera)) {
        UIAlert::showAlert(text(QStringLiteral("UISettingWin_ShareScreenCamera"), {screenCamera}), 2, true, false);
        return;
    }
    const QString name = m_tiName->text();
    if (name.isEmpty() || name == text(QStringLiteral("UICamPhotoWin_InputHeader"))) {
        UIAlert::showAlert(text(QStringLiteral("UICamPhotoWin_InputHeader")), 2, true, false);
        return;
    }
    setShownInLayout(m_photographTip, true, true);
    m->setPhotographingFlag(true);
    // The photo keeps the name and owner of the click, whatever the field holds when the
    // picture's answer comes.
    const auto self = m->currentUser();
    const PictureUpload::Order order{name, self ? self->id() : QString(), 1, QString()};
    platform::device::Timer::singleShot(kDrawDelayMs, this, [this, order] { draw(order); });
}

void UICamPhotoWin::draw(const PictureUpload::Order &order)
{
    // The camera's own picture, captured at the photo size while the window is open. A grab of
    // the preview would store the window's white around a preview smaller than the photo.
    // The camera's picture, or the preview's last one when it stopped or changed cameras since.
    const QImage picture = m_still->latest().isNull() ? m_lastPicture : m_still->latest();
    m_lastPicture = QImage();
    m_upload->uploadPicture(picture, order);
}

void UICamPhotoWin::pictureAnswered(const PictureUpload::Outcome &outcome)
{
    const QString failed = text(QStringLiteral("UICamPhotoWin_SavePhotographFail"));
    if (outcome.accepted()) {
        if (auto *room = viewRole<RoomFrameView>(model()->uiRoom()))
            room->showWhiteboardPanel();
        m_upload->registerFile(outcome.record);
    } else if (outcome.kind == PictureUpload::Outcome::Kind::Refused) {
        UIAlert::showAlert(outcome.reason.isEmpty() ? failed : outcome.reason, 2, true, false);
    } else {
        // Not sent or not answered: said like a failed registration, and the button is free.
        UIAlert::showAlert(failed, 0, true, false);
    }
    model()->setPhotographingFlag(false);
}

void UICamPhotoWin::registered(const PictureUpload::Outcome &outcome)
{
    const QString failed = text(QStringLiteral("UICamPhotoWin_SavePhotographFail"));
    if (outcome.accepted()) {
        close();
        PictureUpload::announce(outcome.record);
        UIAlert::showSuccess(text(QStringLiteral("UICamPhotoWin_SavePhotographSuccess")), 3, true, false);
    } else if (outcome.kind == PictureUpload::Outcome::Kind::Refused) {
        UIAlert::showAlert(outcome.reason.isEmpty() ? failed : outcome.reason, 2, true, false);
    } else {
        UIAlert::showAlert(failed, 0, true, false);
    }
}
