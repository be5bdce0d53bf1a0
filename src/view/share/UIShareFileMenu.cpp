/*
 * Keeps one pop-up menu and fills it anew for whichever file row asks for it. showBeside fetches
 * or creates the menu, hands it the row and its record, and shows it only if some entry applies.
 * The entries are judged in showEntries, which also runs again when the user's rights or the
 * room's mode change while the menu exists. A click arrives in setV as the entry's number and goes
 * to a handler that closes the menu before it acts.
 */
#include "view/share/UIShareFileMenu.h"

#include "common/PopUpManager.h"
#include "model/ManagementRight.h"
#include "skins/StyleClass.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/player/UIDibblingWin.h"
#include "view/share/UIShareFileListItem.h"
#include "view/share/UIShareFileWin.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/ShareFile.h"
#include "vo/User.h"

#include <algorithm>

namespace {
using ViewSupport::model;
using ViewSupport::text;

// On the touch platforms a press outside leaves the menu open.
bool closesOnPressOutside()
{
    const QString platform = model()->currentPlatform();
    return platform == QLatin1String("0") || platform == QLatin1String("1");
}
} // namespace

UIShareFileMenu::UIShareFileMenu(QWidget *parent) : UIWBValueMenu(parent, closesOnPressOutside())
{
    setObjectName(QStringLiteral("UIShareFileMenu"));
    // The model is told at construction, so held finds this menu on the next opening and no second
    // one is made.
    model()->setUiShareFileMenu(this);
    setFixedWidth(kWidth);
    setMenuHeight(kEntryHeight);
    setRowsFollowPointer(true);
    // Rows are later looked up by the entry's value, so they must be added in the order of the
    // enum: Share 0, Play 1, Rename 2.
    for (const Entry entry : {Share, Play, Rename})
        addTextRow(entry, QString());
    rows().at(Share).box->setObjectName(QStringLiteral("v3Box"));
    rows().at(Play).box->setObjectName(QStringLiteral("v4Box"));
    rows().at(Rename).box->setObjectName(QStringLiteral("v5Box"));
    for (const Row &row : rows())
        row.box->layout()->setContentsMargins(5, 0, 5, 0);

    ViewBinding::onLang(this, [this] {
        setRowText(Share, text(QStringLiteral("UIShareFileListItem_ShareFile")));
        setRowText(Play, text(QStringLiteral("UIShareFileListItem_PlayFile")));
        setRowText(Rename, text(QStringLiteral("UIShareFileListItem_RenameFile")));
    });
    ViewBinding::onUser(this, ManagementRight::fields() << QStringLiteral("id"), [this] { showEntries(); });
    ViewBinding::onRoom(this, {QStringLiteral("dibbling")}, [this] { showEntries(); });
}

void UIShareFileMenu::setItem(const platform::Value &item)
{
    m_item = item;
    showEntries();
}

void UIShareFileMenu::showEntries()
{
    const auto user = model()->currentUser();
    const auto room = model()->currentRoom();
    const QString fileType = FieldSource::toText(m_item.get(QStringLiteral("fileType")));
    // The three conditions are independent of each other. Play needs a room, its dibbling equal to
    // 1 and a listed file type, so without a room it is hidden.
    setRowShown(Share, ManagementRight::holds(user));
    setRowShown(Play, room && room->dibbling() == 1 && model()->SUFFIX_PLAYER_SHARE_FILE().contains(fileType));
    setRowShown(Rename, UIShareFileWin::mayRename(m_item));
    // A menu without an entry would be an empty sliver: it closes when its last entry goes.
    if (!hasEntries())
        close();
}

bool UIShareFileMenu::hasEntries() const
{
    // The rows' own shown flags are read, not widget visibility, because showBeside asks while the
    // menu is still hidden.
    const auto &all = rows();
    return std::any_of(all.begin(), all.end(), [](const Row &row) { return row.shown; });
}

UIShareFileMenu *UIShareFileMenu::held()
{
    // The cast gives null both when nothing is held and when the held widget is of another type.
    return qobject_cast<UIShareFileMenu *>(model()->uiShareFileMenu());
}

QWidget *UIShareFileMenu::heldInstance() const
{
    return model()->uiShareFileMenu();
}

UIShareFileMenu *UIShareFileMenu::showBeside(UIShareFileListItem *row, std::optional<QPoint> pointer)
{
    UIShareFileMenu *menu = held();
    if (!menu) {
        menu = new UIShareFileMenu;
        // The new menu stays hidden until it is filled and placed, so it does not appear empty or
        // in the wrong spot.
        menu->setVisible(false);
        PopUpManager::addPopUp(menu, PopUpManager::application() ? PopUpManager::application() : row->window(), false);
    }
    // The row is held through a QPointer, which turns null when the file window rebuilds its list
    // and deletes the row.
    menu->m_row = row;
    menu->setItem(row->item());
    if (!menu->hasEntries())
        return nullptr;     // nothing the user may do with this file: no menu opens
    if (pointer) {
        PopUpManager::placeAtPoint(menu, *pointer);
    } else {
        const QWidget *box = row->dataBox();
        // The row's corner is taken in its window and then mapped into the menu's parent, since
        // move expects parent coordinates. With the corner at x 40 and a box 225 wide, the menu
        // lands at 40 + 225 + 23 = 288.
        const QPoint corner = box->mapTo(box->window(), QPoint(0, 0));
        const QPoint inParent = menu->parentWidget() ? menu->parentWidget()->mapFrom(box->window(), corner) : corner;
        menu->move(inParent.x() + box->width() + 23, inParent.y());
    }
    menu->setVisible(true);
    PopUpManager::bringToFront(menu);
    return menu;
}

void UIShareFileMenu::setV(double entry)
{
    if (entry == double(Share))
        shareClicked();
    else if (entry == double(Play))
        itemPlay();
    else if (entry == double(Rename))
        renameClicked();
}

void UIShareFileMenu::shareClicked()
{
    close();
    UIShareFileListItem::openForRoom(m_item);
}

void UIShareFileMenu::itemPlay()
{
    close();
    UIDibblingWin::show(ShareFile::parseObject(FieldSource(m_item)));
}

void UIShareFileMenu::renameClicked()
{
    // The row may have been deleted since the menu opened, in which case the rename is dropped.
    // The right is also checked again at the click.
    close();
    if (m_row && UIShareFileWin::mayRename(m_item))
        m_row->editName();
}
