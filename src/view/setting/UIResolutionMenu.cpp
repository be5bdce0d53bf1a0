/*
 * Shows the capture sizes as a drop-down list and passes the chosen row to the settings window.
 * showUnder() makes or reuses the menu kept in the model, fits it to the box and opens it. A click
 * runs setV(), which hands the row index to the settings window found through the model and then
 * hides the menu. The marking goes the other way: a binding on the model's capture width calls
 * mark().
 */
#include "view/setting/UIResolutionMenu.h"

#include "common/ClickRule.h"
#include "common/DropDownOpener.h"
#include "model/QvliveModelLocator.h"
#include "skins/StyleClass.h"
#include "viewkit/PressOutside.h"
#include "viewkit/ViewBinding.h"
#include "view/setting/ResolutionLadder.h"
#include "view/setting/UISettingWin.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The list shows five rows of 40 and scrolls for the rest.
constexpr int kResolutionListMaxHeight = 200;

} // namespace

UIResolutionMenu::UIResolutionMenu(QWidget *parent) : ResizeWindow(parent)
{
    setObjectName(QStringLiteral("UIResolutionMenu"));
    StyleClass::set(this, QStringLiteral("resizeWindow"));
    setHeaderHeight(0);
    setCloseButton(false);

    auto *frame = new QFrame(content());
    frame->setObjectName(QStringLiteral("resolutionMenuFrame"));
    StyleClass::set(frame, QStringLiteral("whiteBorderBox"));
    auto *contentLayout = new QHBoxLayout(content());
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(frame);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    m_msgScroller = new QScrollArea(frame);
    m_msgScroller->setObjectName(QStringLiteral("msgScroller"));
    m_msgScroller->setFrameShape(QFrame::NoFrame);
    m_msgScroller->setWidgetResizable(true);
    m_msgScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frameLayout->addWidget(m_msgScroller);

    auto *column = new QWidget;
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const QSize &size : ResolutionLadder::kRows) {
        Row row;
        row.box = new QFrame(column);
        row.box->setObjectName(QStringLiteral("resolutionRow%1").arg(m_rows.size()));
        row.box->setFixedHeight(menuHeight());
        row.box->setAttribute(Qt::WA_StyledBackground);
        row.box->setCursor(Qt::PointingHandCursor);
        auto *boxLayout = new QHBoxLayout(row.box);
        boxLayout->setContentsMargins(2, 0, 0, 0);
        boxLayout->setSpacing(4);
        row.label = new QLabel(ResolutionLadder::text(size.width(), size.height()), row.box);
        // The whole row is the click target.
        row.label->setAttribute(Qt::WA_TransparentForMouseEvents);
        boxLayout->addWidget(row.label);
        boxLayout->addStretch(1);
        // The index is captured by value before the row is appended, so it equals the row's
        // position in both m_rows and ResolutionLadder::kRows. The first row gets 0, the eighth 7.
        // Appending earlier would shift every choice by one.
        connect(ClickRule::on(row.box), &ClickRule::clicked, this, [this, index = int(m_rows.size())] { setV(index); });
        rows->addWidget(row.box);
        m_rows.append(row);
    }
    rows->addStretch(1);
    // The column was made without a parent; the scroll area takes ownership of it here.
    m_msgScroller->setWidget(column);
    // Eight rows of 40 plus the two margin pixels make 322, so the limit applies and the frame is
    // 200 high, the window 202. A ladder of four rows would give 162 and need no scrolling.
    frame->setFixedHeight(std::min(kResolutionListMaxHeight, int(m_rows.size()) * menuHeight() + 2));
    setFixedHeight(frame->height() + 2);

    ViewBinding::onModel(this, {QStringLiteral("videoModeWitdh")}, [this] { mark(); });
    new PressOutside(this, [this] { close(); });
}

bool UIResolutionMenu::isRowMarked(int row) const
{
    // The width alone identifies a row, as no two sizes in the ladder share one: 640 marks row 4,
    // while a width outside the ladder marks none. The range check comes first, so a bad row gives
    // false instead of reading past the array.
    return row >= 0 && row < int(ResolutionLadder::kRows.size())
           && QvliveModelLocator::getInstance()->videoModeWitdh() == ResolutionLadder::kRows[row].width();
}

void UIResolutionMenu::mark()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const bool marked = isRowMarked(i);
        StyleClass::set(m_rows[i].box, marked ? QStringLiteral("memuBoxHover") : QStringLiteral("memuBox"));
        StyleClass::set(m_rows[i].label, marked ? QStringLiteral("memuLabelHover") : QStringLiteral("memuLabel"));
    }
}

void UIResolutionMenu::setV(int index)
{
    // The cast gives null when no settings window is registered; the choice is then dropped and
    // the menu still closes.
    if (auto *settings = qobject_cast<UISettingWin *>(QvliveModelLocator::getInstance()->uiSettingWin().data()))
        settings->whChange(index);
    close();
}

void UIResolutionMenu::close()
{
    // Acts on the menu the model holds and only hides it, so that showUnder() can open the same
    // one again.
    if (QWidget *menu = QvliveModelLocator::getInstance()->uiResolutionMenu())
        menu->setVisible(false);
}

UIResolutionMenu *UIResolutionMenu::showUnder(QWidget *box, QWidget *owner)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    auto *menu = static_cast<UIResolutionMenu *>(DropDownOpener::instance(
        qobject_cast<UIResolutionMenu *>(model->uiResolutionMenu().data()),
        [model] {
            auto *made = new UIResolutionMenu;
            model->setUiResolutionMenu(made);
            return made;
        },
        owner));
    // The width is set before opening, at each call, because the menu is reused and the box may
    // differ. With a box 30 high the menu starts at y 29, overlapping its last pixel row.
    menu->setFixedWidth(box->width());
    DropDownOpener::openAt(menu, box, QPoint(0, box->height() - 1));
    return menu;
}
