// The room model's user lookups, the everybody pseudo-user, chat receivers and titles.

#include "model/QvliveModelLocator.h"

#include "assets/AssetImage.h"
#include "framework/RootViewStack.h"
#include "model/ModelNeighbours.h"
#include "vo/User.h"

#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QLabel>

namespace {

// Finds participants by id, builds the pseudo-user that stands for everybody, fills the chat
// receiver list and picks titles, language rows and hover colours. List entries are plain values,
// so a lookup compares their id as text and parses a User only from the entry that matches. Texts
// shown to the user come from language keys through ModelNeighbours.
void styleLabelledIcon(QLabel *image, QLabel *label, const AssetImage &icon, QRgb textColor)
{
    if (label) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgb(textColor));
        label->setPalette(palette);
        auto *shadow = new QGraphicsDropShadowEffect;
        shadow->setOffset(0, 1);
        shadow->setBlurRadius(0);
        QColor black(0, 0, 0);
        black.setAlphaF(0.75);
        shadow->setColor(black);
        // The label takes ownership of the effect and deletes the one it had, so making a new
        // shadow at every hover does not pile them up.
        label->setGraphicsEffect(shadow);
    }
    if (image)
        image->setPixmap(icon.pixmap());
}

} // namespace

qvlive::UserPtr QvliveModelLocator::getUser(const QString &id) const
{
    // The id "0" is answered before the list is searched, so everybody is found even when the user
    // list is empty.
    if (id == QLatin1String("0"))
        return getAll();
    const auto list = userList();
    const int index = list->indexWhere([&id](const platform::Value &user) {
        return FieldSource(user).text(QStringLiteral("id")) == id;
    });
    // An id that no entry has gives null, which callers must test before they use the result.
    return index >= 0 ? User::parseObject(FieldSource(list->at(index))) : nullptr;
}

// Builds a new object at each call, so a change to one result does not reach another, and the name
// follows the language in use at the time of the call.
qvlive::UserPtr QvliveModelLocator::getAll() const
{
    auto all = std::make_shared<User>();
    all->setId(QStringLiteral("0"));
    all->setName(ModelNeighbours::lang(QStringLiteral("Public_All")));
    all->setAccount(QStringLiteral("all"));
    all->setUserType(QStringLiteral(""));
    all->setRoomAdmin(0);
    return all;
}

void QvliveModelLocator::selectUser(const qvlive::UserPtr &user)
{
    if (!user)
        return;
    const auto self = currentUser();
    // One cannot choose oneself as a receiver; the comparison is by id, as the two pointers may be
    // different objects for the same participant.
    if (self && self->id() == user->id())
        return;
    const auto receivers = userListComboBox();
    const QString id = user->id();
    // Choosing a user twice leaves a single entry, and the one already there is not renewed from
    // the new object.
    if (receivers->indexWhere([&id](const platform::Value &v) { return FieldSource(v).text(QStringLiteral("id")) == id; }) >= 0)
        return;
    // Receiver choices carry no password.
    receivers->append(user->toEventValue());
}

// For "isUser" the room admin mark is tested first, so roomAdmin 1 with visitor 1 gives the
// manager title. The other types ignore both numbers, and an unknown type gives an empty text
// without a language lookup.
QString QvliveModelLocator::getOperatorTitle(const QString &userType, double roomAdmin, double visitor) const
{
    QString key;
    if (userType == QLatin1String("isUser"))
        key = roomAdmin == 1 ? QStringLiteral("Public_ManagerTitle")
              : visitor == 1 ? QStringLiteral("Public_SuffixVisitor")
                             : QStringLiteral("Public_UserTitle");
    else if (userType == QLatin1String("isServer"))
        key = QStringLiteral("Public_ServerTitle");
    else if (userType == QLatin1String("isAdmin"))
        key = QStringLiteral("Public_AdminTitle");
    return key.isEmpty() ? QString(QLatin1String("")) : ModelNeighbours::lang(key);
}

QString QvliveModelLocator::getSelfTitle() const
{
    const auto self = currentUser();
    if (!self)
        return QStringLiteral("");
    // The visitor mark is passed as 0, so the own title is never the visitor one.
    return getOperatorTitle(self->userType(), self->roomAdmin(), 0);
}

void QvliveModelLocator::enterState()
{
    RootViewStack::show(uiMain(), int(STATE_VIEW_LOGIN()));
}

void QvliveModelLocator::cbLangChange(QComboBox *list) const
{
    if (!list)
        return;
    const auto languages = langList();
    const QString current = currentLang();
    const int index = languages->indexWhere([&current](const platform::Value &entry) {
        return entry.get(QStringLiteral("data")).toString() == current;
    });
    // The position in the language list is used as the row, so the box must be filled in the same
    // order. An unknown language (-1) or a box with too few rows, such as position 2 in a box of
    // two, keeps its selection.
    if (index >= 0 && index < list->count())
        list->setCurrentIndex(index);
}

void QvliveModelLocator::trMouseOver(QLabel *image, QLabel *label, const AssetImage &icon)
{
    styleLabelledIcon(image, label, icon, 0xFFFFFF);
}

void QvliveModelLocator::trMouseOut(QLabel *image, QLabel *label, const AssetImage &icon)
{
    styleLabelledIcon(image, label, icon, 0xCBFFFD);
}
