/*
 * Shows two radio buttons whose marks follow the model's `camIndex`, while a click only emits
 * `chosen`. The click still changes the pressed button's own mark, so showCamIndex must run again
 * when `camIndex` stays as it was.
 */
#include "viewkit/CameraChoice.h"

#include "skins/StyleClass.h"
#include "viewkit/SkinnedRadioButton.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

CameraChoice::CameraChoice(int spacing, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    // Not exclusive by themselves: the room model's camera marks them.
    auto *group = new QButtonGroup(this);
    group->setExclusive(false);
    m_front = new SkinnedRadioButton(this);
    m_front->setObjectName(QStringLiteral("frontCamera"));
    m_back = new SkinnedRadioButton(this);
    m_back->setObjectName(QStringLiteral("backCamera"));
    for (QRadioButton *button : {m_front, m_back}) {
        // Radio buttons under one parent exclude each other by default, and the marked one could
        // then not be cleared to show neither.
        button->setAutoExclusive(false);
        StyleClass::set(button, QStringLiteral("lw"));
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    // The group ids are the camera positions, so idClicked can feed `chosen` directly. setChecked
    // does not emit it, so marking reports no choice.
    group->addButton(m_front, 1);
    group->addButton(m_back, 0);
    connect(group, &QButtonGroup::idClicked, this, &CameraChoice::chosen);

    ViewBinding::onLang(this, [this] {
        m_front->setText(ViewSupport::text(QStringLiteral("UISettingWin_FrontCamera")));
        m_back->setText(ViewSupport::text(QStringLiteral("UISettingWin_AfterCamera")));
    });
    ViewBinding::onModel(this, {QStringLiteral("camIndex")}, [this] { showCamIndex(); });
}

void CameraChoice::showCamIndex()
{
    const int index = ViewSupport::model()->camIndex();
    m_front->setChecked(index == 1);
    m_back->setChecked(index == 0);
}
