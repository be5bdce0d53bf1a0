/*
 * Builds the volume pop-up and ties it to the model in both directions. The property named by the
 * roles' `volume` drives the slider through a binding, and a released thumb goes back through
 * `setVolume`, which writes the model before the media object. `showAt` makes or reuses the pop-up
 * kept under the roles' `volumePopup` property, and `close` finds it through that same property.
 */
#include "player/UIVolumeVSlider.h"

#include "common/DropDownOpener.h"
#include "common/StringUtil.h"
#include "model/QvliveModelLocator.h"
#include "platform/media/MediaPlayback.h"
#include "model/PlayerRoles.h"
#include "skins/QVVSlider.h"
#include "skins/StyleClass.h"
#include "viewkit/PressOutside.h"
#include "viewkit/ViewBinding.h"

#include <cmath>

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 14;

// The roles are told apart by address, not by content: a copy of the shared roles would get
// `mediaDibbling()`.
qvlive::ObjectRef mediaOf(const PlayerRoles &roles)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    return &roles == &PlayerRoles::shared() ? model->mediaPlayer() : model->mediaDibbling();
}

} // namespace

// `m_roles` is a reference that `setVolume` and `close` read later, so `roles` must outlive the
// pop-up.
UIVolumeVSlider::UIVolumeVSlider(const PlayerRoles &roles, QWidget *parent) : ResizeWindow(parent), m_roles(roles)
{
    setObjectName(&roles == &PlayerRoles::shared() ? QStringLiteral("UIVolumeVSlider") : QStringLiteral("UIDibblingVolumeVSlider"));
    StyleClass::set(this, QStringLiteral("resizeWindow"));
    setHeaderHeight(0);
    setCloseButton(false);
    m_slider = new QVVSlider(content());
    m_slider->setObjectName(QStringLiteral("sVSlider"));
    m_slider->setMinimum(0);
    m_slider->setMaximum(1);
    m_slider->setSnapInterval(0.1);
    m_slider->setGeometry(kMargin, kMargin, 15, 100);
    m_slider->setThumbLeft(-6);
    m_slider->setCornerRadius(0);
    m_slider->setTrackColor(0x666666);
    m_slider->setTrackHighLightColor(0x6AC3ED);
    m_slider->setShowDataTip(true);
    m_slider->setDataTipFormatFunction(&StringUtil::volumeTip);
    m_slider->setStyle(QStringLiteral("liveDragging"), true);
    m_slider->setCursor(Qt::PointingHandCursor);
    const QString volume = QString::fromLatin1(roles.volume);
    // Captures the property name by value because the binding runs after the constructor has
    // returned. A NaN or infinite model value shows as 0.
    ViewBinding::onModel(this, {volume}, [this, volume] {
        const double value = QvliveModelLocator::getInstance()->propertyValue(volume).toDouble();
        m_slider->setValue(std::isfinite(value) ? value : 0);
    });
    // Only letting go of the thumb sets the volume: a click on the track moves the thumb alone.
    connect(m_slider, &QVVSlider::thumbRelease, this, [this] { setVolume(std::round(m_slider->value() * 10) / 10); });
    new PressOutside(this, [this] { close(); });
    setFixedSize(15 + 2 * kMargin + 6, 100 + 2 * kMargin + headerHeight());
}

// The release handler passes tenths: 0.47 on the slider becomes round(4.7) / 10 = 0.5. The value
// goes on as given, so other callers must keep it within 0 to 1.
void UIVolumeVSlider::setVolume(double volume)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    model->setPropertyValue(QString::fromLatin1(m_roles.muted), false);
    model->setPropertyValue(QString::fromLatin1(m_roles.volume), volume);
    // The media's own mute stays as it is; only the model's flag is cleared.
    if (auto *media = qobject_cast<platform::media::MediaPlayback *>(mediaOf(m_roles).data()))
        media->setVolume(volume);
}

void UIVolumeVSlider::close()
{
    const auto popup = QvliveModelLocator::getInstance()->propertyValue(QString::fromLatin1(m_roles.volumePopup)).value<qvlive::ViewRef>();
    if (popup)
        popup->setVisible(false);
}

UIVolumeVSlider *UIVolumeVSlider::showAt(const PlayerRoles &roles, QWidget *anchor, QWidget *owner)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    const QString name = QString::fromLatin1(roles.volumePopup);
    // An unset property or another type of view casts to null, and the factory below then makes
    // the pop-up and stores it.
    auto *held = qobject_cast<UIVolumeVSlider *>(model->propertyValue(name).value<qvlive::ViewRef>().data());
    auto *popup = static_cast<UIVolumeVSlider *>(DropDownOpener::instance(
        held,
        [model, name, &roles] {
            auto *made = new UIVolumeVSlider(roles);
            model->setPropertyValue(name, QVariant::fromValue(qvlive::ViewRef(made)));
            return made;
        },
        owner));
    // With no header the pop-up is 116 high, so the offset is (-14, -130).
    DropDownOpener::openAt(popup, anchor, QPoint(-kGap, -popup->height() - kGap));
    return popup;
}
