/*
 * Fills the value menu with the zoom choices and links it to the current room. The constructor
 * adds one row per entry of choices(), labelled by zoomText, then binds the texts to the language
 * and the highlight to the room's wbScale. A click arrives in setV, which hands chooseZoom the
 * write to the room; the highlight then follows from wbScale, not from the click.
 */
#include "whiteboard/UIWBScaleMenu.h"

#include "app/Lang.h"
#include "model/QvliveModelLocator.h"
#include "viewkit/ViewBinding.h"
#include "vo/Room.h"
#include "vo/User.h"

const QList<UIWBScaleMenu::Choice> &UIWBScaleMenu::choices()
{
    static const QList<Choice> list = {{-1, ""},        {-2, ""},        {0.25, ":25%"}, {0.5, ":50%"}, {0.75, ":75%"},
                                       {1, ":100%"},    {1.25, ":125%"}, {1.5, ":150%"}, {1.75, ":175%"}, {2, ":200%"},
                                       {3, ":300%"},    {4, ":400%"},    {5, ":500%"}};
    return list;
}

QString UIWBScaleMenu::zoomText(double scale)
{
    const Lang *lang = Lang::getInstance();
    if (scale == -1)
        return lang->getString(QStringLiteral("Public_AdaptiveWidth"));
    if (scale == -2)
        return lang->getString(QStringLiteral("Public_AdaptiveSize"));
    // Values are compared exactly, so 1.25 gives the scale text plus ":125%", while 1.3 matches no
    // entry and falls through to ":100%".
    for (const Choice &choice : choices())
        if (choice.value == scale && choice.value > 0)
            return lang->getStrings(QStringLiteral("Public_Scale")) + QLatin1String(choice.suffix);
    return lang->getStrings(QStringLiteral("Public_Scale")) + QStringLiteral(":100%");
}

UIWBScaleMenu::UIWBScaleMenu(QWidget *parent) : UIWBValueMenu(parent)
{
    setObjectName(QStringLiteral("UIWBScaleMenu"));
    for (const Choice &choice : choices())
        addTextRow(choice.value, zoomText(choice.value));
    // The two fit texts keep the language of their first showing; the factors follow changes.
    ViewBinding::onLang(this, [this] { updateTexts(); });
    ViewBinding::onRoom(this, {QStringLiteral("wbScale")}, [this] {
        const auto room = QvliveModelLocator::getInstance()->currentRoom();
        // Without a room 0 is passed, a value no row has, so no row stays highlighted.
        markRows(room ? room->wbScale() : 0);
    });
}

void UIWBScaleMenu::updateTexts()
{
    // Starts at 2 because rows 0 and 1 are the fits -1 and -2.
    for (int i = 2; i < rows().size(); ++i)
        setRowText(i, zoomText(rows()[i].value));
}

QWidget *UIWBScaleMenu::heldInstance() const
{
    return QvliveModelLocator::getInstance()->uiWBScaleMenu();
}

void UIWBScaleMenu::setV(double value)
{
    // The scale is read back after the write, so what is sent is what the room holds.
    chooseZoom(
        [value](Room &room) {
            room.setWbScale(value);
            return room.wbScale();
        },
        QStringLiteral("changeScale"), QStringLiteral("wbScale"));
}
