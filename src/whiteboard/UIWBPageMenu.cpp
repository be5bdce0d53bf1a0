/*
 * Lists the pages of the current document and hands the chosen one to the workspace. The
 * constructor adds no rows; createItem must run before the menu is shown, and it closes the menu
 * when there is nothing to choose from.
 */
#include "whiteboard/UIWBPageMenu.h"

#include "model/QvliveModelLocator.h"

#include <QMetaObject>
#include <QVBoxLayout>

namespace {
// The same bound as the page records' count.
constexpr int kMaxPages = 1000;
}

UIWBPageMenu::UIWBPageMenu(QWidget *parent) : UIWBValueMenu(parent)
{
    setObjectName(QStringLiteral("UIWBPageMenu"));
    rowColumn()->setContentsMargins(0, 2, 0, 2);
}

void UIWBPageMenu::createItem()
{
    const auto *model = QvliveModelLocator::getInstance();
    const platform::Value record = model->currentSOFile();
    if (record.isNullish()) {
        close();
        return;
    }
    const int count = record.get(QStringLiteral("count")).toInt();
    // One page or none leaves no choice. Rows from an earlier call stay in place on this path.
    if (!(1 < count)) {
        close();
        return;
    }
    clearRows();
    // A count of 3 gives rows 1, 2 and 3; a count of 5000 stops at 1000, which bounds the number
    // of widgets.
    for (int page = 1; page <= std::min(count, kMaxPages); ++page)
        addTextRow(page, QString::number(page));
    // NaN equals no page number, so no row matches it.
    markRows(std::nan(""));
}

QWidget *UIWBPageMenu::heldInstance() const
{
    return QvliveModelLocator::getInstance()->uiWBPageMenu();
}

void UIWBPageMenu::setV(double page)
{
    // The workspace turns the page (Qt's meta-call keeps the whiteboard free of the view layer).
    if (QWidget *workspace = QvliveModelLocator::getInstance()->uiTabNavigator())
        QMetaObject::invokeMethod(workspace, "changePage", Q_ARG(int, int(page)));
    close();
}
