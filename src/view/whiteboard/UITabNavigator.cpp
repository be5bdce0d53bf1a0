/*
 * Builds the frame around the whiteboard pages: tab heads and buttons on top, a property strip
 * below, a tool column at the left and the stacked pages in the rest. The constructor makes the
 * widgets, then connects clicks, then binds the room model, the room, the user, the pen settings
 * and the language. Changes arrive in update methods that show, grey or relabel controls; those
 * that can alter a row's width end with fitHeaderRows(). The tool table, the captions and the
 * style toggles are tied to their widgets by position, so their orders must stay matched.
 */
#include "view/whiteboard/UITabNavigator.h"

#include "app/Lang.h"
#include "assets/AssetCatalogue.h"
#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "common/ElidedLabel.h"
#include "common/ShadowLabel.h"
#include "framework/BaseModelLocator.h"
#include "model/ManagementRight.h"
#include "model/QvliveModelLocator.h"
#include "platform/binding/Binding.h"
#include "skins/StyleClass.h"
#include "viewkit/ToolTipHost.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/room/UIRoom.h"
#include "view/whiteboard/UIWBImageButton.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"
#include "whiteboard/StrokeItem.h"
#include "whiteboard/UIWBScaleMenu.h"
#include "whiteboard/UIWhiteBoard.h"
#include "whiteboard/WhiteBoardRights.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using ViewSupport::model;
using ViewSupport::setShownInLayout;
using ViewSupport::text;

namespace {

// The heads are built once, three of them, and showHeads() hides those beyond the number of open
// pages; a fourth page would have no head.
constexpr int kTabCount = 3;
// The gap between the controls of the two header rows where they have room for it; the property
// bar's inset before its first group is two gaps.
constexpr int kHeaderGap = 10;
constexpr int kLeastHeaderGap = 2;

// The tool column, top to bottom. A null code is never lit (undo, redo, clear).
struct ToolSpec
{
    // The button's object name. The click handler and toolButton() look tools up by it, so it has
    // to be unique in the table.
    const char *box;
    // The tool name as the room model holds it in wbSelectTool: a click passes it to chooseTool(),
    // and updateToolGroups() lights the button whose code equals the chosen tool.
    const char *code;
    const char *tooltip;
    const AssetImage *image;
    const AssetImage *selected;
    // True puts the button in the lower list, m_actionBox, false in the upper one, m_toolBox.
    bool action;
    // False still creates the button, only hidden, so that the buttons keep the same positions as
    // the table's entries.
    bool shown;
};

// m_toolButtons is filled in this order, and updateTexts() and updateToolGroups() read both by one
// index. Entries can be moved or added here, but a button put in that list from elsewhere would
// break the match.
const ToolSpec kTools[] = {
    {"wbCursorBox", "", "WBShapesToolBar_SelectTool", &EmbedUtil::WB_CURSOR, &EmbedUtil::WB_CURSOR_SELECT, false, true},
    {"wbPenBox", "wbPen", "WBShapesToolBar_HighlighterTool", &EmbedUtil::WB_PEN, &EmbedUtil::WB_PEN_SELECT, false, true},
    {"wbArrowBox", "wbArrow", "WBShapesToolBar_ArrowTool", &EmbedUtil::WB_ARROW, &EmbedUtil::WB_ARROW_SELECT, false, true},
    {"wbFontBox", "wbFont", "WBShapesToolBar_WordTool", &EmbedUtil::WB_FONT, &EmbedUtil::WB_FONT_SELECT, false, false},
    {"wbLineBox", "wbLine", "WBShapesToolBar_LineShape", &EmbedUtil::WB_LINE, &EmbedUtil::WB_LINE_SELECT, false, true},
    {"wbEllipseBox", "wbEllipse", "WBShapesToolBar_EllipseShape", &EmbedUtil::WB_ELLIPSE, &EmbedUtil::WB_ELLIPSE_SELECT,
     false, true},
    {"wbRectangleShapeBox", "wbRectangleShape", "WBShapesToolBar_RectangleShape", &EmbedUtil::WB_RECTANGLE,
     &EmbedUtil::WB_RECTANGLE_SELECT, false, true},
    {"wbRoundRectangleShapeBox", "wbRoundRectangleShape", "WBShapesToolBar_RoundRectangleShape",
     &EmbedUtil::WB_ROUND_RECTANGLE, &EmbedUtil::WB_ROUND_RECTANGLE_SELECT, false, false},
    {"wbUndoBox", nullptr, "WBShapesToolBar_UndoAction", &EmbedUtil::WB_UNDO, nullptr, true, false},
    {"wbRedoBox", nullptr, "WBShapesToolBar_RedoAction", &EmbedUtil::WB_REDO, nullptr, true, false},
    {"wbPointerBox", "wbPointer", "WBShapesToolBar_PointerTool", &EmbedUtil::ICO_POINTER, &EmbedUtil::ICO_POINTER, true, false},
    {"wbEraserBox", "wbEraser", "WBShapesToolBar_DeleteSelectedShapesAction", &EmbedUtil::WB_ERASER,
     &EmbedUtil::WB_ERASER_SELECT, true, true},
    {"wbBrushBox", nullptr, "WBShapesToolBar_Trash", &EmbedUtil::WB_BRUSH, nullptr, true, true},
    {"wbRubberBox", "wbRubber", "WBShapesToolBar_Rubber", &EmbedUtil::WB_RUBBER, &EmbedUtil::WB_RUBBER_SELECT, true, true},
};

// The text styles and their pen settings.
const std::pair<const char *, const char *> kTextStyles[] = {
    {"bold", "wbTextBold"}, {"italic", "wbTextItalic"}, {"underline", "wbTextUnderline"}, {"bullet", "wbTextBullet"}};
// In the order of kTextStyles: picture, style name, toggle and the flags in updatePenBoxes() share
// one index from 0 to 3.
const AssetImage *const kTextStyleImages[] = {&EmbedUtil::FONT_B, &EmbedUtil::FONT_I, &EmbedUtil::FONT_U,
                                              &EmbedUtil::FONT_BULLET};

QString colourCss(double colour)
{
    // Padded with zeros to six hexadecimal digits: 0xFF has to read #0000ff, since #ff is no
    // colour in a style sheet.
    return QStringLiteral("#%1").arg(StrokeItem::colourOf(colour), 6, 16, QLatin1Char('0'));
}

// A stretched picture behind a widget's content.
QLabel *backgroundPicture(QWidget *parent, const QPixmap &pixmap)
{
    auto *picture = new QLabel(parent);
    picture->setPixmap(pixmap);
    picture->setScaledContents(true);
    // The pointer passes through to the widget behind, so a click on a tab head's picture counts
    // as a click on the head.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->lower();
    return picture;
}

// The group of tab heads: as wide as the heads on show, each 100 wide with a gap of 5. Where the
// top row has no room for them beside its buttons, the group gives way and its heads share
// what is left (their titles shorten), so the buttons stand whole and every board stays in reach;
// it never gets narrower than the heads' titles need to show their boards' numbers.
class TabHeadGroup : public QWidget
{
public:
    static constexpr int kHeadWidth = 100;
    static constexpr int kHeadGap = 5;

    using QWidget::QWidget;
    // The heads in their order, and the cover laid over all of them.
    void setParts(const QList<QWidget *> &heads, QWidget *cover)
    {
        m_heads = heads;
        m_cover = cover;
    }
    void showHeads(int count)
    {
        m_shown = count;
        for (int k = 0; k < m_heads.size(); ++k)
            setShownInLayout(m_heads[k], k < count, k < count);
        // The last head has no gap after it: one head gives 100, two 205, three 310. The same
        // number serves as the size hint, so the group asks for its full width but can be squeezed
        // by the row.
        setMaximumWidth(count * (kHeadWidth + kHeadGap) - kHeadGap);
        updateGeometry();
        // Placed by hand as well, because no resize event comes when the group's width happens to
        // stay the same.
        placeHeads();
    }
    QSize sizeHint() const override { return {maximumWidth(), height()}; }
    QSize minimumSizeHint() const override
    {
        // The heads share one width, so the widest of the shown titles' least widths sets it. With
        // a least width of 20 and three heads the group needs 3 * 20 + 2 * 5 = 70.
        int least = 0;
        for (int k = 0; k < m_shown && k < m_heads.size(); ++k)
            if (const auto *title = m_heads[k]->findChild<ElidedLabel *>(QString(), Qt::FindDirectChildrenOnly))
                least = std::max(least, title->minimumSizeHint().width());
        return {m_shown * least + (m_shown - 1) * kHeadGap, height()};
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        placeHeads();
    }

private:
    void placeHeads()
    {
        // Width per head including its gap. The extra gap in the dividend stands for the one
        // missing after the last head: at full width 315 / 3 = 105, so heads of 100; squeezed to
        // 220, 225 / 3 = 75, so heads of 70 at 0, 75 and 150. max() guards against a division by
        // zero.
        const int step = std::min(kHeadWidth + kHeadGap, (width() + kHeadGap) / std::max(1, m_shown));
        for (int k = 0; k < m_shown && k < m_heads.size(); ++k) {
            m_heads[k]->setGeometry(k * step, 0, std::max(0, step - kHeadGap), height());
            // A head has no layout of its own, so its picture and title are stretched over it
            // here.
            for (QWidget *part : m_heads[k]->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                part->setGeometry(m_heads[k]->rect());
        }
        if (m_cover)
            m_cover->setGeometry(rect());
    }

    QList<QWidget *> m_heads;
    QWidget *m_cover = nullptr;
    int m_shown = 1;
};

// A value box of the bars: at least 60 wide, and never narrower than its value and arrow.
class ValueBox : public QFrame
{
public:
    using QFrame::QFrame;
    // expandedTo() takes the larger value in each direction, so a long value widens the box past
    // 60 but a short one does not shrink it below.
    QSize sizeHint() const override { return QFrame::sizeHint().expandedTo(kLeast); }
    QSize minimumSizeHint() const override { return QFrame::minimumSizeHint().expandedTo(kLeast); }

private:
    static constexpr QSize kLeast{60, 30};
};

// The zoom box's value asks for the room of the widest zoom it can show, so the box keeps one
// width whatever the zoom; the zoom menu takes the box's width, and each of its rows then holds
// its whole text (fit size shown in the box included).
class ZoomValueLabel : public QLabel
{
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return QLabel::sizeHint().expandedTo(QSize(widest(), 0)); }
    QSize minimumSizeHint() const override { return QLabel::minimumSizeHint().expandedTo(QSize(widest(), 0)); }

private:
    int widest() const
    {
        // Measured as the label measures its own text.
        int widest = 0;
        for (const UIWBScaleMenu::Choice &choice : UIWBScaleMenu::choices()) {
            const QString text = UIWBScaleMenu::zoomText(choice.value);
            // The large rectangle only gives the text room; what counts is the text's own width,
            // and the widest of the choices wins.
            widest = std::max(widest, fontMetrics().boundingRect(0, 0, 2000, 2000, int(alignment()), text).width());
        }
        return widest + 2 * margin();
    }
};

QWidget *filledBox(QWidget *parent, const QString &styleName)
{
    auto *box = new QWidget(parent);
    StyleClass::fill(box, styleName);
    return box;
}

bool isPresenter()
{
    const auto self = model()->currentUser();
    return self && self->userType() == WhiteBoardRights::PRESENTER_TYPE;
}

bool holdsMicrophone()
{
    const auto self = model()->currentUser();
    const auto speaker = model()->currentMicUser();
    // Compared by id, not by object, so a separate record of the same user still counts; without a
    // user or a speaker the answer is no.
    return self && speaker && speaker->id() == self->id();
}

} // namespace

UITabNavigator::UITabNavigator(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tabNavigator"));
    m_topStrip = new QWidget(this);
    m_pageArea = filledBox(this, QStringLiteral("whiteBox"));
    m_propertyStrip = filledBox(this, QStringLiteral("toolStrip"));
    m_tabs = new QStackedWidget(m_pageArea);
    auto *pageLayout = new QVBoxLayout(m_pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(m_tabs);
    // The builders come before takeClicks() and bindModel(), because the click rules and the
    // update methods use the widgets made here without checking for null.
    buildTabRow();
    buildPropertyBar();
    buildToolColumn();
    takeClicks();
    bindModel();
    // The room's own tooltip view shows the tooltip texts.
    for (QWidget *target : {static_cast<QWidget *>(m_imgUp), static_cast<QWidget *>(m_imgDown),
                            static_cast<QWidget *>(m_imgShareFile), static_cast<QWidget *>(m_imgCamPhoto),
                            static_cast<QWidget *>(m_imgScreenShot), static_cast<QWidget *>(m_imgAddWB),
                            m_toolHead, m_btnUpBox, m_btnDownBox, m_toolColumnCover})
        ToolTipHost::install(target, ToolTipHost::textTip(0));
    // The last button of the row sits at the window's edge while the right-hand panel is folded
    // away: its tip then opens to the left of the pointer.
    ToolTipHost::install(m_imgDeleteWB, ToolTipHost::textTip(0), [this]() -> ToolTipHost::Placement {
        const QWidget *right = model()->uiRight();
        if (right && right->width() == 0)
            return {nullptr, 30, 0, true, false};
        return {};
    });
    for (UIWBImageButton *button : std::as_const(m_toolButtons))
        ToolTipHost::install(button, ToolTipHost::textTip(0));
    // Made known to the model only after the widgets exist, so code that reaches the navigator
    // through the model finds it whole.
    model()->setUiTabNavigator(this);
    layoutChildren();
}

UITabNavigator::~UITabNavigator() = default;

// ---------------------------------------------------------------- construction

void UITabNavigator::buildTabRow()
{
    backgroundPicture(m_topStrip, AssetCatalogue::resources_tab_head_bg.pixmap());
    auto *row = new QHBoxLayout(m_topStrip);
    // The tool column lies over the left end of this strip, so the row starts beyond it.
    row->setContentsMargins(kToolColumnWidth, 0, 0, 0);
    row->setSpacing(0);

    m_tabHeadGroup = new TabHeadGroup(m_topStrip);
    m_tabHeadGroup->setFixedHeight(35);
    for (int k = 0; k < kTabCount; ++k) {
        auto *head = new QWidget(m_tabHeadGroup);
        head->setObjectName(QStringLiteral("tabHead%1").arg(k));

        head->setCursor(Qt::PointingHandCursor);
        auto *picture = backgroundPicture(head, QPixmap());
        picture->setObjectName(QStringLiteral("tabPicture"));
        picture->setGeometry(head->rect());
        auto *title = new ElidedLabel(head);
        title->setObjectName(QStringLiteral("tn%1").arg(k));
        title->setAlignment(Qt::AlignCenter);
        // A head too narrow for its title shows the board's number alone.
        title->setShortText(QString::number(k + 1));
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_tabHeads << head;
        m_tabTitles << title;
    }
    // Made after the heads and so stacked above them: while it shows, for a user without drawing
    // rights, it takes the clicks meant for the heads.
    m_tabHeadCover = filledBox(m_tabHeadGroup, QStringLiteral("background-color: rgba(204, 204, 204, 20);"));
    static_cast<TabHeadGroup *>(m_tabHeadGroup)->setParts(m_tabHeads, m_tabHeadCover);
    row->addWidget(m_tabHeadGroup, 0, Qt::AlignBottom);
    row->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(kHeaderGap / 2, 0, kHeaderGap / 2, 0);
    buttons->setSpacing(kHeaderGap);
    m_imgUp = new UIWBImageButton(&EmbedUtil::ICO_UP, &EmbedUtil::ICO_UP_HOVER, nullptr, {}, m_topStrip);
    m_imgDown = new UIWBImageButton(&EmbedUtil::ICO_DOWN, &EmbedUtil::ICO_DOWN_HOVER, nullptr, {}, m_topStrip);
    m_pBox = valueBox(m_topStrip, &m_pageLabel);
    // The zoom label is made here without a parent and handed over; valueBox() makes it a child of
    // the box.
    m_sBox = valueBox(m_topStrip, &m_scaleLabel, new ZoomValueLabel);
    m_imgUp->setObjectName(QStringLiteral("imgUp"));
    m_imgDown->setObjectName(QStringLiteral("imgDown"));
    m_pBox->setObjectName(QStringLiteral("pBox"));
    m_sBox->setObjectName(QStringLiteral("sBox"));
    // The page and scale read in the labels' ordinary size, not the value boxes' large text.
    StyleClass::set(m_pageLabel, QString());
    StyleClass::set(m_scaleLabel, QString());
    m_imgShareFile = new UIWBImageButton(&EmbedUtil::BTN_SHAREFILE, &EmbedUtil::BTN_SHAREFILE_HOVER, nullptr, {}, m_topStrip);
    m_imgCamPhoto = new UIWBImageButton(&EmbedUtil::ICO_CAM_PHOTO, &EmbedUtil::ICO_CAM_PHOTO_HOVER, nullptr, {}, m_topStrip);
    m_imgShareFile->setObjectName(QStringLiteral("imgShareFile"));
    m_imgCamPhoto->setObjectName(QStringLiteral("imgCamPhoto"));
    m_imgScreenShot =
        new UIWBImageButton(&EmbedUtil::BTN_SCREEN_SHOT, &EmbedUtil::BTN_SCREEN_SHOT_HOVER, nullptr, {}, m_topStrip);
    m_imgScreenShot->setObjectName(QStringLiteral("imgScreenShot"));
    m_imgAddWB = new UIWBImageButton(&EmbedUtil::BTN_ADD_WB, &EmbedUtil::BTN_ADD_WB_HOVER, nullptr, {}, m_topStrip);
    m_imgAddWB->setObjectName(QStringLiteral("imgAddWB"));
    m_imgDeleteWB = new UIWBImageButton(&EmbedUtil::BTN_DELETE_WB, &EmbedUtil::BTN_DELETE_WB_HOVER, nullptr, {}, m_topStrip);
    m_imgDeleteWB->setObjectName(QStringLiteral("imgDeleteWB"));
    for (QWidget *w : {static_cast<QWidget *>(m_imgUp), static_cast<QWidget *>(m_pBox), static_cast<QWidget *>(m_imgDown),
                       static_cast<QWidget *>(m_sBox), static_cast<QWidget *>(m_imgShareFile),
                       static_cast<QWidget *>(m_imgCamPhoto), static_cast<QWidget *>(m_imgScreenShot),
                       static_cast<QWidget *>(m_imgAddWB), static_cast<QWidget *>(m_imgDeleteWB)})
        buttons->addWidget(w, 0, Qt::AlignVCenter);
    row->addLayout(buttons);
    row->addSpacing(1);

    connect(m_imgUp, &UIWBImageButton::clicked, this, &UITabNavigator::upClick);
    connect(m_imgDown, &UIWBImageButton::clicked, this, &UITabNavigator::downClick);
    connect(m_imgShareFile, &UIWBImageButton::clicked, this, &UITabNavigator::wbShareFile);
    connect(m_imgScreenShot, &UIWBImageButton::clicked, this, &UITabNavigator::wbScreenShot);
    connect(m_imgCamPhoto, &UIWBImageButton::clicked, this, &UITabNavigator::wbPhotograph);
    connect(m_imgAddWB, &UIWBImageButton::clicked, this, &UITabNavigator::addWBTab);
    connect(m_imgDeleteWB, &UIWBImageButton::clicked, this, &UITabNavigator::deleteWBTab);
    m_topButtons = buttons;
}

// Makes a clickable box with an arrow at its right end. A null valueLabel leaves out the text, as
// for the two colour boxes, which show their value as a background. Otherwise the label goes out
// through valueLabel: the one passed in, or a plain new one, in both cases owned by the box.
QFrame *UITabNavigator::valueBox(QWidget *parent, QLabel **valueLabel, QLabel *label)
{
    auto *box = new ValueBox(parent);
    StyleClass::set(box, QStringLiteral("borderBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setFixedHeight(30);
    box->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(2, 0, 5, 0);
    row->setSpacing(0);
    if (valueLabel) {
        *valueLabel = label ? label : new QLabel;
        (*valueLabel)->setParent(box);
        (*valueLabel)->setTextFormat(Qt::PlainText);
        StyleClass::set(*valueLabel, QStringLiteral("lw"));
        (*valueLabel)->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(*valueLabel);
    }
    row->addStretch(1);
    auto *arrow = new QLabel(box);
    arrow->setPixmap(EmbedUtil::ICO_DOWN_ARROW.pixmap());
    // Like the value label, the arrow lets the pointer through, so a click on it reaches the box,
    // which is what takeClicks() watches.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(arrow);
    return box;
}

// Starts a captioned group and adds its caption to m_captions. updateTexts() gives the captions
// their texts by position, so the order of the calls in buildPropertyBar() has to match the keys
// there.
QWidget *UITabNavigator::group(QWidget *parent, QLabel **caption)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // In a bar too narrow for the whole captions they shorten with an ellipsis (see
    // fitHeaderRows()); the boxes always stand whole.
    *caption = new ElidedLabel(box);
    row->addWidget(*caption, 0, Qt::AlignVCenter);
    m_captions << *caption;
    return box;
}

void UITabNavigator::buildPropertyBar()
{
    auto *bar = new QHBoxLayout(m_propertyStrip);
    bar->setContentsMargins(2 * kHeaderGap, 0, 0, 0);
    bar->setSpacing(kHeaderGap);
    // Receives each caption in turn and is not read here: m_captions keeps them.
    QLabel *caption = nullptr;
    const auto addBox = [&](QWidget *groupBox, QFrame *box) {
        groupBox->layout()->addWidget(box);
        bar->addWidget(groupBox);
    };
    m_wbColorBox = group(m_propertyStrip, &caption);
    m_cBox = valueBox(m_wbColorBox, nullptr);
    addBox(m_wbColorBox, m_cBox);
    m_wbFillingColorBox = group(m_propertyStrip, &caption);
    m_fcBox = valueBox(m_wbFillingColorBox, nullptr);
    addBox(m_wbFillingColorBox, m_fcBox);
    m_wbBorderBox = group(m_propertyStrip, &caption);
    m_bBox = valueBox(m_wbBorderBox, &m_bLabel);
    m_bBox->setObjectName(QStringLiteral("bBox"));
    addBox(m_wbBorderBox, m_bBox);
    m_wbOpacityBox = group(m_propertyStrip, &caption);
    m_oBox = valueBox(m_wbOpacityBox, &m_oLabel);
    addBox(m_wbOpacityBox, m_oBox);
    m_wbFontSizeBox = group(m_propertyStrip, &caption);
    bar->addWidget(m_wbFontSizeBox);
    m_textStyleBox = group(m_propertyStrip, &caption);
    for (int i = 0; i < 4; ++i) {
        auto *toggle = new QLabel(m_textStyleBox);
        toggle->setFixedSize(30, 22);
        toggle->setAlignment(Qt::AlignCenter);
        toggle->setPixmap(kTextStyleImages[i]->pixmap());
        toggle->setCursor(Qt::PointingHandCursor);
        toggle->setAttribute(Qt::WA_Hover);
        // The filter brings enter and leave events to eventFilter(); clicks come separately
        // through takeClicks().
        toggle->installEventFilter(this);
        m_textStyleBox->layout()->addWidget(toggle);
        m_styleToggles << toggle;
    }
    bar->addWidget(m_textStyleBox);

    // The notice stack: nothing, the handwriting notice, the screen-share notice.
    m_statusStack = new QStackedWidget(m_propertyStrip);
    m_statusStack->addWidget(new QWidget(m_statusStack));
    const auto notice = [this](QLabel **textLabel, QLabel **link) {
        auto *page = new QWidget(m_statusStack);
        auto *row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 2, 0);
        row->setSpacing(0);
        row->addStretch(1);
        *textLabel = new QLabel(page);
        (*textLabel)->setTextFormat(Qt::PlainText);
        *link = new QLabel(page);
        (*link)->setTextFormat(Qt::PlainText);
        (*link)->setCursor(Qt::PointingHandCursor);
        StyleClass::set(*link, QStringLiteral("playLink"));
        row->addWidget(*textLabel, 0, Qt::AlignVCenter);
        row->addWidget(*link, 0, Qt::AlignVCenter);
        m_statusStack->addWidget(page);
    };
    // The order of the two calls gives the pages their numbers: 0 is the empty page above, 1
    // handwriting, 2 screen sharing, as updateStatus() selects them.
    notice(&m_handwriteText, &m_handwriteLink);
    notice(&m_shareScreenText, &m_shareScreenLink);
    // The notices take what the boxes leave: their texts never push the boxes below their size.
    m_statusStack->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(m_statusStack, 1);
}

void UITabNavigator::buildToolColumn()
{
    m_toolColumn = filledBox(this, QStringLiteral("toolStrip"));
    auto *column = new QVBoxLayout(m_toolColumn);
    // The column reaches up to the top edge of the navigator; the margin starts its contents below
    // the first header row.
    column->setContentsMargins(0, kHeaderHeight, 0, 0);
    column->setSpacing(0);
    m_toolHead = new QWidget(m_toolColumn);
    m_toolHead->setFixedHeight(40);
    m_toolHead->setCursor(Qt::PointingHandCursor);
    backgroundPicture(m_toolHead, AssetCatalogue::resources_tool_bg_head.pixmap())->setGeometry(0, 0, 40, 40);
    auto *toolHeadLabel = new ShadowLabel(m_toolHead);
    // A light-blue glow around the caption.
    toolHeadLabel->setShadowShape({0, 0}, 4);
    m_toolHeadLabel = toolHeadLabel;
    m_toolHeadLabel->setTextFormat(Qt::PlainText);
    m_toolHeadLabel->setAlignment(Qt::AlignCenter);
    m_toolHeadLabel->setGeometry(0, 0, 40, 40);
    m_toolHeadLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    StyleClass::set(m_toolHeadLabel, QStringLiteral("plainText toolGlow"));
    column->addWidget(m_toolHead);

    m_toolBox = new QWidget(m_toolColumn);
    m_actionBox = new QWidget(m_toolColumn);
    auto *tools = new QVBoxLayout(m_toolBox);
    auto *actions = new QVBoxLayout(m_actionBox);
    for (QVBoxLayout *list : {tools, actions}) {
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(10);
        list->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    tools->addSpacing(2);
    for (const ToolSpec &spec : kTools) {
        auto *button = new UIWBImageButton(spec.image, nullptr, spec.selected, QSize(30, 30), m_toolColumn);
        button->setObjectName(QString::fromLatin1(spec.box));
        setShownInLayout(button, spec.shown, spec.shown);
        (spec.action ? actions : tools)->addWidget(button, 0, Qt::AlignHCenter);
        const QString box = QString::fromLatin1(spec.box);
        // Clear, undo and redo have no tool code and call their own methods. The other buttons
        // find their code by box name and pass it to chooseTool(). The name is captured by value
        // because the local variable ends with this pass of the loop.
        connect(button, &UIWBImageButton::clicked, this, [this, box] {
            if (box == QLatin1String("wbBrushBox"))
                wbBrush();
            else if (box == QLatin1String("wbUndoBox"))
                wbUndo();
            else if (box == QLatin1String("wbRedoBox"))
                wbRedo();
            else
                for (const ToolSpec &tool : kTools)
                    if (box == QLatin1String(tool.box) && tool.code)
                        chooseTool(QString::fromLatin1(tool.code));
        });
        m_toolButtons << button;
    }
    column->addWidget(m_toolBox);
    column->addWidget(m_actionBox);
    column->addStretch(1);

    // A child of the navigator, beside the column and not in it, so layoutChildren() can raise it
    // above the whole column.
    m_toolColumnCover = filledBox(this, QStringLiteral("background-color: rgba(204, 204, 204, 51);"));

    m_btnUpBox = new QWidget(this);
    m_btnDownBox = new QWidget(this);
    m_btnUp = new UIWBImageButton(&EmbedUtil::BTN_PAGE_UP, &EmbedUtil::BTN_PAGE_UP_HOVER, nullptr, {}, m_btnUpBox);
    m_btnDown = new UIWBImageButton(&EmbedUtil::BTN_PAGE_DOWN, &EmbedUtil::BTN_PAGE_DOWN_HOVER, nullptr, {}, m_btnDownBox);
    // The outer box carries the tooltip and is shown by platform in updateRights(), the button
    // inside by pages and rights in updatePaging(); an arrow is seen when both agree.
    for (auto [box, button] : {std::pair{m_btnUpBox, m_btnUp}, std::pair{m_btnDownBox, m_btnDown}}) {
        box->setFixedSize(40, 50);
        auto *centre = new QHBoxLayout(box);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(button, 0, Qt::AlignCenter);
    }
    connect(m_btnUp, &UIWBImageButton::clicked, this, &UITabNavigator::upClick);
    connect(m_btnDown, &UIWBImageButton::clicked, this, &UITabNavigator::downClick);
}

// Hidden tools are found too; an unknown name gives null.
UIWBImageButton *UITabNavigator::toolButton(const QString &boxName) const
{
    for (UIWBImageButton *button : m_toolButtons)
        if (button->objectName() == boxName)
            return button;
    return nullptr;
}

void UITabNavigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void UITabNavigator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The controls take their styled sizes when they are first shown.
    fitHeaderRows();
}

// Places the children by hand, as the navigator itself has no layout. Two header rows come first,
// then the pages, with the tool column at the left over the full height. max() keeps the sizes
// from going negative while the navigator is smaller than its headers or the column.
void UITabNavigator::layoutChildren()
{
    const int w = width(), h = height();
    m_topStrip->setGeometry(0, 0, w, kHeaderHeight);
    // The background picture is the strip's lowest child, so a search by type alone finds it
    // first.
    if (auto *picture = m_topStrip->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        picture->setGeometry(m_topStrip->rect());
    m_pageArea->setGeometry(kToolColumnWidth, 2 * kHeaderHeight, std::max(0, w - kToolColumnWidth),
                            std::max(0, h - 2 * kHeaderHeight));
    m_propertyStrip->setGeometry(kToolColumnWidth, kHeaderHeight, std::max(0, w - kToolColumnWidth), kHeaderHeight);
    m_toolColumn->setGeometry(0, 0, kToolColumnWidth, h);
    m_toolColumnCover->setGeometry(0, kHeaderHeight, kToolColumnWidth, h);
    // Somewhat below the middle: a height of 685 gives (685 - 85) / 2 + 60 = 360 for the top of
    // both arrow boxes.
    const int arrowY = int((h - 85) * 0.5 + 60);
    m_btnUpBox->move(47, arrowY);
    m_btnDownBox->move(w - 60, arrowY);
    // The order matters: the column covers the left end of the top strip, its cover must lie above
    // it to take the pointer, and the arrows lie above the pages.
    m_toolColumn->raise();
    m_toolColumnCover->raise();
    m_btnUpBox->raise();
    m_btnDownBox->raise();
    fitHeaderRows();
}

// ---------------------------------------------------------------- bindings

void UITabNavigator::bindModel()
{
    // Run when the user, the speaker, the platform or one of the watched user fields changes.
    // updatePaging() is needed beside updateRights() because the page buttons are greyed or hidden
    // by the same right.
    const auto rights = [this] {
        updateRights();
        updatePaging();
        updateStatus();
        // A page menu opened with the right goes with it.
        if (!WhiteBoardRights::hasDrawingRights(model()))
            closePageMenu();
    };
    ViewBinding::onModel(this, {QStringLiteral("currentUser"), QStringLiteral("currentMicUser"),
                                QStringLiteral("currentPlatform")},
                         rights);
    // The binding above notices another user taking the place of the current one; this one notices
    // changes inside the user's record.
    ViewBinding::onUser(this, {QStringLiteral("userType"), QStringLiteral("id"), QStringLiteral("visitor"),
                               QStringLiteral("roomAdmin"), QStringLiteral("limitManageFlag")},
                        rights);
    // The pen boxes depend on the tool as well: with the text tool the colour box shows the fill
    // colour.
    ViewBinding::onModel(this, {QStringLiteral("wbSelectTool")}, [this] {
        updateToolGroups();
        updatePenBoxes();
    });
    ViewBinding::onModel(this, {QStringLiteral("currentSOFile")}, [this] { currentSOFileListener(model()->currentSOFile()); });
    ViewBinding::onModel(this, {QStringLiteral("currentShareScreenUser"), QStringLiteral("currentServerHandwrite"),
                                QStringLiteral("currentMicHandwrite")},
                         [this] { updateStatus(); });
    ViewBinding::onRoom(this, {QStringLiteral("wbScale")}, [this] { updateScale(); });
    // Scale, notices and the cover's tooltip are composed by their own methods, so these run again
    // beside updateTexts().
    ViewBinding::onLang(this, [this] {
        updateTexts();
        updateScale();
        updateStatus();
        updateRights();
    });
    BaseModelLocator *pen = BaseModelLocator::getInstance();
    for (const char *setting : {"wbLineColor", "wbFillColor", "wbLineSize", "wbFillAlpha", "wbTextBold", "wbTextItalic",
                                "wbTextUnderline", "wbTextBullet"})
        platform::binding::bind(pen, QString::fromLatin1(setting), this, [this] { updatePenBoxes(); });
    // Fires when another page becomes current, not when a page is merely added behind it. The call
    // below draws the heads for the first time.
    connect(m_tabs, &QStackedWidget::currentChanged, this, &UITabNavigator::updateTabHeads);
    updateTabHeads();
}

void UITabNavigator::updateTexts()
{
    // One key for each group() call in buildPropertyBar(), in the same order: six captions, six
    // keys. A seventh group without a key here would read past the end of the array.
    const char *const captionKeys[] = {"WBPropertiesToolBar_Color", "WBPropertiesToolBar_FillingColor",
                                       "WBPropertiesToolBar_LineThickness", "WBPropertiesToolBar_Opacity",
                                       "Public_Size", "Public_Style"};
    for (int i = 0; i < m_captions.size(); ++i)
        m_captions[i]->setText(text(QString::fromLatin1(captionKeys[i])));
    for (int k = 0; k < kTabCount; ++k)
        m_tabTitles[k]->setText(text(QStringLiteral("Public_Whiteboard")) + QString::number(k + 1));
    m_toolHeadLabel->setText(text(QStringLiteral("WBShapesToolBar_Tool")));
    // isHidden() tells whether the tool box itself was hidden; isVisible() would also be false
    // while the navigator is not on screen yet, and the wrong text would show.
    m_toolHead->setToolTip(text(m_toolBox->isHidden() ? QStringLiteral("WBShapesToolBar_ShowToolTip")
                                                      : QStringLiteral("WBShapesToolBar_HideToolTip")));
    for (int i = 0; i < m_toolButtons.size(); ++i)
        m_toolButtons[i]->setToolTip(text(QString::fromLatin1(kTools[i].tooltip)));
    m_imgUp->setToolTip(text(QStringLiteral("UIRoom_Previous")));
    m_imgDown->setToolTip(text(QStringLiteral("UIRoom_Next")));
    m_imgShareFile->setToolTip(text(QStringLiteral("UIRoom_ShareFile")));
    m_imgCamPhoto->setToolTip(text(QStringLiteral("WBShapesToolBar_CamPhoto")));
    m_imgScreenShot->setToolTip(text(QStringLiteral("ScreenShot_Tip")));
    m_imgAddWB->setToolTip(text(QStringLiteral("UIRoom_AddWhiteBoard")));
    m_imgDeleteWB->setToolTip(text(QStringLiteral("UIRoom_DeleteWhiteBoard")));
    m_handwriteLink->setText(text(QStringLiteral("UITabNavigator_EnterHandwrite")));
    m_shareScreenLink->setText(text(QStringLiteral("UITabNavigator_EnterShareScreen")));
    // The tips of the side arrows depend on whether the arrows show, so they are set there.
    updatePaging();
}

void UITabNavigator::updateScale()
{
    const auto room = model()->currentRoom();
    m_scaleLabel->setText(UIWBScaleMenu::zoomText(room ? room->wbScale() : 1));
    fitHeaderRows();
}

void UITabNavigator::updateRights()
{
    const auto self = model()->currentUser();
    const bool rights = WhiteBoardRights::hasDrawingRights(model());
    setShownInLayout(m_tabHeadCover, !rights, !rights);
    setShownInLayout(m_toolColumnCover, !rights, !rights);
    // Tools the user may not use look disabled, and the cover over them, which takes the
    // pointer, says why.
    for (UIWBImageButton *button : std::as_const(m_toolButtons))
        button->setGreyed(!rights);
    m_toolColumnCover->setToolTip(rights ? QString() : text(QStringLiteral("WBShapesToolBar_NoDrawingRight")));
    setShownInLayout(m_imgAddWB, isPresenter(), isPresenter());
    setShownInLayout(m_imgDeleteWB, isPresenter(), isPresenter());
    // Hidden for a visitor alone; it stays while no user is known.
    const bool camera = !self || self->visitor() != 1;
    setShownInLayout(m_imgCamPhoto, camera, camera);
    // Needs platform "1" and a user who either holds the management right or has the microphone.
    const bool screenShot = model()->currentPlatform() == QLatin1String("1") && self &&
                            (ManagementRight::holds(self) || holdsMicrophone());
    setShownInLayout(m_imgScreenShot, screenShot, screenShot);
    const bool mobile = model()->currentPlatform() != QLatin1String("0") && model()->currentPlatform() != QLatin1String("1");
    m_btnUpBox->setVisible(mobile);
    m_btnDownBox->setVisible(mobile);
    layoutChildren();
}

void UITabNavigator::updateTabHeads()
{
    const int count = m_tabs->count();
    // At least one head shows, even before the first page exists, and no more than three. The cast
    // holds because buildTabRow() makes the group of this type.
    static_cast<TabHeadGroup *>(m_tabHeadGroup)->showHeads(std::clamp(count, 1, kTabCount));
    for (int k = 0; k < kTabCount; ++k) {
        // Found by name, as the title is a child of the head too. With no page currentIndex() is
        // -1, so no head gets the selected picture.
        if (auto *picture = m_tabHeads[k]->findChild<QLabel *>(QStringLiteral("tabPicture")))
            picture->setPixmap(k == m_tabs->currentIndex() ? EmbedUtil::WB_TAB_SELECT.pixmap() : EmbedUtil::WB_TAB_GRAY.pixmap());
    }
    fitHeaderRows();
}

// Chooses the property groups for the tool. A line shows thickness and opacity; an ellipse or a
// rectangle adds the filling colour; the text tool trades thickness and opacity for size and
// style. The colour group is not touched here.
void UITabNavigator::updateToolGroups()
{
    const QString tool = model()->wbSelectTool();
    const bool font = tool == QLatin1String("wbFont");
    const bool filled = tool == QLatin1String("wbEllipse") || tool == QLatin1String("wbRectangleShape") ||
                        tool == QLatin1String("wbRoundRectangleShape");
    setShownInLayout(m_wbFillingColorBox, filled, filled);
    setShownInLayout(m_wbBorderBox, !font, !font);
    setShownInLayout(m_wbOpacityBox, !font, !font);
    setShownInLayout(m_wbFontSizeBox, font, font);
    setShownInLayout(m_textStyleBox, font, font);
    for (int i = 0; i < m_toolButtons.size(); ++i)
        m_toolButtons[i]->setSelected(kTools[i].code && tool == QLatin1String(kTools[i].code));
    fitHeaderRows();
}

void UITabNavigator::updatePenBoxes()
{
    const BaseModelLocator *pen = BaseModelLocator::getInstance();
    const bool font = model()->wbSelectTool() == QLatin1String("wbFont");
    // The boxes show the pen's own colours; their border is the class's.
    const QString frame = QStringLiteral("QFrame { background-color: %1; }");
    // Text is coloured by the pen's fill colour, other tools by its line colour.
    m_cBox->setStyleSheet(frame.arg(colourCss(font ? pen->wbFillColor() : pen->wbLineColor())));
    m_fcBox->setStyleSheet(frame.arg(colourCss(pen->wbFillColor())));
    m_bLabel->setText(QString::number(pen->wbLineSize()));
    // A fraction shown as a percentage: 0.5 reads 50.
    m_oLabel->setText(QString::number(pen->wbFillAlpha() * 100));
    const bool styles[] = {pen->wbTextBold(), pen->wbTextItalic(), pen->wbTextUnderline(), pen->wbTextBullet()};
    for (int i = 0; i < 4; ++i)
        StyleClass::set(m_styleToggles[i], styles[i] ? QStringLiteral("memuHover") : QString());
    // The thickness and opacity values may widen their boxes.
    fitHeaderRows();
}

void UITabNavigator::updateStatus()
{
    const auto sharer = model()->currentShareScreenUser();
    const auto serverHand = model()->currentServerHandwrite();
    const auto micHand = model()->currentMicHandwrite();
    // Screen sharing comes before handwriting when both are under way, since the stack shows one
    // page at a time.
    m_statusStack->setCurrentIndex(sharer ? 2 : (serverHand || micHand) ? 1 : 0);
    if (sharer)
        m_shareScreenText->setText(QLatin1Char('[') + sharer->name() + QLatin1Char(']') +
                                   text(QStringLiteral("UITabNavigator_DoingShareScreen")));
    const auto bracket = [](const qvlive::UserPtr &user) {
        return user ? QLatin1Char('[') + user->name() + QLatin1Char(']') : QString();
    };
    // Both writers are named when there are two, "[A] [B]" before the notice; a missing one adds
    // nothing but the blank.
    m_handwriteText->setText(bracket(serverHand) + QLatin1Char(' ') + bracket(micHand) +
                             text(QStringLiteral("UUITabNavigator_DoingHandwrite")));
}

void UITabNavigator::updatePaging()
{
    const bool rights = WhiteBoardRights::hasDrawingRights(model());
    // There are pages to turn only while m_pageList holds a value; the buttons and side arrows go
    // by that, and the page box also needs a current file record.
    const bool pages = m_pageList.has_value();
    setShownInLayout(m_imgUp, pages, pages);
    setShownInLayout(m_imgDown, pages, pages);
    m_imgUp->setGreyed(!rights);
    m_imgDown->setGreyed(!rights);
    const platform::Value record = model()->currentSOFile();
    const bool pBoxShown = !record.isNullish() && pages;
    setShownInLayout(m_pBox, pBoxShown, pBoxShown);
    // Reads like 3/12. Without a record the old text stays, but the box is hidden then.
    if (!record.isNullish())
        m_pageLabel->setText(FieldSource::toText(record.get(QStringLiteral("currentCount"))) + QLatin1Char('/') +
                             FieldSource::toText(record.get(QStringLiteral("count"))));
    // The side arrows vanish without the drawing right, while the header's buttons stay and turn
    // grey.
    m_btnUp->setVisible(pages && rights);
    m_btnDown->setVisible(pages && rights);
    // isVisibleTo() asks whether the arrow would show if its box did. isVisible() would be false
    // while the box or the window is hidden, and the tip would stay empty after it appears.
    m_btnUpBox->setToolTip(m_btnUp->isVisibleTo(m_btnUpBox) ? text(QStringLiteral("UIRoom_Previous")) : QString());
    m_btnDownBox->setToolTip(m_btnDown->isVisibleTo(m_btnDownBox) ? text(QStringLiteral("UIRoom_Next")) : QString());
    fitHeaderRows();
}

// ---------------------------------------------------------------- pointer events

// Where a header row has no room for its controls at their ordinary gaps, the gaps narrow
// (down to kLeastHeaderGap) before anything else gives way: then the captions of the property
// bar shorten and the tab heads give way to the top buttons. Runs once for each change of what
// the rows hold or of their width, before their layouts place the controls; never from the
// rows' own layout passes, which its changes of the gaps set off.
void UITabNavigator::fitHeaderRows()
{
    // Shares the free width among the gaps, between 2 and 10. A slack of 40 over 5 gaps gives 8, a
    // slack of 300 gives 10, and a negative slack, when the controls already overflow, gives 2.
    // max() guards against zero gaps.
    const auto gapFor = [](int slack, int gaps) {
        return std::clamp(slack / std::max(1, gaps), kLeastHeaderGap, kHeaderGap);
    };
    // Sums the wished widths and counts the controls. isHidden() instead of isVisible() lets it
    // work before the window is shown. Widgets with an ignored width, such as the notices, are
    // left out because they take only what remains.
    const auto shownWidths = [](QLayout *layout, int &count) {
        int sum = 0;
        count = 0;
        for (int i = 0; i < layout->count(); ++i) {
            QWidget *w = layout->itemAt(i)->widget();
            if (w && !w->isHidden() && w->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored) {
                sum += w->sizeHint().width();
                ++count;
            }
        }
        return sum;
    };
    // A box layout asks for a new pass on every change of its spacing, even to the same value:
    // only a gap that differs is set.
    const auto setGaps = [](QBoxLayout *row, const QMargins &margins, int gap) {
        row->setContentsMargins(margins);
        if (row->spacing() != gap)
            row->setSpacing(gap);
    };
    int count = 0;
    auto *bar = static_cast<QBoxLayout *>(m_propertyStrip->layout());
    // shownWidths() also sets count, so it must run before the gaps are counted. Three groups make
    // five gaps: two between them, one before the notices, two for the inset.
    const int barSlack = m_propertyStrip->width() - shownWidths(bar, count);
    // Gaps between the groups and before the notices, and the inset of two.
    const int barGap = gapFor(barSlack, count + 2);
    setGaps(bar, QMargins(2 * barGap, 0, 0, 0), barGap);

    // The heads are charged at their full width, 310 for three, so the gaps narrow before the
    // heads do. The 1 is the spacing at the row's right end.
    const int topSlack = m_topStrip->width() - kToolColumnWidth - m_tabHeadGroup->sizeHint().width() - 1 -
        shownWidths(m_topButtons, count);
    // Gaps between the buttons, and the two half gaps at the ends.
    const int topGap = gapFor(topSlack, count);
    setGaps(m_topButtons, QMargins(topGap / 2, 0, topGap / 2, 0), topGap);
}

bool UITabNavigator::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    // The text-style toggles light up under the pointer.
    if (const int toggle = int(m_styleToggles.indexOf(qobject_cast<QWidget *>(watched))); toggle >= 0) {
        // Leaving does not simply clear the class: updatePenBoxes() sets it from the pen, so a
        // style that is switched on stays lit.
        if (type == QEvent::Enter)
            StyleClass::set(m_styleToggles[toggle], QStringLiteral("memuHover"));
        else if (type == QEvent::Leave)
            updatePenBoxes();
    }
    return QWidget::eventFilter(watched, event);
}

void UITabNavigator::takeClicks()
{
    QList<QWidget *> controls = m_tabHeads + m_styleToggles;
    controls << m_pBox << m_sBox << m_cBox << m_fcBox << m_bBox << m_oBox << m_toolHead << m_handwriteLink
             << m_shareScreenLink;
    for (QWidget *control : std::as_const(controls))
        connect(ClickRule::on(control), &ClickRule::clicked, this, [this, control] { clickControl(control); });
    // A double click on a tab head closes its board; its first click alone selects the board.
    for (int head = 0; head < int(m_tabHeads.size()); ++head)
        connect(ClickRule::on(m_tabHeads[head]), &ClickRule::doubleClicked, this, [this, head] { dispatchDeleteTabEvent(head); });
}

void UITabNavigator::clickControl(QWidget *control)
{
    if (const int head = int(m_tabHeads.indexOf(control)); head >= 0) {
        dispatchSelectTabEvent(head);
    } else if (control == m_pBox) {
        // Nothing happens without the right; the handler in bindModel() closes a menu that is open
        // when the right is lost.
        if (WhiteBoardRights::hasDrawingRights(model()))
            showWBPageMenu(m_pBox);
    } else if (control == m_sBox) {
        showWBScaleMenu(m_sBox);
    } else if (control == m_cBox) {
        showWBColorMenu(m_cBox, QStringLiteral("Color"));
    } else if (control == m_fcBox) {
        showWBColorMenu(m_fcBox, QStringLiteral("FillingColor"));
    } else if (control == m_bBox) {
        showWBLineThicknessMenu(m_bBox);
    } else if (control == m_oBox) {
        showWBOpacityMenu(m_oBox);
    } else if (control == m_toolHead) {
        setTool();
    } else if (control == m_handwriteLink || control == m_shareScreenLink) {
        // The room may be gone or of another type; the cast then gives null and the click does
        // nothing.
        if (auto *room = qobject_cast<UIRoom *>(model()->uiRoom().data()))
            control == m_handwriteLink ? room->showHandwrite() : room->showScreenShare();
    } else if (const int toggle = int(m_styleToggles.indexOf(control)); toggle >= 0) {
        // The style name, the first of the pair, is passed on, not the pen setting beside it.
        setWBFontStyle(QString::fromLatin1(kTextStyles[toggle].first));
    }
}

// Finds a board by its page's object name, not by its position in the stack, so the answer does
// not shift when pages are closed and others move up. Null means no page of that name, or a page
// without a board as its direct child.
UIWhiteBoard *UITabNavigator::tabWhiteBoard(double tab) const
{
    const QString name = FieldSource::toText(platform::Value(tab));
    for (int i = 0; i < m_tabs->count(); ++i) {
        const QWidget *page = m_tabs->widget(i);
        if (page->objectName() == name)
            return page->findChild<UIWhiteBoard *>(QString(), Qt::FindDirectChildrenOnly);
    }
    return nullptr;
}

SharedFileBoard *UITabNavigator::tabFileBoard(double tab) const
{
    // A whiteboard is itself a SharedFileBoard, so the pointer converts, and null stays null.
    return tabWhiteBoard(tab);
}
