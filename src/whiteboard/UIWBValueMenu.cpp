/*
 * Builds a scrolling list of clickable rows and keeps its height, highlight and position in step.
 * newRowBox makes the clickable box, addTextRow and addColourRow record it in m_rows, and
 * fitHeight must follow each change in the rows shown. A click reaches the subclass through setV;
 * for a zoom that leads to chooseZoom, which writes to the room, tells the others and closes.
 * Hiding goes through heldInstance, so the menu hidden is the one the model holds.
 */
#include "whiteboard/UIWBValueMenu.h"

#include "common/ClickRule.h"
#include "common/PopUpManager.h"
#include "model/QvliveModelLocator.h"
#include "skins/StyleClass.h"
#include "viewkit/PressOutside.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Name of the property that carries a box's index in m_rows; eventFilter uses it to get from a
// widget back to its row.
const char *const kRowIndex = "wbMenuRow";
}

UIWBValueMenu::UIWBValueMenu(QWidget *parent, bool closeOnPressOutside)
    : ResizeWindow(parent), m_menuScroller(new QScrollArea(content())), m_columnWidget(new QWidget),
      m_column(new QVBoxLayout(m_columnWidget))
{
    StyleClass::set(this, QStringLiteral("resizeWindow"));
    setHeaderHeight(0);
    setCloseButton(false);
    resize(50, height());
    auto *outer = new QHBoxLayout(content());
    outer->setContentsMargins(0, 0, 0, 0);
    // The list box: bordered, white, at most 200 high; it scrolls vertically.
    m_menuScroller->setObjectName(QStringLiteral("menuScroller"));
    m_menuScroller->setFrameShape(QFrame::NoFrame);
    m_menuScroller->setWidgetResizable(true);
    m_menuScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StyleClass::set(m_menuScroller, QStringLiteral("whiteBorderBox"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // This stretch stays the last item of the column: rows are inserted before it, which keeps
    // them packed at the top when the list is taller than they are.
    m_column->addStretch(1);
    m_menuScroller->setWidget(m_columnWidget);
    outer->addWidget(m_menuScroller);
    if (closeOnPressOutside)
        new PressOutside(this, [this] { close(); });
}

// The index is the present size of m_rows, so the caller must append its row right after this
// call; otherwise the property and the click would point at another row.
QWidget *UIWBValueMenu::newRowBox()
{
    auto *box = new QFrame(m_columnWidget);
    box->setFixedHeight(m_menuHeight);
    box->setCursor(Qt::PointingHandCursor);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setProperty(kRowIndex, int(m_rows.size()));
    box->installEventFilter(this);
    connect(ClickRule::on(box), &ClickRule::clicked, this, [this, index = int(m_rows.size())] {
        // The value is looked up at click time, and the check covers an index that m_rows no
        // longer reaches.
        if (index < m_rows.size())
            setV(m_rows[index].value);
    });
    m_column->insertWidget(m_column->count() - 1, box);
    return box;
}

void UIWBValueMenu::addTextRow(double value, const QString &text)
{
    Row row;
    row.value = value;
    row.box = newRowBox();
    StyleClass::set(row.box, QStringLiteral("memuBox"));
    auto *content = new QHBoxLayout(row.box);
    content->setContentsMargins(2, 0, 0, 0);
    content->setSpacing(4);
    row.label = new QLabel(text, row.box);
    row.label->setTextFormat(Qt::PlainText);
    // Lets the mouse through to the box, which holds the click rule and the event filter.
    row.label->setAttribute(Qt::WA_TransparentForMouseEvents);
    StyleClass::set(row.label, QStringLiteral("memuLabel"));
    content->addWidget(row.label, 1, Qt::AlignVCenter);
    m_rows << row;
    fitHeight();
}

void UIWBValueMenu::addColourRow(double value, quint32 colour)
{
    Row row;
    row.value = value;
    row.box = newRowBox();
    // The mask drops bits above the 24 colour bits and the zero padding keeps six digits: 0xFF
    // becomes "#0000ff".
    row.box->setStyleSheet(QStringLiteral("QFrame { background-color: #%1; border: none; }")
                               .arg(colour & 0xFFFFFFu, 6, 16, QLatin1Char('0')));
    m_rows << row;
    fitHeight();
}

void UIWBValueMenu::clearRows()
{
    // Deleting a box also deletes its label and takes it out of the column, so the list must be
    // emptied before anything reads the rows again.
    for (const Row &row : std::as_const(m_rows))
        delete row.box;
    m_rows.clear();
    fitHeight();
}

void UIWBValueMenu::setRowText(int index, const QString &text)
{
    if (index >= 0 && index < m_rows.size() && m_rows[index].label)
        m_rows[index].label->setText(text);
}

void UIWBValueMenu::setRowShown(int index, bool shown)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_rows[index].shown = shown;
    m_rows[index].box->setVisible(shown);
    fitHeight();
}

void UIWBValueMenu::fitHeight()
{
    const int margins = m_column->contentsMargins().top() + m_column->contentsMargins().bottom();
    // Counts the rows' own flags, not widget visibility, since child widgets count as invisible
    // while the menu itself is hidden.
    const auto shown = std::count_if(m_rows.cbegin(), m_rows.cend(), [](const Row &row) { return row.shown; });
    const int rowsHeight = int(shown) * m_menuHeight + margins;
    // Rows made while the menu is shown must take their room at once.
    m_columnWidget->setMinimumHeight(rowsHeight);
    m_column->activate();
    // Three rows of 40 give 120 + 2 = 122; thirteen give 522, which is cut to 200 and scrolls.
    const int listHeight = std::min(rowsHeight + 2, kListMaxHeight);
    setFixedHeight(listHeight + headerHeight());
}

void UIWBValueMenu::highlight(const Row &row, bool on)
{
    if (!row.label)
        return;
    StyleClass::set(row.box, on ? QStringLiteral("memuBoxHover") : QStringLiteral("memuBox"));
    StyleClass::set(row.label, on ? QStringLiteral("memuLabelHover") : QStringLiteral("memuLabel"));
}

void UIWBValueMenu::markRows(double current)
{
    // The comparison is exact, and rows that share a value are marked together.
    for (const Row &row : std::as_const(m_rows))
        highlight(row, row.value == current);
}

QList<int> UIWBValueMenu::markedRows() const
{
    // Read from the style class on the box, so a row lit by the pointer counts as well; colour
    // rows have no label and are left out.
    QList<int> marked;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].label && StyleClass::get(m_rows[i].box) == QLatin1String("memuBoxHover"))
            marked << i;
    return marked;
}

void UIWBValueMenu::chooseZoom(const std::function<double(Room &)> &apply, const QString &code, const QString &field)
{
    auto *model = QvliveModelLocator::getInstance();
    const auto room = model->currentRoom();
    // Without a room nothing is written or sent, but the menu still closes.
    if (room) {
        const double value = apply(*room);
        const auto self = model->currentUser();
        if (self && model->cbSynchOperate()) {
            platform::Value operation = platform::Value::object();
            operation.set(field, QString::number(value, 'g', 16));
            model->dispatcherSynchOperateEvent(self->id(), code, operation);
        }
    }
    close();
}

void UIWBValueMenu::close()
{
    if (QWidget *held = heldInstance())
        held->setVisible(false);
}

bool UIWBValueMenu::eventFilter(QObject *watched, QEvent *event)
{
    const QVariant index = watched->property(kRowIndex);
    // Leaving a row sets it back to the plain style even if markRows had marked it. Widgets
    // without the index property are passed over.
    if (m_followPointer && index.isValid() && index.toInt() < m_rows.size()
        && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        highlight(m_rows[index.toInt()], event->type() == QEvent::Enter);
    return ResizeWindow::eventFilter(watched, event);
}

void UIWBValueMenu::placeUnder(QWidget *menu, QWidget *box)
{
    if (!menu || !box)
        return;
    auto *list = qobject_cast<UIWBValueMenu *>(menu);
    if (list)
        list->fitHeight();      // its whole height again, where an opening shortened it
    menu->resize(box->width(), menu->height());
    // The width is fixed before the place is worked out, because dropDownRect is given the menu's
    // size.
    menu->setFixedWidth(box->width());
    if (QWidget *host = menu->parentWidget()) {
        const QRect at(host->mapFromGlobal(box->mapToGlobal(QPoint(0, 0))), box->size());
        // Shortened, the list scrolls; it keeps at least three rows.
        const int least = list ? std::min(menu->height(), list->headerHeight() + 3 * list->menuHeight() + 2) : menu->height();
        // For a list, the least height is three rows or its whole height if that is smaller: with
        // rows of 40 and no header, 3 * 40 + 2 = 122, but a single row needs just 42.
        const QRect place = PopUpManager::dropDownRect(at, menu->size(), least, PopUpManager::reachableArea(host));
        if (place.height() != menu->height())
            menu->setFixedHeight(place.height());
        menu->move(place.topLeft());
    }
    menu->setVisible(true);
    PopUpManager::bringToFront(menu);
}
