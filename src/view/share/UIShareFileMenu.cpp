#include "view/share/UIShareFileMenu.h"

#include "common/PopUpManager.h"
#include "common/UIAlert.h"
#include "skins/StyleClass.h"
#include "viewkit/PressOutside.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/share/UIShareFileListItem.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
using ViewSupport::model;
using ViewSupport::text;
}

UIShareFileMenu::UIShareFileMenu(QWidget *parent) : ResizeWindow(parent)
{
    setObjectName(QStringLiteral("UIShareFileMenu"));
    model()->setUiShareFileMenu(this);
    StyleClass::set(this, QStringLiteral("resizeWindow"));
    setHeaderHeight(0);
    setCloseButton(false);
    setFixedWidth(kWidth);
    auto *outer = new QVBoxLayout(content());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *border = new QFrame(content());
    border->setObjectName(QStringLiteral("shareFileMenuBorder"));
    StyleClass::set(border, QStringLiteral("whiteBorderBox"));
    outer->addWidget(border);
    auto *column = new QVBoxLayout(border);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    m_v3Box = addEntry("v3Box", m_v3Label);
    m_v4Box = addEntry("v4Box", m_v4Label);
    column->addWidget(m_v3Box);
    column->addWidget(m_v4Box);
    column->addStretch(1);

    ViewBinding::onLang(this, [this] {
        m_v3Label->setText(text(QStringLiteral("UIShareFileListItem_ShareFile")));
        m_v4Label->setText(text(QStringLiteral("UIShareFileListItem_PlayFile")));
    });
    // A hidden entry takes no room: the other moves up and the menu shrinks to what it shows.
    const auto fit = [this, column] {
        const int shown = int(m_v3Box->isVisibleTo(this)) + int(m_v4Box->isVisibleTo(this));
        setFixedHeight(headerHeight() + shown * kEntryHeight + 4);
        column->activate();
    };
    ViewBinding::onUser(this, {QStringLiteral("roomAdmin")}, [this, fit] {
        const auto user = model()->currentUser();
        m_v3Box->setVisible(user && user->roomAdmin() == 1);
        fit();
    });
    ViewBinding::onRoom(this, {QStringLiteral("dibbling")}, [this, fit] {
        const auto room = model()->currentRoom();
        m_v4Box->setVisible(room && room->dibbling() == 1);
        fit();
    });
    // On the touch platforms a press outside leaves the menu open.
    const QString platform = model()->currentPlatform();
    if (platform == QLatin1String("0") || platform == QLatin1String("1"))
        new PressOutside(this, [this] { close(); });
}

QFrame *UIShareFileMenu::addEntry(const char *name, QLabel *&label)
{
    auto *box = new QFrame(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedHeight(kEntryHeight);
    box->setCursor(Qt::PointingHandCursor);
    box->setAttribute(Qt::WA_StyledBackground);
    box->installEventFilter(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(5, 0, 5, 0);
    label = new QLabel(box);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 1, Qt::AlignVCenter);
    highlight(box, label, false);
    return box;
}

void UIShareFileMenu::highlight(QFrame *box, QLabel *label, bool on)
{
    StyleClass::set(box, on ? QStringLiteral("memuBoxHover") : QStringLiteral("memuBox"));
    StyleClass::set(label, on ? QStringLiteral("memuLabelHover") : QStringLiteral("memuLabel"));
}

UIShareFileMenu *UIShareFileMenu::held()
{
    return qobject_cast<UIShareFileMenu *>(model()->uiShareFileMenu());
}

UIShareFileMenu *UIShareFileMenu::showBeside(UIShareFileListItem *row)
{
    UIShareFileMenu *menu = held();
    if (!menu) {
        menu = new UIShareFileMenu;
        menu->setVisible(false);
        PopUpManager::addPopUp(menu, PopUpManager::application() ? PopUpManager::application() : row->window(), false);
    }
    const QWidget *box = row->dataBox();
    const QPoint corner = box->mapTo(box->window(), QPoint(0, 0));
    const QPoint inParent = menu->parentWidget() ? menu->parentWidget()->mapFrom(box->window(), corner) : corner;
    menu->move(inParent.x() + box->width() + 23, inParent.y());
    menu->setItem(row->item());
    menu->setVisible(true);
    PopUpManager::bringToFront(menu);
    return menu;
}

void UIShareFileMenu::close()
{
    if (UIShareFileMenu *menu = held())
        menu->setVisible(false);
}

void UIShareFileMenu::shareClicked()
{
    close();
    if (!model()->openShareFile(m_item))
        UIAlert::showAlert(text(QStringLiteral("UIShareFileListItem_NoRight")), 2, true, false);
}

void UIShareFileMenu::itemPlay()
{
    close();
}

bool UIShareFileMenu::eventFilter(QObject *watched, QEvent *event)
{
    for (auto [box, label] : {std::pair{m_v3Box, m_v3Label}, std::pair{m_v4Box, m_v4Label}}) {
        if (watched != box)
            continue;
        if (event->type() == QEvent::Enter)
            highlight(box, label, true);
        else if (event->type() == QEvent::Leave)
            highlight(box, label, false);
        else if (event->type() == QEvent::MouseButtonRelease
                 && box->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            if (box == m_v3Box)
                shareClicked();
            else
                itemPlay();
            return true;
        }
    }
    return ResizeWindow::eventFilter(watched, event);
}
