#pragma once

#include "framework/RootViewStack.h"

#include <QList>
#include <QWidget>

#include <functional>

class QStackedWidget;

// The root view: a stack of the six top-level views (test, initializing, login, room, room
// password, connection error) of which one is visible. The stack creates nothing until
// initMain (after the language tables are complete); each view is created the first time its
// index is selected and lives for the rest of the run. Everything else switches views through
// the room model's `uiMain` and setSelectedIndex.
class UIMain : public QWidget, public RootViewStack
{
    Q_OBJECT
public:
    using ViewFactory = std::function<QWidget *()>;

    explicit UIMain(QWidget *parent = nullptr);

    // Which view each index creates. Views that are not built yet get a placeholder page.
    static void setViewFactory(int index, ViewFactory factory);
    static void clearViewFactories();
    static constexpr int kViewCount = 6;

    void initMain();
    bool hasSlots() const { return !m_slots.isEmpty(); }
    int selectedIndex() const override { return m_selectedIndex; }
    void setSelectedIndex(int index) override;
    // The view in a slot, or nullptr while it has not been created.
    QWidget *view(int index) const;
    QStackedWidget *vsStack() const { return m_vsStack; }

Q_SIGNALS:
    void selectedIndexChanged(int index);

private:
    static QWidget *placeholder(int index);

    QStackedWidget *m_vsStack;
    QList<QWidget *> m_slots;
    int m_selectedIndex = 0;
};
