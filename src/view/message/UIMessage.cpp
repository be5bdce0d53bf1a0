/*
 * Builds the chat panel and keeps it in step with the room model. A line typed by the user passes
 * the checks of sendMessage, becomes a Message in getMessage, goes out as an event and is handed
 * to the model to be shown. Lines enter the list through appendLine, which also serves
 * appendMessageLine, and leave through removeLineAt. Each line remembers the width it was made
 * for, so that the space taken by the open user list (m_lineInset) can be subtracted again or
 * given back at any time. The outer areas have no layout: layoutBody places them by hand from
 * m_messageHeight.
 */
#include "view/message/UIMessage.h"

#include "common/ShadowLabel.h"
#include "model/ManagementRight.h"
#include "view/message/UIMessageItem.h"

#include "app/Lang.h"
#include "assets/AssetCatalogue.h"
#include "common/ImageFillBox.h"
#include "common/TimeTool.h"
#include "common/UIAlert.h"
#include "common/UIButton.h"
#include "event/MessageEvent.h"
#include "model/QvliveModelLocator.h"
#include "platform/binding/Binding.h"
#include "platform/events/EventDispatcher.h"
#include "skins/AppStyleSheet.h"
#include "skins/StyleClass.h"
#include "viewkit/ModelWatch.h"
#include "viewkit/PlainLabel.h"
#include "view/right/UIRight.h"
#include "view/userlist/UIUserList.h"
#include "vo/Message.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Yields a number from 0 up to but not including 1. It is a plain function pointer shared by all
// panels, so a source set through setRandomSource must be a function or a lambda without captures.
double (*g_randomSource)() = [] { return QRandomGenerator::global()->generateDouble(); };

// layoutBody subtracts both bars from the panel's height: 300 leaves 300 - 30 - 50 = 220 for the
// list.
constexpr int kHeadHeight = 30;
constexpr int kToolHeight = 50;

QString chatPanelText(const QString &key)
{
    return Lang::getInstance()->getStrings(key);
}

// The caption labels of the title bar: 14 pixels, black, with a light line under the text.
QLabel *captionLabel(QWidget *parent)
{
    QLabel *label = plainLabel<ShadowLabel>(parent);
    StyleClass::set(label, QStringLiteral("plainText captionShadow"));
    return label;
}

QLabel *iconLabel(const AssetImage &image, QWidget *parent)
{
    auto *icon = new QLabel(parent);
    icon->setPixmap(image.pixmap());
    StyleClass::set(icon, QStringLiteral("clearBox"));
    return icon;
}

// One half of the title bar: an icon and its captions, centred vertically, 1 pixel from the left.
QWidget *captionHalf(QWidget *parent, const AssetImage &icon, std::initializer_list<QLabel *> labels)
{
    // The trailing stretch takes the spare width, which keeps the icon and captions together at
    // the left.
    auto *half = new QWidget(parent);
    auto *row = new QHBoxLayout(half);
    row->setContentsMargins(1, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(iconLabel(icon, half), 0, Qt::AlignVCenter);
    for (QLabel *label : labels) {
        // The captions were made as children of the whole bar and move here into the half whose
        // layout places them.
        label->setParent(half);
        row->addWidget(label, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    return half;
}

} // namespace

// The order matters: bindModel fills the captions and the button at once through refreshTexts, so
// both build steps must have created them. The model gets the panel last, when the list is ready
// to take lines.
UIMessage::UIMessage(QWidget *parent) : QWidget(parent)
{
    buildHeadBar();
    buildBody();
    bindModel();
    QvliveModelLocator::getInstance()->setUiMessage(this);
}

void UIMessage::buildHeadBar()
{
    m_headBar = new QFrame(this);
    StyleClass::set(m_headBar, QStringLiteral("borderBox"));
    auto *fill = new ImageFillBox(AssetCatalogue::panel_cote_bg_center, m_headBar);
    auto *frame = new QHBoxLayout(m_headBar);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(fill);
    auto *row = new QHBoxLayout(fill);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_lblMsg = captionLabel(fill);
    // A caption, not a control: a click on it does nothing, so the pointer stays an arrow.
    m_lblUserList = captionLabel(fill);
    m_lblUserList->setObjectName(QStringLiteral("lblUserList"));
    m_lblUserNumber = captionLabel(fill);
    m_lblUserNumber->setObjectName(QStringLiteral("lblUserNumber"));
    // Both halves get stretch 1 and the separator between them is fixed at 1 pixel, so spare width
    // is shared equally.
    row->addWidget(captionHalf(fill, AssetCatalogue::panel_ico_chat, {m_lblMsg}), 1);
    auto *separator = new ImageFillBox(AssetCatalogue::panel_cote_bg_left, fill);
    separator->setFixedWidth(1);
    row->addWidget(separator);
    row->addWidget(captionHalf(fill, AssetCatalogue::panel_ico_list, {m_lblUserList, m_lblUserNumber}), 1);
}

void UIMessage::buildBody()
{
    m_bodyBox = new QWidget(this);
    m_chatContentBox = new QWidget(m_bodyBox);
    StyleClass::fill(m_chatContentBox, QStringLiteral("whiteBox"));

    m_msgScroller = new QScrollArea(m_chatContentBox);
    m_msgScroller->setFrameShape(QFrame::NoFrame);
    // The line box follows the viewport's width, so a right margin set on m_scrollerLayout narrows
    // it too.
    m_msgScroller->setWidgetResizable(true);
    m_msgScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StyleClass::fill(m_msgScroller->viewport(), QStringLiteral("whiteBox"));
    m_msgBox = new QWidget;
    StyleClass::fill(m_msgBox, QStringLiteral("whiteBox"));
    m_lines = new QVBoxLayout(m_msgBox);
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(0);
    // Without this, a few short lines would be spread over the height of the viewport instead of
    // gathering at the top.
    m_lines->setAlignment(Qt::AlignTop);
    // The scroll area takes ownership of the box, which was made without a parent. The box must
    // have its layout before this call, or it would not become visible by itself.
    m_msgScroller->setWidget(m_msgBox);
    // Kept as a member because fitLinesToUserList changes its right margin when the user list
    // opens or closes.
    m_scrollerLayout = new QVBoxLayout(m_chatContentBox);
    m_scrollerLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollerLayout->setSpacing(0);
    // The user list's show arrow lies on a pale band of its own above the lines, so that the
    // line scrolled half out of view reads as under the band's edge, not under the arrow.
    m_arrowBand = new QWidget(m_chatContentBox);
    m_arrowBand->setFixedHeight(UIUserList::kArrowHeight);
    StyleClass::fill(m_arrowBand, QStringLiteral("paleRow"));
    m_scrollerLayout->addWidget(m_arrowBand);
    m_scrollerLayout->addWidget(m_msgScroller);
    // Whatever grows the list (a new line, a picture a line adds) brings its end into view.
    connect(m_msgScroller->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int max) { m_msgScroller->verticalScrollBar()->setValue(max); });

    m_toolBox = new ImageFillBox(AssetCatalogue::panel_bcote_bg_center, m_bodyBox);
    auto *row = new QHBoxLayout(m_toolBox);
    row->setContentsMargins(5, 0, 5, 0);
    row->setSpacing(0);
    auto *inputBox = new QFrame(m_toolBox);
    StyleClass::set(inputBox, QStringLiteral("whiteBorderBox"));
    inputBox->setFixedHeight(35);
    m_content = new QLineEdit(inputBox);
    m_content->setFrame(false);
    m_content->setTextMargins(2, 0, 0, 0);
    StyleClass::set(m_content, QStringLiteral("whiteBox"));
    auto *inputLayout = new QVBoxLayout(inputBox);
    inputLayout->setContentsMargins(1, 1, 1, 1);
    inputLayout->addWidget(m_content);
    row->addWidget(inputBox, 1, Qt::AlignVCenter);
    row->addSpacing(5);
    m_btnSend = new UIButton(m_toolBox);
    m_btnSend->setMw(80);
    m_btnSend->setH(35);
    m_btnSend->setCr(2);
    row->addWidget(m_btnSend, 0, Qt::AlignVCenter);

    // Return and the button share one slot, so the same checks hold for both.
    connect(m_content, &QLineEdit::returnPressed, this, &UIMessage::sendMessage);
    connect(m_btnSend, &UIButton::clicked, this, &UIMessage::sendMessage);
}

void UIMessage::bindModel()
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    connect(Lang::getInstance(), &Lang::langChange, this, [this] { refreshTexts(); });
    refreshTexts();
    // The caption combines the size of the user list with the room's maximum, so a change of
    // either has to rewrite it.
    ModelWatch::list(model, QStringLiteral("userList"), [model] { return model->userList().get(); }, this,
                     [this] { refreshUserNumber(); });
    ModelWatch::record(model, QStringLiteral("currentRoom"), [model] { return model->currentRoom().get(); },
                       {QStringLiteral("roomMaxUsers")}, this, [this] { refreshUserNumber(); });
    // Any one of these six properties rebuilds the whole font and colour of the input.
    for (const char *name : {"currentFontSize", "fontColor", "fontFamily", "fontWeight", "fontItalic", "fontUnderline"})
        platform::binding::bind(model, QString::fromLatin1(name), this, std::function<void()>([this] { refreshInputFont(); }));
    platform::binding::bind(model, QStringLiteral("userListFlag"), this,
                            std::function<void()>([this] { fitLinesToUserList(); }));
    platform::binding::bind(model, QStringLiteral("messageMaxChars"), this, std::function<void()>([this, model] {
             // 0 puts no limit on the input.
             const int max = model->messageMaxChars();
             // 32767 is QLineEdit's own default maximum. A limit lower than the text already typed
             // cuts that text off.
             m_content->setMaxLength(max > 0 ? max : 32767);
         }));
}

void UIMessage::refreshTexts()
{
    m_lblMsg->setText(chatPanelText(QStringLiteral("UIMessage_ChatAreas")));
    m_lblUserList->setText(chatPanelText(QStringLiteral("UIRoom_UserList")));
    m_btnSend->setText(chatPanelText(QStringLiteral("UIMessage_Send")));
    // The number's wording comes from the language strings as well, so a language change must
    // rewrite it.
    refreshUserNumber();
}

void UIMessage::refreshUserNumber()
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    const auto users = model->userList();
    const auto room = model->currentRoom();
    // With no room the maximum reads 0, and so does a value that is not finite, since converting
    // NaN or infinity to int is undefined.
    const double maxUsers = room ? room->roomMaxUsers() : 0;
    m_lblUserNumber->setText(Lang::getInstance()->getStrings(QStringLiteral("UIRoom_UserNumber"),
                                                             users ? users->size() : 0,
                                                             std::isfinite(maxUsers) ? int(maxUsers) : 0));
}

void UIMessage::refreshInputFont()
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    // Only what the user chose is set; the rest (the family of a chosen font this machine lacks
    // among it) comes from the style sheet, as on the chat's lines.
    QFont font;
    // The size is cut to whole pixels, 14.7 becoming 14. Zero, negative and non-finite sizes are
    // passed over, because a pixel size must be greater than 0.
    const double size = model->currentFontSize();
    if (std::isfinite(size) && size > 0)
        font.setPixelSize(int(size));
    if (AppStyleSheet::isInstalledFamily(model->fontFamily()))
        font.setFamilies({model->fontFamily()});
    // Exactly 1 turns a style on; 0, 2 and NaN all leave it off.
    font.setBold(model->fontWeight() == 1);
    font.setItalic(model->fontItalic() == 1);
    font.setUnderline(model->fontUnderline() == 1);
    m_content->setFont(font);
    const double colour = model->fontColor();
    // The remainder by 16777216 (2 to the 24th) keeps the red, green and blue bytes: 16711680 is
    // 0xFF0000 and gives "#ff0000", while 16777217 wraps to 1 and gives "#000001". Negative and
    // non-finite values give black.
    const QRgb rgb = std::isfinite(colour) && colour >= 0 ? QRgb(quint32(std::fmod(colour, 16777216.0))) : 0;
    // The colour is the user's own choice of text colour, not the look's: it stays on the field.
    m_content->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgb(rgb).name()));
}

// A height that is not finite counts as 0. The body is laid out here explicitly because
// setFixedHeight brings no resize event when the height stays the same, and delays it while the
// panel is hidden.
void UIMessage::setMessageHeight(double height)
{
    if (!std::isfinite(height))
        height = 0;
    m_messageHeight = height;
    setFixedHeight(std::max(0, int(height)));
    layoutBody();
}

void UIMessage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutBody();
}

// Works from m_messageHeight, not from the widget's own height. At 300 the body starts at 30 and
// is 270 high, with the list in its first 220 and the input bar at 220, counted from the body's
// top. At 60 the list gets 0 and the body, 30 high, clips the 50-pixel input bar.
void UIMessage::layoutBody()
{
    const int w = width();
    const int h = int(m_messageHeight);
    m_headBar->setGeometry(0, 0, w, kHeadHeight);
    m_bodyBox->setGeometry(0, kHeadHeight, w, std::max(0, h - kHeadHeight));
    const int listHeight = std::max(0, h - kHeadHeight - kToolHeight);
    m_chatContentBox->setGeometry(0, 0, w, listHeight);
    m_toolBox->setGeometry(0, listHeight, w, kToolHeight);
}

int UIMessage::lineCount() const
{
    return m_lines->count();
}

QWidget *UIMessage::lineAt(int index) const
{
    // itemAt gives null for an index out of range, so callers get null rather than an error.
    QLayoutItem *item = m_lines->itemAt(index);
    return item ? item->widget() : nullptr;
}

namespace {
// The width a line was made for, before the open user list took its part.
constexpr const char *kFullWidth = "fullLineWidth";
} // namespace

// Runs when the user list opens or closes. m_lineInset has to be updated before the loop, since
// fitLine reads it, and an unchanged inset returns early to spare wrapping all lines again.
void UIMessage::fitLinesToUserList()
{
    const int inset = QvliveModelLocator::getInstance()->userListFlag() ? UIUserList::listWidth() : 0;
    if (inset == m_lineInset)
        return;
    m_lineInset = inset;
    // The lines stay under the show arrow's band, and left of the open list.
    m_scrollerLayout->setContentsMargins(0, 0, inset, 0);
    for (int i = 0; i < lineCount(); ++i)
        if (QWidget *line = lineAt(i))
            fitLine(line);
    m_msgBox->adjustSize();
}

void UIMessage::fitLine(QWidget *line)
{
    // Starts from the stored full width, not the present one, so repeated opening and closing does
    // not shrink a line: 400 with an inset of 180 gives 220, and with an inset of 0 gives 400
    // again. The floor of 1 keeps the width positive in a very narrow panel.
    const int width = std::max(1, line->property(kFullWidth).toInt() - m_lineInset);
    if (auto *item = qobject_cast<UIMessageItem *>(line)) {
        item->setLineWidth(width);
        return;
    }
    // A system line: its word-wrapping fields, top to bottom, wrap again, and those below a
    // field that grew or shrank move with it.
    int shift = 0;
    // Children come in their stacking order, normally the order of creation, so the running shift
    // is right as long as the fields were created from top to bottom.
    for (QLabel *field : line->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (!field->wordWrap())
            continue;
        field->move(field->x(), field->y() + shift);
        // A label measures no smaller than its fixed size: it is freed before it is measured.
        field->setMinimumSize(0, 0);
        field->setFixedWidth(width);
        const int height = field->heightForWidth(width);
        if (height > 0) {
            shift += height - field->height();
            field->setFixedHeight(height);
        }
    }
    line->setFixedHeight(std::max(0, line->height() + shift));
}

void UIMessage::appendLine(QWidget *line)
{
    // A line made elsewhere (a system line) is made for the whole width.
    if (!line->property(kFullWidth).isValid()) {
        // A line from appendMessageLine already carries this property and was fitted there, so it
        // skips this step.
        line->setProperty(kFullWidth, line->width());
        if (m_lineInset > 0)
            fitLine(line);
    }
    // The layout makes the line a child of m_msgBox, which from then on owns it.
    m_lines->addWidget(line);
    // A layout leaves hidden widgets out of its size, so the line has to be shown before
    // adjustSize measures the box.
    line->show();
    m_msgBox->adjustSize();
    m_msgScroller->verticalScrollBar()->setValue(m_msgScroller->verticalScrollBar()->maximum());
}

void UIMessage::removeLineAt(int index)
{
    // An index out of range does nothing.
    if (QWidget *line = lineAt(index)) {
        m_lines->removeWidget(line);
        delete line;
    }
}

void UIMessage::clearChatContent()
{
    // The loop ends because m_lines holds widgets alone; an item without a widget would never be
    // removed and the count would never reach 0.
    while (lineCount() > 0)
        removeLineAt(0);
    QvliveModelLocator::getInstance()->setCntMessage(0);
}

void UIMessage::setRandomSource(double (*source)())
{
    // Passing null brings back the default generator.
    g_randomSource = source ? source : [] { return QRandomGenerator::global()->generateDouble(); };
}

// The digits are not padded: for the time "101500", 0.5 gives "m1015005000" and 0.00125 gives
// "m10150012". A source below 1 keeps the last part within 0 to 9999.
QString UIMessage::messageRnd(const QString &time, double random)
{
    return QStringLiteral("m") + time + QString::number(qint64(std::floor(random * 10000)));
}

Message UIMessage::getMessage() const
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    // Read once, so that the time field and the time inside messageRnd agree.
    const QString time = TimeTool::timeOfDayNow();
    Message message;
    message.messageType = model->privateChatFlag() ? Message::MESSAGE_TYPE_PRIVATE : Message::MESSAGE_TYPE_PUBLIC;
    message.messageAction = Message::MESSAGE_ACTION_SAY;
    const auto self = model->currentUser();
    // With no current user the sender fields keep the defaults of Message.
    if (self) {
        message.sendUserID = self->id();
        message.sendUserName = self->name();
        message.sendUserType = self->userType();
        message.sendRoomAdmin = self->roomAdmin();
        // The sender's address stays out of the record: the server knows it.
    }
    const auto all = model->getAll();
    message.acceptUserID = all->id();
    message.acceptUserName = all->name();
    message.acceptUserType = all->userType();
    message.acceptRoomAdmin = all->roomAdmin();
    message.content = m_content->text();
    platform::Value font = platform::Value::object();
    font.set(QStringLiteral("font"), model->fontFamily());
    // The record carries fontSize, while the input field is drawn with currentFontSize.
    font.set(QStringLiteral("size"), model->fontSize());
    font.set(QStringLiteral("bold"), model->fontWeight());
    font.set(QStringLiteral("italic"), model->fontItalic());
    font.set(QStringLiteral("underline"), model->fontUnderline());
    font.set(QStringLiteral("color"), model->fontColor());
    message.fontObj = font;
    message.time = time;
    message.messageRnd = messageRnd(time, g_randomSource());
    const auto room = model->currentRoom();
    // Holders of the management right get 2 at once. Others get 0 in a room whose approvalChatFlag
    // is 1, and 2 otherwise, also when there is no room.
    if (ManagementRight::holds(self))
        message.approvalFlag = 2;
    else
        message.approvalFlag = room && room->approvalChatFlag() == 1 ? 0 : 2;
    return message;
}

// Checks run in the order empty text, bans, connection, and each refusal leaves the text in the
// input.
void UIMessage::sendMessage()
{
    if (m_content->text().isEmpty())
        return;
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    const auto self = model->currentUser();
    const auto room = model->currentRoom();
    // Users of the USER_TYPE_ISSERVER type pass both bans. With no current user the room's ban
    // still applies.
    if (!self || self->userType() != User::USER_TYPE_ISSERVER()) {
        if (room && room->limitAllMessageFlag() == 1)
            return;
        if (self && self->limitMessageFlag() == 1)
            return;
    }
    // A line the chat connection cannot carry would be lost: it is not shown as said, the user
    // hears why, and the text stays in the input to be sent again.
    if (!model->chatConnectOK()) {
        UIAlert::showAlert(chatPanelText(QStringLiteral("UIMessage_NotSent")), 0, true, false);
        return;
    }
    // Built once and used twice, so the line sent and the line shown share one messageRnd and
    // time. getMessage reads the input, so the field may be cleared only afterwards.
    const Message message = getMessage();
    platform::events::EventDispatcher::instance().dispatchEvent(
        std::make_shared<MessageEvent>(MessageEvent::MESSAGE_EVENT, message));
    model->setMessageItemRenderer(message, 0);
    m_content->clear();
}

// Changes nothing in this panel: it passes the operation's name on with the user's id, or an empty
// id when there is no current user.
void UIMessage::setDefaultLayout()
{
    auto *model = QvliveModelLocator::getInstance();
    if (!model->cbSynchOperate())
        return;
    const auto self = model->currentUser();
    model->dispatcherSynchOperateEvent(self ? self->id() : QString(), QStringLiteral("setDefaultLayout"),
                                       platform::Value::null());
}

void UIMessage::setFullLayout()
{
    auto *model = QvliveModelLocator::getInstance();
    if (!model->cbSynchOperate())
        return;
    const auto self = model->currentUser();
    model->dispatcherSynchOperateEvent(self ? self->id() : QString(), QStringLiteral("setFullLayout"),
                                       platform::Value::null());
}

void UIMessage::insertFace(const QString &)
{
    m_content->setFocus();
}

void UIMessage::onSwipe(int offsetY)
{
    // The cast gives null when there is no panel or it is of another type, and the swipe is then
    // ignored.
    if (auto *right = qobject_cast<UIRight *>(QvliveModelLocator::getInstance()->uiRight().data()))
        right->onSwipe(offsetY);
}

// The full width is stored before appendLine, which would otherwise take the narrowed width as the
// full one and subtract the inset again. With a width of 400 and an inset of 180 the item is made
// 220 wide, yet gets 400 back once the list closes. Message, format and width are set before
// initialize.
void UIMessage::appendMessageLine(const Message &message, const QTextCharFormat &format, int width)
{
    auto *line = new UIMessageItem;
    line->setObjectName(message.messageRnd);
    line->setApprovalFlag(message.approvalFlag);
    line->setMessage(message);
    line->setFormat(format);
    line->setProperty(kFullWidth, width);
    line->setMessageWidth(std::max(1, width - m_lineInset));
    line->resize(line->width(), 150);
    line->initialize();
    appendLine(line);
}
