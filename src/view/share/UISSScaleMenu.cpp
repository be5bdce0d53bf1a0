#include "view/share/UISSScaleMenu.h"

#include "app/Lang.h"
#include "model/QvliveModelLocator.h"
#include "viewkit/ViewBinding.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QLabel>

#include <algorithm>

namespace {
// The row's left padding and the list's border, around the text.
constexpr int kRowTextRoom = 2 + 2 + 4;
}

const QList<UISSScaleMenu::Choice> &UISSScaleMenu::choices()
{
    static const QList<Choice> list = {
        {-1, "Public_AdaptiveWidth"},
        {-2, "Public_AdaptiveSize"},
        {1, "Public_OriginalSize"},
    };
    return list;
}

UISSScaleMenu::UISSScaleMenu(QWidget *parent) : UIWBValueMenu(parent)
{
    setObjectName(QStringLiteral("UISSScaleMenu"));
    for (const Choice &choice : choices())
        addTextRow(choice.value, QString());
    ViewBinding::onLang(this, [this] {
        int widest = 0;
        for (int i = 0; i < choices().size(); ++i) {
            setRowText(i, Lang::getInstance()->getString(QString::fromLatin1(choices()[i].key)));
            widest = std::max(widest, rows()[i].label->sizeHint().width());
        }
        // The menu takes its button's width, but never so little that a choice is cut: the
        // button may show a shorter choice than the longest.
        setMinimumWidth(widest + kRowTextRoom);
    });
    // The mark follows the room's zoom, also when another client changes it.
    ViewBinding::onRoom(this, {QStringLiteral("ssScale")}, [this] {
        const auto room = QvliveModelLocator::getInstance()->currentRoom();
        markRows(room ? room->ssScale() : 0);
    });
}

QWidget *UISSScaleMenu::heldInstance() const
{
    return QvliveModelLocator::getInstance()->uiSSScaleMenu();
}

void UISSScaleMenu::setV(double value)
{
    chooseZoom(
        [value](Room &room) {
            room.setSsScale(value);
            return room.ssScale();
        },
        QStringLiteral("changeSSScale"), QStringLiteral("ssScale"));
}
