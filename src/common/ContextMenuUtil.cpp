/*
 * Keeps an ordered list of actions for one widget and builds a fresh QMenu from it at each
 * context-menu request. A request reaches open(), which emits menuOpened before it builds, so a
 * listener can still change entries for this opening. Choosing an action runs its handler and then
 * emits itemSelected. The actions are children of this object and not of the menus, so they
 * outlive each pop-up.
 */
#include "common/ContextMenuUtil.h"

#include <QAction>
#include <QMenu>

namespace {
// Dynamic property that stores the separator wish on the action itself, so the list can hold plain
// QActions.
constexpr const char *kSeparatorBefore = "classroomSeparatorBefore";
}

ContextMenuUtil::ContextMenuUtil(QWidget *target, bool hideBuiltIn) : QObject(target), m_target(target)
{
    if (hideBuiltIn)
        hideBuiltInItems();
    if (target) {
        target->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(target, &QWidget::customContextMenuRequested, this, &ContextMenuUtil::open);
    }
}

// Makes an entry without listing it: it shows in the menu once add() or insert() has put it into
// m_items.
QAction *ContextMenuUtil::createItem(const QString &caption, Handler handler, bool separatorBefore, bool enabled,
                                     bool visible)
{
    auto *item = new QAction(caption, this);
    item->setProperty(kSeparatorBefore, separatorBefore);
    item->setEnabled(enabled);
    item->setVisible(visible);
    connect(item, &QAction::triggered, this, [this, item, handler] {
        if (handler)
            handler();
        emit itemSelected(item);
    });
    return item;
}

QAction *ContextMenuUtil::add(const QString &caption, Handler handler, bool separatorBefore, bool enabled, bool visible)
{
    QAction *item = createItem(caption, std::move(handler), separatorBefore, enabled, visible);
    m_items.append(item);
    return item;
}

QAction *ContextMenuUtil::insert(const Key &key, const QString &caption, Handler handler, bool separatorBefore,
                                 bool enabled, bool visible)
{
    QAction *item = createItem(caption, std::move(handler), separatorBefore, enabled, visible);
    const int index = indexOf(key);
    // An index equal to the size still inserts, at the end; with 3 entries, -1 or 9 appends
    // instead.
    if (index < 0 || index > m_items.size())
        m_items.append(item);
    else
        m_items.insert(index, item);
    return item;
}

void ContextMenuUtil::remove(const Key &key)
{
    const int index = indexOf(key);
    // Later, not now: the entry may be removed by its own handler, while it is being chosen.
    if (index >= 0 && index < m_items.size())
        m_items.takeAt(index)->deleteLater();
}

QAction *ContextMenuUtil::getItem(const Key &key) const
{
    const int index = indexOf(key);
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

int ContextMenuUtil::getIndexByCaption(const QString &caption) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i)->text() == caption)
            return i;
    return -1;
}

// The key's type decides: the text "2" is looked up as a caption, the number 2 is a position. Of
// equal captions the first wins, and a key that is neither text nor convertible to a number gives
// -1.
int ContextMenuUtil::indexOf(const Key &key) const
{
    if (key.typeId() == QMetaType::QString)
        return getIndexByCaption(key.toString());
    bool ok = false;
    const int index = key.toInt(&ok);
    return ok ? index : -1;
}

bool ContextMenuUtil::separatorBefore(const QAction *item)
{
    return item && item->property(kSeparatorBefore).toBool();
}

QMenu *ContextMenuUtil::buildMenu(QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    for (QAction *item : m_items) {
        if (!item->isVisible())
            continue;
        // Checked against the menu built so far, so hidden entries at the start do not leave a
        // separator as the first row.
        if (separatorBefore(item) && !menu->actions().isEmpty())
            menu->addSeparator();
        menu->addAction(item);
    }
    return menu;
}

void ContextMenuUtil::open(const QPoint &pos)
{
    if (!m_target)
        return;
    emit menuOpened(m_target);
    QMenu *menu = buildMenu(m_target);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_target->mapToGlobal(pos));
}
