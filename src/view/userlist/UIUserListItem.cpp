/*
 * Builds one row of the user list and keeps it in step with its participant, the viewer, the
 * microphone holder, the room mode and the language. setData() parses an entry into m_user, and
 * refresh() redraws the whole row from m_user and the model instead of patching single widgets. A
 * click goes through clickIcon(), which repeats the permission tests and then asks the model to
 * act; the row itself changes when the model or a new entry does. m_user is null until the first
 * setData(), so both methods return early without it.
 */
#include "view/userlist/UIUserListItem.h"

#include "app/Lang.h"
#include "assets/AssetImage.h"
#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "model/ManagementRight.h"
#include "model/QvliveModelLocator.h"
#include "skins/StyleClass.h"
#include "viewkit/ModelWatch.h"
#include "viewkit/ToolTipHost.h"
#include "viewkit/UserHead.h"
#include "view/userlist/UIUserTip.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>

namespace {

constexpr int kRowHeight = 35;

QLabel *rowIcon(const AssetImage &image, QWidget *parent, QSize size)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(size);
    label->setScaledContents(true);
    label->setPixmap(image.pixmap());
    return label;
}

} // namespace

UIUserListItem::UIUserListItem(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kRowHeight);
    auto *fill = new QHBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    m_boxUser = new QWidget(this);
    m_boxUser->setFixedHeight(kRowHeight);
    fill->addWidget(m_boxUser);
    auto *row = new QHBoxLayout(m_boxUser);
    row->setContentsMargins(1, 0, 0, 0);
    row->setSpacing(1);

    m_imgHead = new UserHead(QRect(0, 5, 20, 20), QRect(4, 10, 16, 15), m_boxUser);
    m_imgHead->setFixedSize(20, kRowHeight);
    row->addWidget(m_imgHead, 0, Qt::AlignVCenter);

    m_account = new QLabel(m_boxUser);
    m_account->setObjectName(QStringLiteral("account"));
    m_account->setTextFormat(Qt::PlainText);
    m_account->setFixedWidth(98);
    StyleClass::set(m_account, QStringLiteral("listName"));
    row->addWidget(m_account, 0, Qt::AlignVCenter);

    m_videoStack = new QStackedWidget(m_boxUser);
    const AssetImage *pictures[4] = {&EmbedUtil::ICO_SPEAKMIC, &EmbedUtil::ICO_HANDS, &EmbedUtil::ICO_SPEAKMIC,
                                     &EmbedUtil::ICO_SPEAKMIC};
    const char *names[4] = {"speakerIcon", "handIcon", "stageIcon", "wallIcon"};
    // The page number is at once the index in the stack, in m_icons and in the Page enum. A new
    // order in the enum must be matched in both arrays above and in the looks table of refresh().
    for (int page = 0; page < 4; ++page) {
        auto *box = new QWidget(m_videoStack);
        auto *centre = new QHBoxLayout(box);
        centre->setContentsMargins(0, 0, 0, 0);
        m_icons[page] = rowIcon(*pictures[page], box, QSize(12, 18));
        m_icons[page]->setObjectName(QString::fromLatin1(names[page]));
        centre->addWidget(m_icons[page], 0, Qt::AlignCenter);
        m_videoStack->addWidget(box);
        connect(ClickRule::on(m_icons[page]), &ClickRule::clicked, this, [this, page] { clickIcon(Page(page)); });
        ToolTipHost::install(m_icons[page], ToolTipHost::textTip(0), {nullptr, 20, 0, true, false});
    }
    m_icons[StagePage]->setCursor(Qt::PointingHandCursor);
    m_icons[WallPage]->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_videoStack, 1);

    // The card asks for m_user through the lambda when it opens, so it gets the record the row
    // holds then, not the null pointer of construction time.
    m_accountTip = UIUserTip::attach(
        m_account, [this] { return m_user; },
        {m_boxUser, -152, kRowHeight + 2, false, true});

    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    auto redraw = [this] { refresh(); };
    // The fields listed in these watches go with what refresh() reads: the viewer's rights and id,
    // the microphone holder's id and the room's mode. If refresh() comes to depend on another
    // field, it must be listed too, or the row stays as it was when that field changes.
    ModelWatch::record(model, QStringLiteral("currentUser"), [model] { return model->currentUser().get(); },
                       ManagementRight::fields() << QStringLiteral("id"), this, redraw);
    ModelWatch::record(model, QStringLiteral("currentMicUser"), [model] { return model->currentMicUser().get(); },
                       {QStringLiteral("id")}, this, redraw);
    ModelWatch::record(model, QStringLiteral("currentRoom"), [model] { return model->currentRoom().get(); },
                       {QStringLiteral("roomMode")}, this, redraw);
    connect(Lang::getInstance(), &Lang::langChange, this, redraw);
    refresh();
}

QLabel *UIUserListItem::icon(Page page) const
{
    return m_icons[page];
}

QWidget *UIUserListItem::imgHead() const { return m_imgHead; }
QLabel *UIUserListItem::headPicture() const { return m_imgHead->headPicture(); }
QLabel *UIUserListItem::adminBadge() const { return m_imgHead->adminBadge(); }
QString UIUserListItem::headPictureName() const { return m_imgHead->headPictureName(); }

void UIUserListItem::setData(const platform::Value &entry)
{
    m_user = User::parseObject(FieldSource(entry));
    // Each entry is parsed into a new User, so a card that is open now would go on following the
    // old record; this hands it the new one.
    UIUserTip::recordReplaced(m_accountTip, m_user);
    refresh();
}

// Works in two stages. Head, name and icon page need only the participant and the room; cursors,
// tips and icon visibility also depend on who is looking. Without a viewer the second stage is
// skipped and those keep their last state.
void UIUserListItem::refresh()
{
    if (!m_user)
        return;
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    Lang *lang = Lang::getInstance();
    const User &r = *m_user;
    const auto viewer = model->currentUser();
    const auto mic = model->currentMicUser();
    const auto room = model->currentRoom();
    const bool presenter = r.userType() == User::USER_TYPE_ISSERVER();

    m_imgHead->setUser(r);
    m_account->setText(r.name());
    // This tooltip text is also what UIUserTip::attach() copies into the card when it opens.
    m_account->setToolTip(r.name());

    if (room) {
        const double mode = room->roomMode();
        // In ROOM_MODE_0 a participant whose onMic is 1 gets HandPage and the others SpeakerPage;
        // ROOM_MODE_1 gives StagePage and any other mode WallPage. Without a room the page stays
        // as it is.
        m_videoStack->setCurrentIndex(mode == QvliveModelLocator::ROOM_MODE_0() ? (r.onMic() == 1 ? HandPage : SpeakerPage)
                                      : mode == QvliveModelLocator::ROOM_MODE_1() ? StagePage
                                                                                  : WallPage);
    }
    if (!viewer)
        return;
    const bool manages = ManagementRight::holds(viewer);
    const bool ownRow = viewer->id() == r.id();
    m_account->setCursor(manages || ownRow ? Qt::PointingHandCursor : Qt::ArrowCursor);

    const bool speaking = mic && mic->id() == r.id();
    // Only a manager can stop a speaker, and never the presenter. If the microphone holder's id
    // equals this row's and the viewer manages, an ordinary participant gets the stop tip and the
    // hand cursor; the presenter gets neither, yet his speaker icon stays visible because
    // `presenter` alone is enough for that.
    const bool stops = !presenter && speaking && manages;
    const bool acts = manages || ownRow;
    const bool onStage = r.videoFlag() == 1;
    struct IconLook { bool visible; QString tip; bool hand; };
    // One entry per page, in Page order. All four icons are set on each pass although the stack
    // shows one, so none keeps the look of an earlier participant. The last two are visible only
    // while videoFlag is 1, and their tip is empty for a viewer who may not act.
    const IconLook looks[4] = {
        {presenter || speaking, lang->getStrings(stops ? QStringLiteral("UIUserListItem_StopSpeech") : QStringLiteral("UIUserListItem_Speaking")), stops},
        {true, lang->getStrings(manages ? QStringLiteral("UIUserListItem_Precedence") : QStringLiteral("UIUserListItem_Queuing")), manages},
        {onStage, acts ? lang->getStrings(QStringLiteral("UIUserListItem_HoldDownDiscuss")) : QString(), true},
        {onStage, acts ? lang->getStrings(QStringLiteral("UIUserListItem_HoldDownVideos")) : QString(), true},
    };
    for (int page = 0; page < 4; ++page) {
        m_icons[page]->setVisible(looks[page].visible);
        m_icons[page]->setToolTip(looks[page].tip);
        m_icons[page]->setCursor(looks[page].hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void UIUserListItem::clickIcon(Page page)
{
    if (!m_user)
        return;
    // Each click makes its test again on the values of that moment.
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    const auto viewer = model->currentUser();
    if (!viewer)
        return;
    const User &r = *m_user;
    const bool manages = ManagementRight::holds(viewer);
    const bool acts = manages || viewer->id() == r.id();
    const auto mic = model->currentMicUser();
    switch (page) {
    case SpeakerPage:
        // The same condition as `stops` in refresh(). The two must stay alike, or the hand cursor
        // would promise a click that does nothing.
        if (r.userType() != User::USER_TYPE_ISSERVER() && mic && mic->id() == r.id() && manages)
            model->downMicHandle(r.id(), true);
        break;
    case HandPage:
        if (manages)
            model->onMicHandle(r.id());
        break;
    case StagePage:
        // Managers may act on any row, others only on their own: a viewer with id 7 and no rights
        // passes on row 7 and is ignored on row 8.
        if (acts)
            model->hugDownVideoHandle(r.id(), r.name());
        break;
    case WallPage:
        if (acts)
            model->holdDownVideosHandle(r.id(), r.name());
        break;
    }
}

