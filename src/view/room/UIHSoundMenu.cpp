#include "view/room/UIHSoundMenu.h"

#include "common/DropDownOpener.h"
#include "common/StringUtil.h"
#include "model/QvliveModelLocator.h"
#include "skins/QVHSlider.h"
#include "skins/StyleClass.h"
#include "viewkit/PressOutside.h"
#include "viewkit/ViewBinding.h"


#include <cmath>


UIHSoundMenu::UIHSoundMenu(QWidget *parent) : ResizeWindow(parent)
{
    setObjectName(QStringLiteral("UIHSoundMenu"));
    StyleClass::set(this, QStringLiteral("resizeWindow"));
    setHeaderHeight(0);
    setCloseButton(false);
    m_sHSlider = new QVHSlider(content());
    m_sHSlider->setObjectName(QStringLiteral("sHSlider"));
    m_sHSlider->setMinimum(0);
    m_sHSlider->setMaximum(1);
    m_sHSlider->setSnapInterval(0.1);
    // Placed by hand, centred in the window: the slider widens its own box beyond 150 by 15 so that
    // its thumb, which rises 8 pixels above the track, stays whole; a layout or a fixed size
    // would hold it to 15 pixels and cut the thumb and the track.
    constexpr int kMargin = 8;
    m_sHSlider->setGeometry(kMargin, kMargin, 150, 15);
    m_sHSlider->setShowDataTip(true);
    m_sHSlider->setDataTipFormatFunction(&StringUtil::volumeTip);
    m_sHSlider->setThumbTop(-8);
    m_sHSlider->setCornerRadius(6);
    m_sHSlider->setTrackColor(0x666666);
    m_sHSlider->setTrackHighLightColor(0x6AC3ED);
    m_sHSlider->setStyle(QStringLiteral("liveDragging"), true);
    m_sHSlider->setCursor(Qt::PointingHandCursor);
    ViewBinding::onModel(this, {QStringLiteral("soundVolume")}, [this] {
        const double volume = QvliveModelLocator::getInstance()->soundVolume();
        m_sHSlider->setValue(std::isfinite(volume) ? volume : 0);
    });
    connect(m_sHSlider, &QVHSlider::thumbRelease, this, &UIHSoundMenu::thumbRelease);
    new PressOutside(this, [this] { close(); });
    setFixedSize(150 + 2 * kMargin, 15 + 2 * kMargin + headerHeight());
}

double UIHSoundMenu::value() const
{
    return m_sHSlider->value();
}

void UIHSoundMenu::thumbRelease()
{
    // Whole tenths, as the slider snaps to them.
    QvliveModelLocator::getInstance()->soundHSliderRelease(std::round(value() * 10) / 10);
}

UIHSoundMenu *UIHSoundMenu::showAt(QWidget *anchor, QWidget *owner)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    auto *menu = static_cast<UIHSoundMenu *>(DropDownOpener::instance(
        qobject_cast<UIHSoundMenu *>(model->uiHSoundMenu().data()),
        [model] {
            auto *made = new UIHSoundMenu;
            model->setUiHSoundMenu(made);
            return made;
        },
        owner));
    DropDownOpener::openAt(menu, anchor, QPoint(0, -16));
    return menu;
}

void UIHSoundMenu::close()
{
    if (QWidget *menu = QvliveModelLocator::getInstance()->uiHSoundMenu())
        menu->setVisible(false);
}
