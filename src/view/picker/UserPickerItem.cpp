#include "view/picker/UserPickerItem.h"

#include "common/ElidedLabel.h"
#include "common/UIAlert.h"
#include "model/VideoAreaView.h"
#include "skins/StyleClass.h"
#include "viewkit/PlainLabel.h"
#include "viewkit/SkinnedCheckBox.h"
#include "viewkit/ToolTipHost.h"
#include "viewkit/UserHead.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/picker/PickerSide.h"
#include "view/picker/UserPickerWin.h"
#include "view/userlist/UIUserTip.h"
#include "vo/User.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>

#include <algorithm>

namespace {

// The name's share of the row: the row less 60 pixels; during the rotation on the wall the row
// less 40 pixels and the polling label, on the stage the row less 60 pixels and the label.
constexpr int kNameMargin = 60;
constexpr int kRotationNameMargin = 40;

} // namespace

UserPickerItem::UserPickerItem(const PickerSide &side, UserPickerWin *window, QWidget *parent)
    : QWidget(parent), m_side(side), m_window(window)
{
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_StyledBackground);
    if (side.stageRow)
        StyleClass::set(this, QStringLiteral("wbcBox"));
    auto *fill = new QHBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    m_boxUser = new QWidget(this);
    fill->addWidget(m_boxUser);
    auto *row = new QHBoxLayout(m_boxUser);
    row->setContentsMargins(2, 0, 0, 0);
    row->setSpacing(2);

    m_head = UserHead::forRow(kHeight, m_boxUser);
    row->addWidget(m_head, 0, Qt::AlignVCenter);

    // A name longer than its share ends in an ellipsis; its tooltip holds the whole name.
    m_account = plainLabel<ElidedLabel>(m_boxUser, QStringLiteral("listName"));
    row->addWidget(m_account, 0, Qt::AlignVCenter);
    m_pvLabel = plainLabel(m_boxUser, QStringLiteral("smallText"));
    row->addWidget(m_pvLabel, 0, Qt::AlignVCenter);

    m_cbID = new SkinnedCheckBox(m_boxUser);
    m_cbID->setObjectName(QStringLiteral("cbID"));
    m_cbID->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_cbID, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // Only the user's own click acts; a tick set from outside asks nothing.
    connect(m_cbID, &QCheckBox::clicked, this, [this] { selectMe(); });
    if (side.stageRow)
        ToolTipHost::install(m_cbID, ToolTipHost::textTip(0));

    m_accountTip = UIUserTip::attach(m_account, [this] { return m_user; },
                      {m_boxUser, -150, kHeight + 2, false, true});

    ViewBinding::onLang(this, [this] { refresh(); });
}

void UserPickerItem::setUser(const qvlive::UserPtr &user)
{
    disconnect(m_userConnection);
    m_user = user;
    UIUserTip::recordReplaced(m_accountTip, m_user);
    if (m_user)
        m_userConnection = connect(m_user.get(), &platform::binding::ObservableObject::propertyChange, this,
                                   [this](const platform::binding::PropertyChangeEvent &event) {
                                       static const QStringList shown{
                                           QStringLiteral("name"), QStringLiteral("headImg"), QStringLiteral("pollingTime"),
                                           QStringLiteral("roomAdmin"), QStringLiteral("userType"),
                                           QStringLiteral("visitor"), QStringLiteral("sex")};
                                       if (!shown.contains(event.property))
                                           return;
                                       refresh();
                                       // On the stage the box follows the rotation until the window sets it.
                                       if (m_side.stageRow && event.property == QLatin1String("pollingTime"))
                                           m_cbID->setChecked(!inRotation());
                                   });
    refresh();
    if (m_user && m_side.stageRow)
        m_cbID->setChecked(!inRotation());
}

bool UserPickerItem::inRotation() const
{
    const QString time = m_user ? m_user->pollingTime() : QString();
    return !time.isEmpty() && time != QLatin1String("0");
}

void UserPickerItem::refresh()
{
    if (!m_user)
        return;
    const User &u = *m_user;
    m_head->setUser(u);
    m_head->setToolTip(QString());      // the head of a picker row has no tip
    m_account->setText(u.name());
    m_account->setToolTip(u.name());
    m_pvLabel->setText(ViewSupport::text(QStringLiteral("UIPollingItem_PollingVideo")));
    m_cbID->setToolTip(ViewSupport::text(m_side.boxTipKey));

    const bool rotation = inRotation();
    m_pvLabel->setVisible(rotation);
    if (m_side.stageRow) {
        // The stage keeps its box beside the label: the name gives the label its room, so the
        // boxes of all rows stand in one column.
        const int labelRoom = rotation ? m_pvLabel->sizeHint().width() + m_boxUser->layout()->spacing() : 0;
        m_account->setFixedWidth(std::max(0, kWidth - kNameMargin - labelRoom));
        return;
    }
    m_cbID->setVisible(!rotation);
    m_account->setFixedWidth(rotation ? std::max(0, kWidth - kRotationNameMargin - m_pvLabel->sizeHint().width())
                                      : kWidth - kNameMargin);
}

void UserPickerItem::selectMe()
{
    if (!m_user)
        return;
    QvliveModelLocator *model = ViewSupport::model();
    const QString id = m_user->id();
    if (!m_cbID->isChecked()) {
        m_side.down(*model, id, m_user->name());
        return;
    }
    const auto self = model->currentUser();
    if ((!self || self->userType() != User::USER_TYPE_ISSERVER()) && model->recordFlag()) {
        refuse(ViewSupport::text(QStringLiteral("UIRoom_FullRecordedCase")), 0);
        return;
    }
    const VideoAreaView *area = m_side.area(*model);
    if (!inRotation() && m_window && m_window->isVisible() && m_window->judgeOverMaxVideos()
        && !(area && area->showsVideoUser(id))) {
        refuse(ViewSupport::text(m_side.overKey, {m_side.capacityText(*model)}), 2);
        return;
    }
    using CellRequest = QvliveModelLocator::CellRequest;
    const CellRequest result = m_side.up(*model, id);
    if (result == CellRequest::Sent)
        return;
    // The model sent nothing: the box shows what the cells show again, and says why unless the
    // model has told the user already.
    if (m_window)
        m_window->resetRow(id);
    if (result == CellRequest::OtherMode)
        UIAlert::showAlert(ViewSupport::text(m_side.otherModeKey), 2, true, false);
    else if (result == CellRequest::NoUser)
        UIAlert::showAlert(ViewSupport::text(QStringLiteral("UIUserListItem_UserLeft"), {m_user->name()}), 2, true, false);
}

void UserPickerItem::refuse(const QString &text, int seconds)
{
    m_cbID->setChecked(false);
    UIAlert::showAlert(text, seconds, true, false);
}
