#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;

// Gives one widget a pointer menu of its own entries and manages them by position or caption.
// An entry has a caption, a separator before it, enabled and visible flags, and a handler run
// when it is chosen. The builder repeats the menu's opening as its own menuOpened signal.
class ContextMenuUtil : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    // A key names an entry by caption (text) or by index (number).
    using Key = QVariant;

    ContextMenuUtil(QWidget *target, bool hideBuiltIn);

    QAction *createItem(const QString &caption, Handler handler, bool separatorBefore = false, bool enabled = true,
                        bool visible = true);
    QAction *add(const QString &caption, Handler handler, bool separatorBefore = false, bool enabled = true,
                 bool visible = true);
    // Inserts before the entry the key names; a caption no entry has appends at the end.
    QAction *insert(const Key &key, const QString &caption, Handler handler, bool separatorBefore = false,
                    bool enabled = true, bool visible = true);
    void remove(const Key &key);
    QAction *getItem(const Key &key) const;
    int getIndexByCaption(const QString &caption) const;
    void hideBuiltInItems() { m_builtInHidden = true; }
    bool builtInHidden() const { return m_builtInHidden; }

    const QList<QAction *> &customItems() const { return m_items; }
    // The menu as it opens now: entries in order, separators where asked, hidden ones left out.
    QMenu *buildMenu(QWidget *parent = nullptr) const;
    static bool separatorBefore(const QAction *item);

Q_SIGNALS:
    void menuOpened(QWidget *owner);
    void itemSelected(QAction *item);

private:
    int indexOf(const Key &key) const;
    void open(const QPoint &pos);

    QPointer<QWidget> m_target;
    QList<QAction *> m_items;
    bool m_builtInHidden = false;
};
