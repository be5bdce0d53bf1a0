// The workspace's operations: tabs, tools, paging, menus and full screen.

#include "view/whiteboard/UITabNavigator.h"

#include "app/DOZoriDidiro.h"
#include "common/FullScreenUtil.h"
#include "common/PopUpManager.h"
#include "common/UIAlert.h"
#include "event/WhiteBoardTabEvent.h"
#include "framework/BaseModelLocator.h"
#include "platform/device/Clock.h"
#include "platform/events/EventDispatcher.h"
#include "viewkit/ViewSupport.h"
#include "view/share/UICamPhotoWin.h"
#include "view/share/UIShareFileWin.h"
#include "view/whiteboard/UIWBImageButton.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"
#include "whiteboard/UIWBColorMenu.h"
#include "whiteboard/UIWBLineThicknessMenu.h"
#include "whiteboard/UIWBOpacityMenu.h"
#include "whiteboard/UIWBPageMenu.h"
#include "whiteboard/UIWBScaleMenu.h"
#include "whiteboard/UIWhiteBoard.h"
#include "whiteboard/WhiteBoardRights.h"
#include "whiteboard/WhiteBoardUtil.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

using ViewSupport::model;
using ViewSupport::setShownInLayout;
using ViewSupport::text;

namespace {

// Written to FullScreenUtil::kind on entering; exitWhiteBoardFullScreen ends a full screen only
// while this is still the kind.
const QString kWorkspaceFullScreen = QStringLiteral("whiteBoard");
constexpr quint32 kFullScreenBackground = 0xC4EAFF;

// Adding, deleting and selecting all leave through here as a request. Adding and deleting change
// no page on the spot: addWBTab and deleteWBTab only send the event.
void dispatchTabEvent(const QString &type, double tab)
{
    auto event = std::make_shared<WhiteBoardTabEvent>(type);
    event->wbCurrentTab = tab;
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}

// Without a room this answers 0, which is also the tab number deleteWBTab refuses to delete.
double currentTab()
{
    const auto room = model()->currentRoom();
    return room ? room->wbCurrentTab() : 0;
}

// The single menu of a kind, made at its first opening and kept in the room model.
template <typename Menu>
Menu *heldMenu(QWidget *held, void (QvliveModelLocator::*store)(const qvlive::ViewRef &), QWidget *workspace)
{
    // The cast gives null for a missing menu and for a widget of another class, so both cases make
    // a new one.
    auto *menu = qobject_cast<Menu *>(held);
    if (!menu) {
        menu = new Menu;
        (model()->*store)(menu);
        // Only a new menu is hidden and added as a pop-up. A held one is returned as it stands,
        // and the caller places it.
        menu->setVisible(false);
        PopUpManager::addPopUp(menu, workspace, false);
    }
    return menu;
}

} // namespace

// ---------------------------------------------------------------- tabs

UIWhiteBoard *UITabNavigator::addWhiteBoard(const QString &name)
{
    // Keeps page names unique, which page() relies on because it returns the first match.
    if (page(name))
        return nullptr;
    auto *tabPage = new QWidget;
    // The object name is the only place the tab's number is kept: the select and delete requests
    // turn it back into a number, so a page named "2" stands for tab 2.
    tabPage->setObjectName(name);
    auto *layout = new QVBoxLayout(tabPage);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *board = new UIWhiteBoard(name, tabPage);
    layout->addWidget(board);
    m_tabs->addWidget(tabPage);
    // The newest board is remembered even when another tab is showing, so chooseTool and showPage
    // look up the current board again before they use this pointer.
    m_uiWhiteBoard = board;
    board->init();
    updateTabHeads();
    return board;
}

void UITabNavigator::loadWbTab()
{
    const auto pages = model()->wbPageList();
    // A missing list loads nothing. Loading twice adds no doubles, since addWhiteBoard skips a
    // name that is already there.
    for (int i = 0; pages && i < pages->size(); ++i) {
        const platform::Value entry = pages->at(i);
        // An entry is either an object that carries `wbID` or the bare id itself.
        const platform::Value id = entry.isObject() ? entry.get(QStringLiteral("wbID")) : entry;
        addWhiteBoard(FieldSource::toText(id));
    }
}

void UITabNavigator::removeAllPages()
{
    // Index 0 is taken each time because the remaining pages move down after a removal; null from
    // the empty stack ends the loop. removeWidget leaves the page alive, so it is deleted here
    // together with the board inside it, and m_uiWhiteBoard turns null if it pointed there.
    while (QWidget *tabPage = m_tabs->widget(0)) {
        m_tabs->removeWidget(tabPage);
        delete tabPage;
    }
    updateTabHeads();
}

QWidget *UITabNavigator::page(const QString &name) const
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->widget(i)->objectName() == name)
            return m_tabs->widget(i);
    return nullptr;
}

void UITabNavigator::addWBTab()
{
    const int limit = QvliveModelLocator::WHITE_BOARD_MAX_TAB();
    // Counts the pages standing here, not requests still on their way. With a limit of 3, a
    // request goes out at 2 pages and is refused at 3.
    if (m_tabs->count() >= limit) {
        UIAlert::showAlert(text(QStringLiteral("UIRoom_NotExceedWhiteBoard"), {platform::Value(limit)}), 2, true, false);
        return;
    }
    dispatchTabEvent(WhiteBoardTabEvent::ADD_TAB_EVENT, currentTab());
}

void UITabNavigator::deleteWBTab()
{
    // Tab 0 cannot be deleted, and having no room ends here too.
    if (currentTab() == 0) {
        UIAlert::showAlert(text(QStringLiteral("UIRoom_NotDeleteWhiteBoard")), 2, true, false);
        return;
    }
    // The whiteboard the question is about: the answer deletes it only while it is still the
    // room's current one and not the last (and the workspace still stands: the room may have
    // been left with the question open).
    const double asked = currentTab();
    UIAlert::showYesAndNo(text(QStringLiteral("UIRoom_SureDeleteWhiteBoard")), QString(), [self = QPointer(this), asked] {
        // If the question was about tab 2 and the room has moved to tab 1 by the time of the yes,
        // 1 differs from 2 and nothing is sent.
        if (!self || currentTab() <= 0 || currentTab() != asked || self->m_tabs->count() < 2)
            return;
        dispatchTabEvent(WhiteBoardTabEvent::DELETE_TAB_EVENT, asked);
    }, {}, 0, true, false);
}

void UITabNavigator::dispatchSelectTabEvent(int index)
{
    // An index outside the stack gives null and is ignored.
    QWidget *tabPage = m_tabs->widget(index);
    if (!tabPage)
        return;
    // Sends the page's number, not its index. The two part once a tab is gone: with pages "0" and
    // "2", index 1 is tab 2.
    dispatchTabEvent(WhiteBoardTabEvent::SELECT_TAB_EVENT, platform::Value(tabPage->objectName()).toNumber());
    m_tabs->setCurrentIndex(index);
}

void UITabNavigator::dispatchDeleteTabEvent(int index)
{
    QWidget *tabPage = m_tabs->widget(index);
    // Only the room's current tab can be deleted this way; for any other index nothing happens.
    // deleteWBTab then asks its question and applies its own checks.
    if (tabPage && platform::Value(tabPage->objectName()).toNumber() == currentTab())
        deleteWBTab();
}

// Goes by the room's tab number, not by the page the stack shows, and can be null, so callers must
// test it.
UIWhiteBoard *UITabNavigator::currentBoard() const
{
    return tabWhiteBoard(currentTab());
}

// ---------------------------------------------------------------- tools

void UITabNavigator::chooseTool(const QString &code)
{
    model()->setWbSelectTool(code);
    // The other codes only change the model; the ellipse is also announced to the current board at
    // once.
    if (code == QLatin1String("wbEllipse")) {
        m_uiWhiteBoard = currentBoard();
        if (m_uiWhiteBoard)
            m_uiWhiteBoard->sendSelectTool();
    }
}

void UITabNavigator::wbBrush()
{
    // The question stays open while the room goes on: the yes clears the board current then,
    // and only while the user still holds the right to clear it for everybody (else his board
    // alone would lose its page).
    UIAlert::showYesAndNo(text(QStringLiteral("WBShapesToolBar_SureTrash")), QString(), [self = QPointer(this)] {
        // A workspace that is gone and a tab without a board both end as null, so one test covers
        // them.
        UIWhiteBoard *board = self ? self->currentBoard() : nullptr;
        if (!board || !WhiteBoardRights::hasDrawingRights(model()))
            return;
        board->whiteBoardUtil()->removeOldShape();
        board->removeFile(true);
        board->sendClear();
    }, {}, 0, true, false);
}

void UITabNavigator::wbInitTool()
{
    ++m_initToolCount;
    const QString tool = model()->wbSelectTool();
    // The empty code matches the select tool. A code outside this list, such as "wbEraser", is not
    // run again, though the counter above has already risen.
    for (const char *code : {"", "wbArrow", "wbPen", "wbFont", "wbLine", "wbEllipse", "wbRectangleShape",
                             "wbRoundRectangleShape"})
        if (tool == QLatin1String(code)) {
            chooseTool(tool);
            return;
        }
}

void UITabNavigator::setTool()
{
    // isHidden() tells whether the box itself was hidden. isVisible() would also be false under a
    // hidden parent, and the toggle would then go the wrong way.
    setShownInLayout(m_toolBox, m_toolBox->isHidden(), m_toolBox->isHidden());
    updateTexts();
}

void UITabNavigator::setAction()
{
    setShownInLayout(m_actionBox, m_actionBox->isHidden(), m_actionBox->isHidden());
}

void UITabNavigator::setWBFontStyle(const QString &style)
{
    BaseModelLocator *pen = BaseModelLocator::getInstance();
    const std::pair<const char *, bool> toggles[] = {{"bold", pen->wbTextBold()},
                                                     {"italic", pen->wbTextItalic()},
                                                     {"underline", pen->wbTextUnderline()},
                                                     {"bullet", pen->wbTextBullet()}};
    // Runs parallel to `toggles`: both must keep the same order, because one index reads the state
    // and names the setting. For "italic" while it is off, index 1 stores true under
    // "wbTextItalic".
    const char *const settings[] = {"wbTextBold", "wbTextItalic", "wbTextUnderline", "wbTextBullet"};
    for (int i = 0; i < 4; ++i)
        if (style == QLatin1String(toggles[i].first)) {
            BaseModelLocator::setWBLSO(QString::fromLatin1(settings[i]), platform::Value(!toggles[i].second));
            return;
        }
    // Alignment is a choice, not a toggle, so "left" twice stays "left". An unknown style changes
    // nothing.
    if (style == QLatin1String("left") || style == QLatin1String("center") || style == QLatin1String("right"))
        BaseModelLocator::setWBLSO(QStringLiteral("wbTextAlign"), platform::Value(style));
}

// ---------------------------------------------------------------- paging

void UITabNavigator::closePageMenu()
{
    if (auto *menu = qobject_cast<UIWBPageMenu *>(model()->uiWBPageMenu().data()))
        menu->close();
}

void UITabNavigator::currentSOFileListener(const platform::Value &record)
{
    closePageMenu();
    // Dropped first, so a null record or a document of one page leaves no list rather than the
    // previous document's.
    m_pageList.reset();
    if (!record.isNullish()) {
        // The cap bounds the number of menu entries. A count of 12 gives "1/12" to "12/12" with
        // data 1 to 12.
        const int count = std::min(record.get(QStringLiteral("count")).toInt(), 1000);
        if (count > 1) {
            QList<PageEntry> entries;
            for (int i = 1; i <= count; ++i)
                entries.append({QString::number(i) + QLatin1Char('/') + QString::number(count), i});
            m_pageList = entries;
        }
    }
    updatePaging();
}

bool UITabNavigator::passesRepeatGuard()
{
    // A steady clock: setting the wall clock back never locks the paging.
    const qint64 now = platform::device::Clock::instance().monotonicMs();
    // A negative time means no turn yet, so the first click passes. After a pass at 10000 ms,
    // 11499 is refused and 11500 passes. A refused click does not move the time, so steady
    // clicking still gets through.
    if (m_pageLastTime >= 0 && now - m_pageLastTime < kPageRepeatMs)
        return false;
    m_pageLastTime = now;
    return true;
}

void UITabNavigator::downClick()
{
    const platform::Value record = model()->currentSOFile();
    // The guard comes last because passing it starts a new interval, shared by both arrows: a
    // click without a document or the right must not use it up.
    if (record.isNullish() || !WhiteBoardRights::hasDrawingRights(model()) || !passesRepeatGuard())
        return;
    const platform::Value current = record.get(QStringLiteral("currentCount"));
    const platform::Value count = record.get(QStringLiteral("count"));
    // Written as a negated "less than" so that a value that is not a number also stops here. Page
    // 3 of 12 goes on to 4; page 12 of 12 stays.
    if (current.isNullish() || count.isNullish() || !(current.toNumber() < count.toNumber()))
        return;
    showPage(int(current.toNumber()) + 1);
}

void UITabNavigator::upClick()
{
    const platform::Value record = model()->currentSOFile();
    if (record.isNullish() || !WhiteBoardRights::hasDrawingRights(model()) || !passesRepeatGuard())
        return;
    const double current = record.get(QStringLiteral("currentCount")).toNumber();
    if (current == 1)
        return;
    // Page 5 goes to 4. Page 1 has already returned, so any other value not above 1 leads to page
    // 1.
    showPage(current > 1 ? int(current) - 1 : 1);
}

// Has no repeat guard, unlike the arrows; picking the page already shown does nothing.
void UITabNavigator::changePage(int page)
{
    const platform::Value record = model()->currentSOFile();
    if (record.isNullish() || !WhiteBoardRights::hasDrawingRights(model())
        || record.get(QStringLiteral("currentCount")).toInt() == page)
        return;
    showPage(page);
}

// The common end of the arrows and the page menu. It does not check the drawing right itself, so a
// caller must do so first.
void UITabNavigator::showPage(int page)
{
    // The board first: without one nothing changes, not even the record's page number.
    m_uiWhiteBoard = currentBoard();
    if (!m_uiWhiteBoard)
        return;
    const platform::Value record = model()->currentSOFile();
    const auto field = [&record](const char *name) { return FieldSource::toText(record.get(QString::fromLatin1(name))); };
    const int count = record.get(QStringLiteral("count")).toInt();
    m_uiWhiteBoard->whiteBoardUtil()->removeOldShape();
    // The address is worked out for this page from the document's `url`; openFile receives both,
    // the page's address and the unchanged `url`.
    const QString address = model()->replaceSuffix(field("converType"), field("url"), field("fileType"), count, page);
    m_uiWhiteBoard->openFile(field("id"), field("converType"), field("fileType"), field("fileName"), address,
                             field("url"), count, page, true);
}

// ---------------------------------------------------------------- menus

void UITabNavigator::showWBScaleMenu(QWidget *box)
{
    auto *menu = heldMenu<UIWBScaleMenu>(model()->uiWBScaleMenu(), &QvliveModelLocator::setUiWBScaleMenu, this);
    UIWBValueMenu::placeUnder(menu, box);
}

void UITabNavigator::showWBLineThicknessMenu(QWidget *box)
{
    auto *menu = heldMenu<UIWBLineThicknessMenu>(model()->uiWBLineThicknessMenu(),
                                                 &QvliveModelLocator::setUiWBLineThicknessMenu, this);
    UIWBValueMenu::placeUnder(menu, box);
}

void UITabNavigator::showWBOpacityMenu(QWidget *box)
{
    auto *menu = heldMenu<UIWBOpacityMenu>(model()->uiWBOpacityMenu(), &QvliveModelLocator::setUiWBOpacityMenu, this);
    UIWBValueMenu::placeUnder(menu, box);
}

void UITabNavigator::showWBColorMenu(QWidget *box, const QString &colorType)
{
    auto *menu = heldMenu<UIWBColorMenu>(model()->uiWBColorMenu(), &QvliveModelLocator::setUiWBColorMenu, this);
    // One colour menu serves every colour type, so the type is set at each opening, before the
    // menu is placed.
    menu->setColorType(colorType);
    UIWBValueMenu::placeUnder(menu, box);
}

void UITabNavigator::showWBPageMenu(QWidget *box)
{
    auto *menu = heldMenu<UIWBPageMenu>(model()->uiWBPageMenu(), &QvliveModelLocator::setUiWBPageMenu, this);
    // Called at each opening, not just when the menu is made, because the page list changes with
    // the document.
    menu->createItem();
    UIWBValueMenu::placeUnder(menu, box);
}

// ---------------------------------------------------------------- full screen and sharing

void UITabNavigator::whiteBoardFullScreen(bool keepFullScreen)
{
    // True for a full screen of any kind, so a second one is never started on top. Without
    // `keepFullScreen` the call acts as a toggle, but it ends only the workspace's own.
    if (FullScreenUtil::isFullScreen()) {
        if (!keepFullScreen)
            exitWhiteBoardFullScreen();
        return;
    }
    FullScreenUtil::kind = kWorkspaceFullScreen;
    FullScreenUtil::goFullScreen(kFullScreenBackground);
    FullScreenUtil::addElement(this, true, true, true, -1, -1, -1, -1);
    // The others are told only when this call really entered full screen, a user is present and
    // `cbSynchOperate` is on.
    const auto self = model()->currentUser();
    if (self && model()->cbSynchOperate())
        model()->dispatcherSynchOperateEvent(self->id(), QStringLiteral("whiteBoardFullScreen"), platform::Value::null());
}

void UITabNavigator::exitWhiteBoardFullScreen()
{
    // Makes a repeated call harmless and leaves another view's full screen alone: the kind is
    // cleared below, so the next call stops here.
    if (!FullScreenUtil::isFullScreen() || FullScreenUtil::kind != kWorkspaceFullScreen)
        return;
    FullScreenUtil::exitFullScreen();
    FullScreenUtil::kind.clear();
    const auto self = model()->currentUser();
    if (self && model()->cbSynchOperate())
        model()->dispatcherSynchOperateEvent(self->id(), QStringLiteral("exitWhiteBoardFullScreen"),
                                             platform::Value::null());
}

void UITabNavigator::exitWhiteBoardFullScreenHandler(bool displayIsFullScreen)
{
    // Acts only on the news that the display has left full screen; true needs nothing.
    if (!displayIsFullScreen)
        exitWhiteBoardFullScreen();
}

void UITabNavigator::wbScreenShot()
{
    // With no application object, or one of another class, the cast gives null and no shot is
    // taken.
    if (auto *application = qobject_cast<DOZoriDidiro *>(model()->app().data()))
        application->screenShot();
}

void UITabNavigator::wbShareFile()
{
    UIShareFileWin::show(nullptr);
}

void UITabNavigator::wbPhotograph()
{
    if (!UICamPhotoWin::isShown())
        UICamPhotoWin::show(nullptr);
}
