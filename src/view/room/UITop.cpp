/*
 * Builds the bar above the room and keeps it in step with the model, the current room and the
 * current user. The constructor makes all the widgets first and then registers bindings, whose
 * callbacks fill in texts, visibility and the read-only state. For a rename, the event filter
 * shows the save button while the pointer is over the name box, and a click on it leads to
 * editRoomName(), which hands the typed text to the model. canEditRoomName() is the one rule
 * behind the read-only state, the tool tip and the button.
 */
#include "view/room/UITop.h"

#include "app/Lang.h"
#include "assets/AssetCatalogue.h"
#include "common/ClickRule.h"
#include "common/ImageFillBox.h"
#include "common/UIButton.h"
#include "model/ManagementRight.h"
#include "model/QvliveModelLocator.h"
#include "skins/StyleClass.h"
#include "viewkit/ToolTipHost.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
using ViewSupport::model;
using ViewSupport::text;

constexpr int kGreetingGap = 8;

QLabel *topText(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // One of these labels shows a participant's name. With Qt's automatic format detection a name
    // containing HTML tags would be drawn as markup instead of as typed.
    label->setTextFormat(Qt::PlainText);
    StyleClass::set(label, QStringLiteral("topWordColor"));
    return label;
}
} // namespace

UITop::UITop(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("uiTop"));
    setFixedHeight(QvliveModelLocator::DEFAULT_ROOM_TITLE_HEIGHT());
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new ImageFillBox(AssetCatalogue::views_top_bg_center, this);
    outer->addWidget(background);
    auto *row = new QHBoxLayout(background);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *greeting = new QWidget(background);
    auto *greetingRow = new QHBoxLayout(greeting);
    // Some room on the right too: a closing text without a trailing space (the Chinese one)
    // does not touch the room-name field.
    greetingRow->setContentsMargins(15, 0, kGreetingGap, 0);
    greetingRow->setSpacing(0);
    m_text1 = topText(greeting, QStringLiteral("_UITop_Text1"));
    greetingRow->addWidget(m_text1);
    m_lblTitle = topText(greeting, QStringLiteral("lblTitle"));
    greetingRow->addWidget(m_lblTitle);
    m_lblName = topText(greeting, QStringLiteral("lblName"));
    m_lblName->setFixedHeight(22);
    // A QLabel does not shorten its text with dots, so a name wider than 120 pixels is cut at the
    // edge instead of pushing the room name aside.
    m_lblName->setMaximumWidth(120);
    greetingRow->addWidget(m_lblName);
    m_text4 = topText(greeting, QStringLiteral("_UITop_Text4"));
    greetingRow->addWidget(m_text4);
    m_debugBox = new QWidget(greeting);
    m_debugBox->setObjectName(QStringLiteral("_UITop_HBox3"));
    auto *debugRow = new QHBoxLayout(m_debugBox);
    debugRow->setContentsMargins(0, 0, 0, 0);
    debugRow->setSpacing(2);
    m_debugLabel = topText(m_debugBox, QStringLiteral("debugLabel"));
    m_debugLabel->setText(QStringLiteral("chat"));
    m_debugLabel->setCursor(Qt::PointingHandCursor);
    connect(ClickRule::on(m_debugLabel), &ClickRule::clicked, this, &UITop::disconnectChat);
    debugRow->addWidget(m_debugLabel);
    greetingRow->addWidget(m_debugBox);
    row->addWidget(greeting);

    m_roomNameBox = new QWidget(background);
    m_roomNameBox->setObjectName(QStringLiteral("_UITop_HBox4"));
    auto *nameRow = new QHBoxLayout(m_roomNameBox);
    nameRow->setContentsMargins(2, 0, 2, 0);
    nameRow->setSpacing(0);
    m_tiRoomName = new QLineEdit(m_roomNameBox);
    m_tiRoomName->setObjectName(QStringLiteral("tiRoomName"));
    m_tiRoomName->setAlignment(Qt::AlignCenter);
    // The name takes the keyboard from a click alone: as the first field of the window it would
    // otherwise take it whenever the window comes to the front, and keys typed then would
    // rename the room.
    m_tiRoomName->setFocusPolicy(Qt::ClickFocus);
    m_tiRoomName->setFrame(false);
    StyleClass::set(m_tiRoomName, QStringLiteral("topWordColor roomNameField"));
    nameRow->addWidget(m_tiRoomName, 1);
    m_btnSaveRoomName = new UIButton(m_roomNameBox);
    m_btnSaveRoomName->setObjectName(QStringLiteral("btnSaveRoomName"));
    m_btnSaveRoomName->setH(25);
    m_btnSaveRoomName->setMw(50);
    m_btnSaveRoomName->setCaptionClass(QStringLiteral("plainText"));
    // The hidden button keeps its place in the layout. Without this the name field would widen and
    // its centred text would jump each time the pointer enters or leaves the box.
    QSizePolicy keepPlace = m_btnSaveRoomName->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_btnSaveRoomName->setSizePolicy(keepPlace);
    m_btnSaveRoomName->hide();
    nameRow->addWidget(m_btnSaveRoomName);
    // The box is watched and not the button, because a hidden widget gets no enter event. Moving
    // from the field to the button stays inside the box, so the button does not vanish on the way
    // to it.
    m_roomNameBox->installEventFilter(this);
    ToolTipHost::install(m_tiRoomName, ToolTipHost::textTip(0));
    row->addWidget(m_roomNameBox, 1);
    connect(m_btnSaveRoomName, &UIButton::clicked, this, [this] {
        if (m_btnSaveRoomName->isEnabled())
            editRoomName();
    });

    using namespace ViewBinding;
    onLang(this, [this] {
        m_text1->setText(text(QStringLiteral("UIRoom_Welcome")));
        m_text4->setText(text(QStringLiteral("UIRoom_Come")));
        m_btnSaveRoomName->setText(text(QStringLiteral("Public_Save")));
        m_tiRoomName->setToolTip(canEditRoomName() ? text(QStringLiteral("UIRoom_ClickEdit")) : QString());
    });
    // The role title is written at creation and in each new language; a change of rights
    // writes it through `lblTitle`.
    onLang(this, [this] { m_lblTitle->setText(model()->getSelfTitle()); });
    // A user named Ann is shown as [Ann]. With no current user the label keeps the text it had.
    onUser(this, {QStringLiteral("name")}, [this] {
        if (const auto user = model()->currentUser())
            m_lblName->setText(QLatin1Char('[') + user->name() + QLatin1Char(']'));
    });
    onModel(this, {QStringLiteral("debugFlag")},
            [this] { m_debugBox->setVisible(model()->debugFlag() == QLatin1String("true")); });
    // Without a room the whole box is hidden and the field emptied. Each run puts the room's name
    // in the field, replacing text typed there but not yet saved.
    onRoom(this, {QStringLiteral("roomName")}, [this] {
        const auto room = model()->currentRoom();
        m_roomNameBox->setVisible(room != nullptr);
        m_tiRoomName->setText(room ? room->roomName() : QString());
    });
    const auto editRule = [this] {
        const bool editable = canEditRoomName();
        m_tiRoomName->setReadOnly(!editable);
        m_tiRoomName->setToolTip(editable ? text(QStringLiteral("UIRoom_ClickEdit")) : QString());
    };
    // These two bindings cover the inputs of canEditRoomName(): platform and limit flag here, the
    // user's rights below. A condition added to that rule needs its field listed here too, or the
    // field's read-only state goes stale.
    onModel(this, {QStringLiteral("currentPlatform"), QStringLiteral("limitEditRoomFlag")}, editRule);
    onUser(this, ManagementRight::fields(), editRule);
}

// Every condition must hold: on platform "1" with limit flag 0, a user with the management right
// may rename; flag 1, platform "2" or "3", or no user at all gives false.
bool UITop::canEditRoomName()
{
    QvliveModelLocator *m = model();
    const QString platform = m->currentPlatform();
    const auto user = m->currentUser();
    return platform != QLatin1String("2") && platform != QLatin1String("3") && m->limitEditRoomFlag() != 1 && user
           && ManagementRight::holds(user);
}

// Sends the name only when it differs from the room's current one, so a click on save without an
// edit makes no request. The room object is not changed here.
void UITop::editRoomName()
{
    const auto room = model()->currentRoom();
    const QString typed = m_tiRoomName->text();
    if (!room || typed == room->roomName())
        return;
    model()->httpEditRoom(QStringLiteral("roomName"), typed);
}

void UITop::disconnectChat()
{
    model()->red5Disconnect();
}

bool UITop::eventFilter(QObject *watched, QEvent *event)
{
    // The right is asked at each entry, so a change of rights shows the next time the pointer
    // comes in. Leaving hides the button without asking, so it also goes when the right was
    // withdrawn meanwhile.
    if (watched == m_roomNameBox && event->type() == QEvent::Enter && canEditRoomName())
        m_btnSaveRoomName->show();
    else if (watched == m_roomNameBox && event->type() == QEvent::Leave)
        m_btnSaveRoomName->hide();
    return QWidget::eventFilter(watched, event);
}
