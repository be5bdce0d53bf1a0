/*
 * Mirrors the model's user list as a column of row widgets and shows or hides it by the model's
 * flag. Arrow clicks and swipes write just the flag; the binding on it then changes what is
 * visible, so the view follows the flag whoever sets it. Changes to the collection arrive as
 * signals and are applied to the rows one by one, with a full rebuild when the collection is
 * replaced or reset. This relies on row i, layout position i and list entry i always being the
 * same participant.
 */
#include "view/userlist/UIUserList.h"

#include "app/Lang.h"
#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "model/QvliveModelLocator.h"
#include "platform/binding/Binding.h"
#include "skins/StyleClass.h"
#include "viewkit/ToolTipHost.h"
#include "view/userlist/UIUserListItem.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel *arrowImage(const AssetImage &image, QWidget *parent)
{
    auto *arrow = new QLabel(parent);
    arrow->setPixmap(image.pixmap());
    arrow->setCursor(Qt::PointingHandCursor);
    StyleClass::set(arrow, QStringLiteral("clearBox"));
    return arrow;
}

// The arrow is made without a parent and belongs to the box from here on. The stretch after it
// keeps it at the left edge however wide the box is.
QWidget *arrowBox(QLabel *arrow, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    arrow->setParent(box);
    row->addWidget(arrow, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch(1);
    return box;
}

} // namespace

int UIUserList::listWidth()
{
    // Cut down to a whole pixel: a default width of 281 would give 140.
    return int(QvliveModelLocator::DEFAULT_RIGHT_WIDTH() * 0.5);
}

UIUserList::UIUserList(QWidget *parent) : QWidget(parent)
{
    m_upperBox = arrowBox(m_listDown = arrowImage(EmbedUtil::LIST_DOWN, nullptr), this);

    m_userListBox = new QWidget(this);
    StyleClass::fill(m_userListBox, QStringLiteral("whiteBox"));
    m_edgeLine = new QWidget(m_userListBox);
    StyleClass::fill(m_edgeLine, QStringLiteral("bcBox"));
    m_scroller = new QScrollArea(m_userListBox);
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setWidgetResizable(true);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StyleClass::set(m_scroller, QStringLiteral("clearBox"));
    m_rowsBox = new QWidget;
    StyleClass::fill(m_rowsBox, QStringLiteral("whiteBox"));
    m_rowsLayout = new QVBoxLayout(m_rowsBox);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // This stretch stays the last layout item, since rows are inserted at their own index before
    // it. It pushes a short list to the top and keeps layout positions equal to row indexes.
    m_rowsLayout->addStretch(1);
    m_scroller->setWidget(m_rowsBox);

    m_lowerBox = arrowBox(m_listUp = arrowImage(EmbedUtil::LIST_UP, nullptr), this);
    m_listDown->setObjectName(QStringLiteral("listDown"));
    m_listUp->setObjectName(QStringLiteral("listUp"));

    // Both arrows share one handler: a click on the show arrow passes true and a click on the hide
    // arrow passes false. The loop has to come after both labels are assigned, because the event
    // filter compares against both.
    for (QLabel *arrow : {m_listDown, m_listUp}) {
        arrow->installEventFilter(this);
        connect(ClickRule::on(arrow), &ClickRule::clicked, this, [this, arrow] { showUserList(arrow == m_listDown); });
        ToolTipHost::install(arrow, ToolTipHost::textTip(0));
    }
    bindModel();
    QvliveModelLocator::getInstance()->setUiUserList(this);
}

void UIUserList::bindModel()
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    platform::binding::bind(model, QStringLiteral("userListFlag"), this, std::function<void()>([this] { refreshLook(); }));
    platform::binding::bind(model, QStringLiteral("userList"), this, std::function<void()>([this, model] {
                                // A new collection: follow it from now on.
                                delete m_listWatch;
                                // Context object for every connection to the current collection.
                                // Deleting it cuts them all at once, so a replaced list can no
                                // longer change the rows; on the first run the pointer is null and
                                // the delete does nothing.
                                m_listWatch = new QObject(this);
                                auto *list = model->userList().get();
                                if (list) {
                                    connect(list, &platform::binding::ObservableListBase::itemsAdded, m_listWatch,
                                            [this](int index, int count) { insertRows(index, count); });
                                    connect(list, &platform::binding::ObservableListBase::itemsRemoved, m_listWatch,
                                            [this](int index, int count) { removeRows(index, count); });
                                    connect(list, &platform::binding::ObservableListBase::itemReplaced, m_listWatch,
                                            [this, list](int index) {
                                                // `row` gives null for an index outside the rows, so
                                                // such a replacement is ignored.
                                                if (UIUserListItem *r = row(index))
                                                    r->setData(list->at(index));
                                            });
                                    connect(list, &platform::binding::ObservableListBase::itemMoved, m_listWatch,
                                            [this](int from, int to) { moveRow(from, to); });
                                    connect(list, &platform::binding::ObservableListBase::reset, m_listWatch,
                                            [this] { rebuildRows(); });
                                }
                                // Runs for a null collection too, which leaves the view with no
                                // rows.
                                rebuildRows();
                            }));
    connect(Lang::getInstance(), &Lang::langChange, this, [this] { refreshTexts(); });
    refreshTexts();
}

void UIUserList::refreshTexts()
{
    m_listDown->setToolTip(Lang::getInstance()->getStrings(QStringLiteral("UIRoom_ShowUserList")));
    m_listUp->setToolTip(Lang::getInstance()->getStrings(QStringLiteral("UIRoom_HideUserList")));
}

void UIUserList::rebuildRows()
{
    removeRows(0, rowCount());
    const auto list = QvliveModelLocator::getInstance()->userList();
    insertRows(0, list ? list->size() : 0);
}

void UIUserList::insertRows(int index, int count)
{
    // The data is read from the model's list, so the entries must already be in it when this runs.
    // Inserting 2 at index 3 creates rows 3 and 4, and the former row 3 becomes row 5. With no
    // list, nothing is added.
    const auto list = QvliveModelLocator::getInstance()->userList();
    for (int i = 0; i < count && list; ++i) {
        auto *item = new UIUserListItem(m_rowsBox);
        item->setData(list->at(index + i));
        m_rows.insert(index + i, item);
        m_rowsLayout->insertWidget(index + i, item);
    }
}

// A raised hand or a new speaker moves one entry: its row moves with it, and every row keeps its
// widgets and its loaded head picture.
void UIUserList::moveRow(int from, int to)
{
    // An index outside the rows means rows and list no longer agree, so everything is rebuilt from
    // the list instead.
    if (from < 0 || from >= rowCount() || to < 0 || to >= rowCount()) {
        rebuildRows();
        return;
    }
    // `to` is the position after the row has been taken out: moving 0 to 2 in A B C D gives B C A
    // D. The row list and the layout must get the same move, or later inserts and removals would
    // hit the wrong widget.
    UIUserListItem *item = m_rows.takeAt(from);
    m_rows.insert(to, item);
    m_rowsLayout->removeWidget(item);
    m_rowsLayout->insertWidget(to, item);
}

void UIUserList::removeRows(int index, int count)
{
    // The index stays put because the next row slides into it: removing 2 at index 1 from A B C D
    // leaves A D. The second test ends the loop early when the count runs past the last row.
    for (int i = 0; i < count && index < rowCount(); ++i) {
        UIUserListItem *item = m_rows.takeAt(index);
        m_rowsLayout->removeWidget(item);
        // Deleted at once, so a pointer obtained earlier from `row` must not be used after this.
        delete item;
    }
}

void UIUserList::showUserList(bool open)
{
    QvliveModelLocator::getInstance()->setUserListFlag(open);
}

void UIUserList::onSwipe(int offsetY)
{
    // Other offsets do nothing; a swipe can close the list but not open it.
    if (offsetY == -1)
        QvliveModelLocator::getInstance()->setUserListFlag(false);
}

void UIUserList::setUserListHeight(double height)
{
    // A height that is not finite counts as 0, which keeps the int conversions here and in
    // `layoutChildren` defined. The children are laid out directly because Qt holds back the
    // resize event while a widget is hidden.
    m_userListHeight = std::isfinite(height) ? height : 0;
    setFixedHeight(std::max(0, int(m_userListHeight)));
    layoutChildren();
}

void UIUserList::refreshLook()
{
    const bool open = QvliveModelLocator::getInstance()->userListFlag();
    m_upperBox->setVisible(!open);
    m_userListBox->setVisible(open);
    m_lowerBox->setVisible(open);
    // Must follow the visibility changes, since the mask is chosen by whether the list box is
    // shown.
    layoutChildren();
}

void UIUserList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void UIUserList::layoutChildren()
{
    const int half = listWidth();
    // With a height of 300 the white box is 300 high, the rows end at 283, and the hide arrow's
    // band fills the last 17 pixels.
    const int h = int(m_userListHeight);
    m_upperBox->setGeometry(30, 0, half, kArrowHeight);
    m_userListBox->setGeometry(0, 0, half, std::max(0, h));
    m_edgeLine->setGeometry(0, 0, 1, std::max(0, h));
    // The rows end above the closing arrow's band, so that the arrow covers no row's name.
    m_scroller->setGeometry(1, 0, std::max(0, half - 1), std::max(0, h - kArrowHeight));
    m_lowerBox->setGeometry(30, m_userListBox->height() - kArrowHeight, 107, kArrowHeight);
    m_lowerBox->raise();
    // Closed, only the arrow takes the pointer: the chat under the rest stays usable.
    if (m_userListBox->isVisibleTo(this))
        clearMask();
    else
        setMask(QRegion(m_upperBox->geometry()));
}

bool UIUserList::eventFilter(QObject *watched, QEvent *event)
{
    const bool down = watched == m_listDown;
    if (down || watched == m_listUp) {
        auto *arrow = static_cast<QLabel *>(watched);
        switch (event->type()) {
        case QEvent::Enter:
            arrow->setPixmap((down ? EmbedUtil::LIST_DOWN_HOVER : EmbedUtil::LIST_UP_HOVER).pixmap());
            break;
        case QEvent::Leave:
            arrow->setPixmap((down ? EmbedUtil::LIST_DOWN : EmbedUtil::LIST_UP).pixmap());
            break;
        default:
            break;
        }
    }
    // Hover changes just the picture. The event is not consumed here, so the label still receives
    // it.
    return QWidget::eventFilter(watched, event);
}
