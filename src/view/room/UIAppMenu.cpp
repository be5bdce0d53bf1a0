/*
 * Builds a drop-down of three rows from a table and keeps each row's look and action in step with
 * the current user's rights. The position in kRows, the index in m_rows and the RowId value are
 * one and the same number, and the drawing, the captions and the clicks all rely on that.
 * refreshRows() draws the rights when the user's record changes, while clickRow() asks isActive()
 * again before it opens a window. Each of the three actions ends in close(), which hides the menu
 * and keeps it for the next opening.
 */
#include "view/room/UIAppMenu.h"

#include "app/Lang.h"
#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "common/UIAlert.h"
#include "model/ManagementRight.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "skins/StyleClass.h"
#include "viewkit/PressOutside.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/picker/UIPollingWin.h"
#include "view/rollcall/UIRollcallInfoWin.h"
#include "view/vote/UIVoteInfoWin.h"
#include "view/vote/UIVoteResultWin.h"
#include "vo/User.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using ViewSupport::model;

// Row texts are kept as keys and looked up in the language callback, so the captions can follow a
// change of language.
struct RowSpec
{
    const char *name;
    const AssetImage *icon;
    const char *labelKey;
};

// The order must match RowId: a row moved here without the enum would run another row's action.
const RowSpec kRows[] = {
    {"vo", &EmbedUtil::ICO_VOTE, "UIRoom_Vote"},
    {"ro", &EmbedUtil::ICO_ROLLCALL, "UIRoom_Rollcall"},
    {"po", &EmbedUtil::ICO_POLLING, "UIRoom_Polling"},
};

// The icon as the grey filter of the model shows it.
QPixmap greyed(const QPixmap &source)
{
    // This format stores one QRgb per pixel without premultiplied alpha, which the cast of the
    // scan line and the colour sum below both need.
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // The three weights add up to 1, so the brightness stays within 0 to 255. Pure red
            // gives 0.3086 × 255 = 78.69, cut to 78; alpha is kept, so transparent edges stay as
            // they are.
            const int g = qBound(0, int(0.3086 * qRed(c) + 0.6094 * qGreen(c) + 0.082 * qBlue(c)), 255);
            line[x] = qRgba(g, g, g, qAlpha(c));
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

UIAppMenu::UIAppMenu(QWidget *parent) : ResizeWindow(parent)
{
    setObjectName(QStringLiteral("UIAppMenu"));
    StyleClass::set(this, QStringLiteral("resizeWindow"));
    setHeaderHeight(0);
    setCloseButton(false);
    setFixedWidth(130);
    auto *outer = new QVBoxLayout(content());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(content());
    frame->setObjectName(QStringLiteral("frame"));
    StyleClass::set(frame, QStringLiteral("whiteBorderBox"));
    outer->addWidget(frame);
    auto *list = new QVBoxLayout(frame);
    list->setContentsMargins(1, 2, 1, 2);
    list->setSpacing(0);
    for (const RowSpec &spec : kRows) {
        Row row;
        auto *box = new QFrame(frame);
        box->setObjectName(QString::fromLatin1(spec.name) + QStringLiteral("Box"));
        StyleClass::set(box, QStringLiteral("memuBox"));
        box->setFixedHeight(m_menuHeight);
        auto *boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        auto *area = new QWidget(box);
        area->setObjectName(QString::fromLatin1(spec.name) + QStringLiteral("Area"));
        StyleClass::set(area, QStringLiteral("memuBox"));
        auto *areaRow = new QHBoxLayout(area);
        areaRow->setContentsMargins(0, 0, 0, 0);
        areaRow->setSpacing(5);
        areaRow->addSpacing(1);
        row.image = new QLabel(area);
        row.image->setObjectName(QString::fromLatin1(spec.name) + QStringLiteral("Image"));
        row.image->setAttribute(Qt::WA_TransparentForMouseEvents);
        areaRow->addWidget(row.image);
        row.label = new QLabel(area);
        row.label->setObjectName(QString::fromLatin1(spec.name) + QStringLiteral("Label"));
        row.label->setTextFormat(Qt::PlainText);
        row.label->setAttribute(Qt::WA_TransparentForMouseEvents);
        StyleClass::set(row.label, QStringLiteral("memuLabel menuText"));
        areaRow->addWidget(row.label, 1);
        // The id is taken from the list's size before the row is appended, so the first row gets
        // 0, which is Vote. It is captured by value, since the size goes on growing.
        connect(ClickRule::on(area), &ClickRule::clicked, this, [this, id = RowId(m_rows.size())] { clickRow(id); });
        boxLayout->addWidget(area);
        list->addWidget(box);
        row.box = box;
        row.area = area;
        m_rows << row;
    }
    // The vote row's click area leaves the layout; its frame keeps its band.
    m_rows[Vote].area->setVisible(ModelNeighbours::config(QStringLiteral("hideVote")) != QLatin1String("1"));

    ViewBinding::onLang(this, [this] {
        for (int i = 0; i < m_rows.size(); ++i)
            m_rows[i].label->setText(Lang::getInstance()->getStrings(QString::fromLatin1(kRows[i].labelKey)));
    });
    ViewBinding::onUser(this, ManagementRight::fields(), [this] { refreshRows(); });
    new PressOutside(this, [this] { close(); });
    // The height is fixed last, once all rows are in the layout and count in its size hint.
    setFixedHeight(content()->sizeHint().height() + headerHeight());
}

// Polling asks for the user type "isServer" itself, while the other two rows go by the management
// right. Without a current user every row is inactive.
bool UIAppMenu::isActive(RowId row)
{
    const auto user = model()->currentUser();
    if (!user)
        return false;
    return row == Polling ? user->userType() == QLatin1String("isServer") : ManagementRight::holds(user);
}

void UIAppMenu::refreshRows()
{
    // The index serves both as the RowId and as the place in kRows, whose original icon is fetched
    // anew each time, so a row that becomes active again gets its colours back.
    for (int i = 0; i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        const bool active = isActive(RowId(i));
        row.grey = !active;
        const QPixmap icon = kRows[i].icon->pixmap();
        row.image->setPixmap(active ? icon : greyed(icon));
        // The caption greys with its icon, by the style sheet's look of a disabled label; the
        // row itself still takes the press, which tests the right again.
        row.label->setEnabled(active);
        row.area->setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void UIAppMenu::clickRow(RowId row)
{
    // The right may have changed since the menu was drawn: it is tested at the press.
    if (!isActive(row))
        return;
    switch (row) {
    case Vote: showVote(); break;
    case Rollcall: showRollcallWin(); break;
    case Polling: showPollingWin(); break;
    }
}

void UIAppMenu::showVote()
{
    const auto user = model()->currentUser();
    // A vote under way leads to its result window, whatever the user's type. With no vote, an
    // "isServer" user gets the vote window and others who may use the row get an alert that there
    // is none.
    if (model()->currentVote())
        UIVoteResultWin::show(nullptr);
    else if (user && user->userType() == QLatin1String("isServer"))
        UIVoteInfoWin::show(nullptr);
    else
        UIAlert::showAlert(Lang::getInstance()->getStrings(QStringLiteral("UIVoteWin_NotVote")), 3, true, false);
    close();
}

void UIAppMenu::showRollcallWin()
{
    UIRollcallInfoWin::show(nullptr);
    close();
}

void UIAppMenu::showPollingWin()
{
    UIPollingWin::show(nullptr);
    close();
}

void UIAppMenu::close()
{
    // The menu is reached through the model and not through this, and is hidden, not deleted; if
    // the model holds none, nothing happens.
    if (QWidget *menu = model()->uiAppMenu())
        menu->setVisible(false);
}
