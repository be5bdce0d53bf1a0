/*
 * Shows a participant's details as a column of text lines in a small frame that serves as the tip
 * of a name label. The lines are read from m_user, a plain value that setUser() fixes or
 * followUser() takes from a live record; in the second case m_recordWatch takes a new value
 * whenever the record changes. Changes of data, language, viewer or flag all end in refresh(),
 * which rewrites every line. attach() installs the factory that builds the card, and
 * recordReplaced() points an open card at a new record.
 */
#include "view/userlist/UIUserTip.h"

#include "app/Lang.h"
#include "model/ManagementRight.h"
#include "model/QvliveModelLocator.h"
#include "skins/StyleClass.h"
#include "viewkit/ModelWatch.h"
#include "vo/FieldSource.h"
#include "vo/User.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kTipWidth = 150;
constexpr int kLineWidth = 144;

// A field's text; nothing for a value the record lacks.
QString tipField(const platform::Value &record, const char *name)
{
    const platform::Value v = record.get(QString::fromLatin1(name));
    return v.isNullish() ? QString() : FieldSource::toText(v);
}

// Loose equality of a field with a text constant: a number equals the text of its value.
bool tipFieldIs(const platform::Value &record, const char *name, const QString &constant)
{
    const platform::Value v = record.get(QString::fromLatin1(name));
    if (v.isNullish())
        return false;
    if (v.isString())
        return v.toString() == constant;
    bool ok = false;
    // A number matches when the constant reads as the same number: 1 matches "1", while a constant
    // that is no number leaves ok false. String fields were compared as text above, so "01" does
    // not match "1".
    const double number = constant.toDouble(&ok);
    return ok && v.toNumber() == number;
}

} // namespace

UIUserTip::UIUserTip(QWidget *parent)
    : QFrame(parent), m_user(platform::Value::null()),
      m_recordWatch(this, {}, [this](const QString &) {
          // The watch follows the object behind m_record, so the pointer is set whenever this
          // runs; followUser() gives both the same user.
          m_user = m_record->toEventValue();
          refresh();
      })
{
    setFixedWidth(kTipWidth);
    setAttribute(Qt::WA_StyledBackground);
    StyleClass::set(this, QStringLiteral("bgGradient coteBox borderBox"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 0, 2);
    outer->setSpacing(0);
    auto *inner = new QWidget(this);
    inner->setFixedWidth(kLineWidth);
    auto *lines = new QVBoxLayout(inner);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    // The labels are made once and then reused. Index i here is row i of the table in refresh(),
    // whereas line(n) counts from 1.
    for (int i = 0; i < kLines; ++i) {
        auto *label = new QLabel(inner);
        label->setTextFormat(Qt::PlainText);
        label->setFixedWidth(kLineWidth);
        StyleClass::set(label, QStringLiteral("toolbarText clearBox"));
        lines->addWidget(label);
        m_lines.append(label);
    }
    outer->addWidget(inner, 0, Qt::AlignHCenter);

    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    connect(Lang::getInstance(), &Lang::langChange, this, [this] { refresh(); });
    // The first four fields are the facts a virtual participant borrows from the viewer, so they
    // must redraw the card although they belong to another record.
    ModelWatch::record(model, QStringLiteral("currentUser"), [model] { return model->currentUser().get(); },
                       {QStringLiteral("version"), QStringLiteral("netType"), QStringLiteral("os"),
                        QStringLiteral("browser"), QStringLiteral("roomAdmin"), QStringLiteral("id")},
                       this, [this] { refresh(); });
    refresh();
}

void UIUserTip::setUser(const platform::Value &user)
{
    // The record and its watch are dropped before the value is stored, so a later change to the
    // old participant cannot overwrite the fixed value.
    m_record.reset();
    m_recordWatch.follow(nullptr);
    m_user = user;
    refresh();
}

void UIUserTip::followUser(const qvlive::UserPtr &user)
{
    // m_record keeps the record alive while the watch gets only a raw pointer. A null user ends
    // the following and leaves a null value, for which refresh() blanks the type and sex values.
    m_record = user;
    m_recordWatch.follow(user.get());
    m_user = user ? user->toEventValue() : platform::Value::null();
    refresh();
}

void UIUserTip::setShowFlag(bool flag)
{
    m_showFlag = flag;
    refresh();
}

void UIUserTip::refresh()
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    Lang *lang = Lang::getInstance();
    const auto viewer = model->currentUser();
    const platform::Value v = viewer ? viewer->toEventValue() : platform::Value::null();
    const bool viewerManages = ManagementRight::holds(viewer);
    const platform::Value &r = m_user;
    const bool hasUser = r.isObject();
    // A virtual participant has no client of its own: the viewer's facts stand in.
    const platform::Value &client = hasUser && r.get(QStringLiteral("virtual")).toNumber() == 1 ? v : r;
    const QString sex = tipFieldIs(r, "sex", QStringLiteral("1")) ? lang->getStrings(QStringLiteral("Public_Male"))
                                                                  : lang->getStrings(QStringLiteral("Public_Female"));
    const QString title = model->getOperatorTitle(tipField(r, "userType"), r.get(QStringLiteral("roomAdmin")).toNumber(),
                                                  r.get(QStringLiteral("visitor")).toNumber());
    // Rows fill m_lines by position, so a new line needs a new entry here and a larger kLines.
    // Type and sex are derived texts that would appear even without a user, hence the hasUser
    // test. The browser line depends on the participant's own `platform`, even when its text comes
    // from the viewer.
    const struct {
        const char *key;
        QString value;
        bool shown;
    } rows[kLines] = {
        {"UIUserTip_Version", tipField(client, "version"), true},
        {"UIUserTip_Type", hasUser ? title : QString(), true},
        {"UIUserTip_ID", tipField(r, "id"), true},
        {"UIUserTip_Account", tipField(r, "account"), true},
        {"UIUserTip_NickName", tipField(r, "name"), true},
        {"UIUserTip_Sex", hasUser ? sex : QString(), true},
        {"UIUserTip_NetType", tipField(client, "netType"), true},
        {"UIUserTip_OS", tipField(client, "os"), true},
        {"UIUserTip_Browser", tipField(client, "browser"), tipFieldIs(r, "platform", QStringLiteral("0"))},
        {"UIUserTip_RightManagementUser", QString(), m_showFlag && viewerManages},
    };
    for (int i = 0; i < kLines; ++i) {
        QLabel *label = m_lines[i];
        const QString text = lang->getStrings(QString::fromLatin1(rows[i].key)) + rows[i].value;
        // The label gets the text cut to 144 pixels with an ellipsis at the end; the whole line is
        // kept in the lineText property, which shownLines() reads.
        label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, kLineWidth));
        label->setProperty("lineText", text);
        label->setVisible(rows[i].shown);
    }
    // Hidden lines give up their height, so the cached layout size is discarded before the frame
    // is fitted to the lines now shown.
    if (layout())
        layout()->invalidate();
    adjustSize();
}

QStringList UIUserTip::shownLines() const
{
    QStringList lines;
    // isHidden() tells whether refresh() hid the line itself; isVisible() would be false for every
    // line while the card is not on screen.
    for (QLabel *label : m_lines)
        if (!label->isHidden())
            lines << label->property("lineText").toString();
    return lines;
}

ToolTipHost *UIUserTip::attach(QLabel *nameLabel, std::function<qvlive::UserPtr()> user, ToolTipHost::Placement placement)
{
    return ToolTipHost::install(
        nameLabel,
        [nameLabel, user = std::move(user)](QWidget *) -> QWidget * {
            // user() runs each time a card is built, so the card starts from the record of that
            // moment. The flag asks for the management line, which refresh() still withholds from
            // a viewer without rights.
            auto *tip = new UIUserTip;
            tip->followUser(user());
            tip->setShowFlag(true);
            tip->setText(nameLabel->toolTip());
            return tip;
        },
        placement);
}

void UIUserTip::recordReplaced(ToolTipHost *host, const qvlive::UserPtr &user)
{
    // A null host, no open tip and a tip of another class all give null here, and then nothing
    // happens.
    if (auto *tip = host ? qobject_cast<UIUserTip *>(host->tip()) : nullptr)
        tip->followUser(user);
}
