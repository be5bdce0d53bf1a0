#pragma once

#include <QWidget>

class QStackedWidget;
class UIWhiteBoard;

// The whiteboard workspace: one page per whiteboard in `qvRichTabNavigator`, each named by its
// tab number as text and holding its whiteboard. This first form adds pages and re-applies the
// drawing tool; the tab bar, the toolbar and paging come with the workspace views. It
// registers itself as the model's `uiTabNavigator`.
class UITabNavigator : public QWidget
{
    Q_OBJECT
public:
    explicit UITabNavigator(QWidget *parent = nullptr);

    QStackedWidget *qvRichTabNavigator() const { return m_tabs; }
    // A new whiteboard with that `wbID`, on a new page of that name.
    UIWhiteBoard *addWhiteBoard(const QString &name);
    // Adds one whiteboard page per entry of the model's `wbPageList`, in list order.
    void loadWbTab();
    // Takes every page out.
    void removeAllPages();
    // The page named `name`, or null.
    QWidget *page(const QString &name) const;
    // Puts the model's selected drawing tool on the shown whiteboard again.
    void wbInitTool() { ++m_initToolCount; }
    int initToolCount() const { return m_initToolCount; }

private:
    QStackedWidget *m_tabs;
    int m_initToolCount = 0;
};
