/*
 * Offers the layouts of the stage or the wall as a drop-down menu and turns a pick into a request
 * event. The model keeps one menu per family: showUnder() reuses or makes it, and close() only
 * hides it, so its rows go on following the room, the user's rights and the language while it is
 * hidden. A click passes the rights check in clickRow() and then setLayout(), which asks for a
 * mode change when the room is in the other mode, else for a layout change. The selected row is
 * read from the room record, not from the click.
 */
#include "video/layout/UIVideoLayoutMenu.h"

#include "app/Lang.h"
#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "common/DropDownOpener.h"
#include "common/UIAlert.h"
#include "event/ChangeLayoutEvent.h"
#include "event/ChangeModeEvent.h"
#include "model/ManagementRight.h"
#include "model/QvliveModelLocator.h"
#include "platform/events/EventDispatcher.h"
#include "platform/value/Value.h"
#include "skins/StyleClass.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "vo/Room.h"
#include "vo/User.h"
#include "viewkit/PressOutside.h"
#include "viewkit/ToolTipHost.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// What differs between the stage's menu and the wall's.
struct LayoutMenuPolicy {
    int mode;                   // the room mode the family's layouts belong to
    QString layoutEvent;        // the layout request
    const char *overKey;        // the refusal when too many participants are shown
    int rowGap;
    const char *modelReference; // where the model keeps the menu
};

// Both policies are built at the first call rather than at program start, so they don't depend on
// the event names in another source file being set up before them.
const LayoutMenuPolicy &layoutMenuPolicy(VideoLayoutFamily family)
{
    static const LayoutMenuPolicy stage{1, ChangeLayoutEvent::CHANGE_LAYOUT_EVENT, "UIRoom_OverVideoUser", 4,
                                        "uiVideoLayoutMenu"};
    static const LayoutMenuPolicy wall{2, ChangeLayoutEvent::CHANGE_VIDEOS_LAYOUT_EVENT, "UIVideos_OverVideos", 3,
                                       "uiVideosLayoutMenu"};
    return family == VideoLayoutFamily::Stage ? stage : wall;
}

// Layout "4" gives the name ICO_VIDEO_4, or ICO_VIDEO_4_HOVER when selected. The result can be
// null, which refresh() checks.
const AssetImage *layoutMenuIcon(const QString &layout, bool selected)
{
    return EmbedUtil::find(QStringLiteral("ICO_VIDEO_") + layout + (selected ? QStringLiteral("_HOVER") : QString()));
}

} // namespace

UIVideoLayoutMenu::UIVideoLayoutMenu(VideoLayoutFamily family, QWidget *parent)
    : ResizeWindow(parent), m_family(family), m_model(QvliveModelLocator::getInstance()), m_lang(Lang::getInstance())
{
    StyleClass::set(this, QStringLiteral("resizeWindow"));
    setHeaderHeight(0);
    setCloseButton(false);
    setFixedWidth(88);
    // The rows must exist before refresh() runs, since it fills in the pictures, texts and styles
    // that buildRows() leaves out.
    buildRows();
    followModel();
    refresh();
    new PressOutside(this, [this] { close(); });
}

UIVideoLayoutMenu::~UIVideoLayoutMenu() = default;

void UIVideoLayoutMenu::buildRows()
{
    auto *frame = new QFrame(content());
    StyleClass::set(frame, QStringLiteral("whiteBorderBox"));
    frame->setObjectName(QStringLiteral("layoutMenuFrame"));
    auto *contentLayout = new QHBoxLayout(content());
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(frame);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    m_menuScroller = new QScrollArea(frame);
    m_menuScroller->setFrameShape(QFrame::NoFrame);
    m_menuScroller->setWidgetResizable(true);
    m_menuScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A pick takes no keyboard: closing, the menu would hand it on to the next input of the room
    // (the room's name), where the next keys typed would go.
    m_menuScroller->setFocusPolicy(Qt::NoFocus);
    frameLayout->addWidget(m_menuScroller);
    // The column starts without a parent; the scroll area takes ownership of it in setWidget(),
    // which comes after its layout is in place, as QScrollArea needs.
    auto *column = new QWidget;
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const LayoutMenuPolicy &policy = layoutMenuPolicy(m_family);
    for (const VideoLayoutSpec &spec : VideoLayoutSpec::ofFamily(m_family)) {
        Row row;
        row.layout = spec.value;
        row.box = new QFrame(column);
        row.box->setObjectName(QStringLiteral("vl%1Box").arg(spec.value));
        row.box->setFixedHeight(menuHeight());
        row.box->setAttribute(Qt::WA_StyledBackground);
        auto *boxLayout = new QHBoxLayout(row.box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        row.button = new QWidget(row.box);
        boxLayout->addWidget(row.button);
        auto *buttonLayout = new QHBoxLayout(row.button);
        buttonLayout->setContentsMargins(0, 0, 0, 0);
        buttonLayout->setSpacing(policy.rowGap);
        buttonLayout->addSpacing(1);
        row.image = new QLabel(row.button);
        row.image->setObjectName(QStringLiteral("vl%1Image").arg(spec.value));
        // The menu is 88 pixels wide in every language: a longer text ends in an ellipsis and the
        // row shows it whole as a tip.
        row.label = new ElidedLabel(row.button);
        row.label->setObjectName(QStringLiteral("vl%1Label").arg(spec.value));
        ToolTipHost::install(row.button, ToolTipHost::wholeTextTip(row.label));
        buttonLayout->addWidget(row.image);
        buttonLayout->addWidget(row.label);
        buttonLayout->addStretch();
        // The row takes every press: its picture and text take none.
        row.image->setAttribute(Qt::WA_TransparentForMouseEvents);
        row.label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The layout is copied into the handler because the row is a local of this loop turn.
        connect(ClickRule::on(row.button), &ClickRule::clicked, this, [this, layout = row.layout] { clickRow(layout); });
        rows->addWidget(row.box);
        m_rows.append(row);
    }
    rows->addStretch();
    m_menuScroller->setWidget(column);
    // Four rows of 40 fit; the wall's ten scroll within 200 pixels.
    const int rowsHeight = int(m_rows.size()) * menuHeight() + 2;
    frame->setFixedHeight(std::min(200, rowsHeight));
    if (rowsHeight <= 200)
        m_menuScroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(frame->height() + 2);
}

void UIVideoLayoutMenu::followModel()
{
    // Moves the field connections to the model's current room and user. The old ones go first, so
    // calling it again for an unchanged record, as a new cmfArray does, leaves one connection per
    // record.
    auto followRecords = [this] {
        disconnect(m_roomConnection);
        disconnect(m_userConnection);
        if (auto *room = m_model->currentRoom().get())
            m_roomConnection = connect(room, &platform::binding::ObservableObject::propertyChange, this,
                                       [this](const platform::binding::PropertyChangeEvent &event) {
                                           // These three fields decide which row is selected: the
                                           // mode, and the layout value of either family.
                                           if (event.property == QLatin1String("roomMode")
                                               || event.property == QLatin1String("roomLayout")
                                               || event.property == QLatin1String("videosLayout"))
                                               refresh();
                                       });
        if (auto *user = m_model->currentUser().get())
            m_userConnection = connect(user, &platform::binding::ObservableObject::propertyChange, this,
                                       [this](const platform::binding::PropertyChangeEvent &event) {
                                           // The rights depend on these fields of the user, and
                                           // with them the cursor and the grey pictures.
                                           if (ManagementRight::fields().contains(event.property))
                                               refresh();
                                       });
    };
    connect(m_model, &platform::binding::ObservableObject::propertyChange, this,
            [this, followRecords](const platform::binding::PropertyChangeEvent &event) {
                if (event.property == QLatin1String("currentRoom") || event.property == QLatin1String("currentUser")
                    || event.property == QLatin1String("cmfArray")) {
                    followRecords();
                    refresh();
                }
            });
    followRecords();
    connect(m_lang, &Lang::langChange, this, [this] { refresh(); });
}

bool UIVideoLayoutMenu::inFamilyMode() const
{
    const auto room = m_model->currentRoom();
    return room && room->roomMode() == layoutMenuPolicy(m_family).mode;
}

QString UIVideoLayoutMenu::roomLayoutValue() const
{
    const auto room = m_model->currentRoom();
    if (!room)
        return QString();
    return m_family == VideoLayoutFamily::Stage ? room->roomLayout() : room->videosLayout();
}

// The mode counts as well as the value: while the room is in the wall's mode the stage's menu
// marks no row, even if the room's stage layout equals one. A row number out of range gives false.
bool UIVideoLayoutMenu::isRowSelected(int row) const
{
    return row >= 0 && row < m_rows.size() && inFamilyMode() && roomLayoutValue() == m_rows[row].layout;
}

void UIVideoLayoutMenu::refresh()
{
    const auto self = m_model->currentUser();
    const bool manager = ManagementRight::holds(self);
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows[i];
        const bool selected = isRowSelected(i);
        StyleClass::set(row.box, selected ? QStringLiteral("memuBoxHover") : QStringLiteral("memuBox"));
        row.button->setCursor(manager ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // If no picture is found, the row keeps the one it had, along with its image name.
        if (const AssetImage *icon = layoutMenuIcon(row.layout, selected)) {
            QImage picture = icon->pixmap().toImage();
            // Without the management right the filters run one after the other over a fresh copy
            // of the icon, so repeated refreshes don't add up and the colours return with the
            // right.
            if (!manager)
                for (const ColorMatrixFilter &filter : m_model->cmfArray())
                    picture = filter.apply(picture);
            row.image->setPixmap(QPixmap::fromImage(picture));
            row.image->setProperty("imageName", icon->name());
        }
        row.image->setProperty("grey", !manager);
        StyleClass::set(row.label, selected ? QStringLiteral("memuLabelHover") : QStringLiteral("memuLabel"));
        row.label->setText(m_lang->getStrings(QStringLiteral("UIRoom_VideosLayout") + row.layout));
    }
}

// Finds the family's menu through the property named in its policy. The result is null when the
// model holds no menu there, so callers must check it.
UIVideoLayoutMenu *UIVideoLayoutMenu::held(VideoLayoutFamily family)
{
    const QVariant held = QvliveModelLocator::getInstance()->propertyValue(
        QString::fromLatin1(layoutMenuPolicy(family).modelReference));
    return qobject_cast<UIVideoLayoutMenu *>(held.value<qvlive::ViewRef>().data());
}

UIVideoLayoutMenu *UIVideoLayoutMenu::showUnder(VideoLayoutFamily family, QWidget *control, QWidget *owner)
{
    auto *menu = static_cast<UIVideoLayoutMenu *>(DropDownOpener::instance(
        held(family),
        [family] {
            auto *made = new UIVideoLayoutMenu(family);
            // The new menu is stored in the model before it is returned, because held(), and
            // through it close(), finds a menu only there.
            QvliveModelLocator::getInstance()->setPropertyValue(
                QString::fromLatin1(layoutMenuPolicy(family).modelReference), QVariant::fromValue(qvlive::ViewRef(made)));
            return made;
        },
        owner));
    // A menu closed earlier has a fixed width of 0, so its width must be restored before it opens
    // again.
    menu->setFixedWidth(88);
    // The offset is the control's height, which puts the menu right below it; without a control it
    // is 0.
    DropDownOpener::openAt(menu, control, QPoint(0, control ? control->height() : 0));
    return menu;
}

void UIVideoLayoutMenu::close()
{
    // Acts on the menu the model holds for this family, which need not be this object. It is
    // hidden and kept for the next showUnder().
    if (UIVideoLayoutMenu *menu = held(m_family)) {
        menu->setFixedWidth(0);
        menu->setVisible(false);
    }
}

// The right is asked at the moment of the click, not taken from the last refresh. Without it
// nothing happens and the menu stays open.
void UIVideoLayoutMenu::clickRow(const QString &layout)
{
    const auto self = m_model->currentUser();
    if (ManagementRight::holds(self))
        setLayout(layout);
}

// Counts the participants shown in the family's area. A count of 0 with known set to false means
// the model has no such area, which setLayout() must tell apart from an empty one, or a smaller
// layout would pass its check.
int UIVideoLayoutMenu::shownUsers(bool *known) const
{
    *known = true;
    if (m_family == VideoLayoutFamily::Stage) {
        if (auto *area = qobject_cast<UIVideoLayoutArea *>(m_model->uiVideoLayoutArea().data()))
            return area->countVideoUsers();
    } else if (auto *area = qobject_cast<UIVideosLayoutArea *>(m_model->uiVideosLayoutArea().data())) {
        return area->countVideosUsers();
    }
    *known = false;
    return 0;
}

// Sends the wanted mode together with the layout and who asks. Without an own record the operator
// fields are empty texts.
void UIVideoLayoutMenu::requestMode(const QString &layout)
{
    const auto self = m_model->currentUser();
    auto event = std::make_shared<ChangeModeEvent>(ChangeModeEvent::CHANGE_MODE_EVENT);
    event->roomMode = layoutMenuPolicy(m_family).mode;
    event->layout = layout;
    event->operatorID = self ? self->id() : QString();
    event->operatorType = self ? self->userType() : QString();
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}

void UIVideoLayoutMenu::setLayout(const QString &layout)
{
    // The menu closes first, so it goes away even when the pick is refused or changes nothing.
    close();
    const auto room = m_model->currentRoom();
    const auto self = m_model->currentUser();
    if (!room || !self)
        return;
    // A pick in the other mode switches the mode and carries the layout along; the count of shown
    // participants isn't checked on this path. The stage only sends its request, while the wall
    // also changes local state first.
    if (!inFamilyMode()) {
        if (m_family == VideoLayoutFamily::Wall) {
            // Into the wall at once on this client: an empty wall in mode 2 until the broadcast.
            m_model->videoList()->clear();
            if (auto *area = qobject_cast<UIVideosLayoutArea *>(m_model->uiVideosLayoutArea().data())) {
                area->clearLayoutBox();
                area->removeAllVideosUser();
            }
            room->setRoomMode(QvliveModelLocator::ROOM_MODE_2());
        }
        requestMode(layout);
        return;
    }
    const QString current = roomLayoutValue();
    if (current == layout)
        return;
    bool known = false;
    const int shown = shownUsers(&known);
    // Without an area the number of participants is unknown, so no request is sent.
    if (!known)
        return;
    const int wanted = platform::Value(layout).toInt();
    // The stage refuses only a smaller layout; both refuse fewer places than shown videos.
    const bool shrink = m_family == VideoLayoutFamily::Wall || wanted < platform::Value(current).toInt();
    if (shrink && wanted < shown) {
        UIAlert::showAlert(m_lang->getStrings(QString::fromLatin1(layoutMenuPolicy(m_family).overKey)), 2, true, false);
        return;
    }
    // Only the request goes out here. The room record keeps its layout, and the selected row moves
    // when that field changes.
    auto event = std::make_shared<ChangeLayoutEvent>(layoutMenuPolicy(m_family).layoutEvent);
    event->layout = layout;
    event->operatorID = self->id();
    event->operatorType = self->userType();
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}
