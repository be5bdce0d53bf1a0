/*
 * Turns one chat message into rich text in a single label and sizes the widget to it. header()
 * derives the header words and their colours from the message and the current user, and render()
 * joins them to the message body, whose overlong words get break chances first. Nothing is laid
 * out until initialize() has run; the message, format and width set before that are only stored.
 * From then on a new message or line width, and changes of language, font size or current user,
 * all lead back to render(). Link clicks return as fixed target words, which the click methods
 * resolve to ids through the stored message.
 */
#include "view/message/UIMessageItem.h"

#include "app/Lang.h"
#include "common/ColourNumber.h"
#include "common/EmoticonText.h"
#include "common/TimeTool.h"
#include "model/QvliveModelLocator.h"
#include "platform/binding/Binding.h"
#include "skins/AppStyleSheet.h"
#include "viewkit/ModelWatch.h"
#include "vo/User.h"

#include <QLabel>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The two link targets of a line; the ids themselves never go into the markup.
const QString kSendLink = QStringLiteral("send");
const QString kAcceptLink = QStringLiteral("accept");

QString chatLineText(const QString &key)
{
    return Lang::getInstance()->getStrings(key);
}

QString cssColour(QRgb rgb)
{
    return QColor::fromRgb(rgb).name();
}

// A header word: a link when it can be clicked (then underlined), plain text otherwise.
QString word(const QString &text, QRgb colour, bool link, const QString &target)
{
    // The three values go in with one arg() call, so a name that contains "%1" or "%2" is not
    // taken for a placeholder. The name is also escaped, so markup in it shows as typed.
    const QString span = QStringLiteral("<span style=\"color:%1; text-decoration:%2\">%3</span>")
                             .arg(cssColour(colour), link ? QStringLiteral("underline") : QStringLiteral("none"),
                                  text.toHtmlEscaped());
    if (!link)
        return span;
    return QStringLiteral("<a href=\"%1\" style=\"text-decoration:none\">%2</a>").arg(target, span);
}

QString plainWord(const QString &text)
{
    return QStringLiteral("<span>%1</span>").arg(text.toHtmlEscaped());
}

bool isKnownFamily(const QString &family)
{
    // A quote or a backslash could end the quoted name even in a real family's name.
    return AppStyleSheet::isInstalledFamily(family) && !family.contains(QLatin1Char('\'')) && !family.contains(QLatin1Char('\\'));
}

// The message text's own style from the line's format.
QString formatStyle(const QTextCharFormat &format)
{
    // Each declaration is added only when the format really carries it; whatever is absent falls
    // to the label's own font.
    QStringList style;
    // HTML would otherwise collapse runs of spaces and drop the line breaks of the message.
    style << QStringLiteral("white-space:pre-wrap");
    // The family is the sender's text: only the name of a font this machine has goes into the
    // declaration, so no sender can add declarations of his own through it.
    if (format.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = format.fontFamilies().toStringList();
        if (!families.isEmpty() && isKnownFamily(families.first()))
            style << QStringLiteral("font-family:'%1'").arg(families.first().toHtmlEscaped());
    }
    // The point size is used as a pixel count with its fraction cut off: 12.7 becomes 12px.
    // render() measures words with the same number, so the two must change together.
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        style << QStringLiteral("font-size:%1px").arg(int(format.fontPointSize()));
    if (format.fontWeight() >= QFont::Bold)
        style << QStringLiteral("font-weight:bold");
    if (format.fontItalic())
        style << QStringLiteral("font-style:italic");
    if (format.fontUnderline())
        style << QStringLiteral("text-decoration:underline");
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        style << QStringLiteral("color:%1").arg(format.foreground().color().name());
    return style.join(QStringLiteral("; "));
}

// Where a line may break without a space, invisibly: only inside words that are wider than the
// line, which the layout would otherwise run past the chat's edge (it breaks at spaces and
// between ideographs only).
const QChar kBreakHere(0x200B);

// `text` with a break chance after every character of each word wider than `width` when set in
// `metrics`; words that fit stay whole, so they wrap to the next line as words do.
QString breakOverlongWords(const QString &text, const QFontMetrics &metrics, int width)
{
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    // Appends the word from `start` up to `end`, broken up only if it is too wide. With a width of
    // 100, a word 80 wide is copied as it is, while one 250 wide gets a break chance after each
    // character but its last.
    const auto flushWord = [&](qsizetype end) {
        const QString word = text.mid(start, end - start);
        if (word.isEmpty() || metrics.horizontalAdvance(word) <= width) {
            out += word;
            return;
        }
        // Grapheme boundaries keep surrogate pairs and combining marks together; stepping by QChar
        // could split an emoji in two.
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word);
        qsizetype from = 0;
        // toNextBoundary() gives -1 past the end, which stops the loop.
        for (qsizetype to = characters.toNextBoundary(); to > 0; to = characters.toNextBoundary()) {
            out += QStringView(word).mid(from, to - from);
            if (to < word.size())
                out += kBreakHere;
            from = to;
        }
    };
    // For "ab cd" the space at 2 flushes "ab", is copied itself and moves `start` to 3; the call
    // after the loop then flushes "cd".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text.at(i).isSpace())
            continue;
        flushWord(i);
        out += text.at(i);
        start = i + 1;
    }
    // The last word has no space after it to flush it. If the text is empty or ends in a space,
    // the word is empty and adds nothing.
    flushWord(text.size());
    return out;
}

} // namespace

UIMessageItem::UIMessageItem(QWidget *parent) : QWidget(parent), m_text(new QLabel(this))
{
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    // With this on, QLabel would open the link itself instead of emitting linkActivated.
    m_text->setOpenExternalLinks(false);
    m_text->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    connect(m_text, &QLabel::linkActivated, this, [this](const QString &link) {
        if (link == kSendLink)
            clickSend();
        else if (link == kAcceptLink)
            clickAccept();
    });

    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    connect(Lang::getInstance(), &Lang::langChange, this, [this] { render(); });
    platform::binding::bind(model, QStringLiteral("currentFontSize"), this, std::function<void()>([this] { render(); }));
    // Only the id is watched, because isOwn() compares nothing else of the current user.
    ModelWatch::record(model, QStringLiteral("currentUser"), [model] { return model->currentUser().get(); },
                       {QStringLiteral("id")}, this, [this] { render(); });
}

void UIMessageItem::setMessage(const Message &message)
{
    m_message = message;
    render();
}

bool UIMessageItem::isOwn(const QString &id) const
{
    const auto self = QvliveModelLocator::getInstance()->currentUser();
    // Without a current user no id counts as own, so every participant is treated as somebody
    // else.
    return self && self->id() == id;
}

UIMessageItem::Header UIMessageItem::header() const
{
    Header h;
    const QString isAdmin = User::USER_TYPE_ISADMIN();
    const bool adminSender = m_message.sendUserType == isAdmin;
    const bool ownSender = isOwn(m_message.sendUserID);
    h.send = ownSender ? chatLineText(QStringLiteral("Public_You")) : m_message.sendUserName;
    // The admin colour wins over the own colour: an admin reading his own line sees "you" in the
    // admin colour.
    h.sendColor = ColourNumber::rgbOf(adminSender ? QvliveModelLocator::ADMIN_COLOR()
                           : ownSender ? QvliveModelLocator::SELF_COLOR()
                                       : QvliveModelLocator::SEND_COLOR());
    // clickSend() repeats this condition; change both together, or a link may do nothing when
    // clicked.
    h.sendLink = !adminSender && !ownSender;
    // The receiver id "0" stands for everybody, and such a line shows neither the "to" word nor a
    // receiver.
    const bool toEverybody = m_message.acceptUserID == QLatin1String("0");
    h.showTo = !toEverybody;
    // The quiet form needs a private message to one participant from a sender who is not an admin.
    const bool quietly = m_message.messageType == Message::MESSAGE_TYPE_PRIVATE && !toEverybody && !adminSender;
    h.to = (quietly ? chatLineText(QStringLiteral("Public_Quietly")) : QString()) + chatLineText(QStringLiteral("Public_To"));
    const bool ownReceiver = isOwn(m_message.acceptUserID);
    h.accept = ownReceiver ? chatLineText(QStringLiteral("Public_You"))
               : toEverybody ? chatLineText(QStringLiteral("Public_All"))
                             : m_message.acceptUserName;
    h.acceptColor = ColourNumber::rgbOf(ownReceiver ? QvliveModelLocator::SELF_COLOR() : QvliveModelLocator::ACCEPT_COLOR());
    h.acceptLink = !ownReceiver;
    h.say = chatLineText(QStringLiteral("Public_Say")) + QChar(0xFF1A);
    return h;
}

void UIMessageItem::initialize()
{
    if (m_initialised)
        return;
    // Set before render(), which does nothing while it is false. The time is fixed here once, so
    // later renders do not move it.
    m_initialised = true;
    // A line without its own time shows the moment it is laid out.
    m_time = m_message.time.isNull() ? TimeTool::timeOfDayNow() : m_message.time;
    if (m_messageWidth > 0)
        setFixedWidth(int(m_messageWidth));
    render();
}

void UIMessageItem::setLineWidth(int width)
{
    // Before initialize() the width is only kept; initialize() applies it.
    m_messageWidth = width;
    if (!m_initialised)
        return;
    setFixedWidth(width);
    render();
}

void UIMessageItem::render()
{
    if (!m_initialised)
        return;
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    const Header h = header();
    const double fontSize = model->currentFontSize();
    // A size that is not finite or not above zero falls back to 16; others lose their fraction, so
    // 14.8 gives 14.
    const int headSize = std::isfinite(fontSize) && fontSize > 0 ? int(fontSize) : 16;

    QString head = word(h.send, h.sendColor, h.sendLink, kSendLink);
    if (h.showTo)
        head += plainWord(h.to) + word(h.accept, h.acceptColor, h.acceptLink, kAcceptLink);
    head += plainWord(h.say);

    // The text's font as its style sets it (the size in pixels), to measure its words by.
    QFont textFont = m_format.font();
    if (m_format.hasProperty(QTextFormat::FontPointSize) && m_format.fontPointSize() > 0)
        textFont.setPixelSize(int(m_format.fontPointSize()));
    const QFontMetrics metrics(textFont);
    const int faceSize = QFontMetrics(m_format.font()).height();
    // Without a set line width the widget's present width counts, and at least 1.
    const int width = m_messageWidth > 0 ? int(m_messageWidth) : std::max(1, this->width());
    QList<EmoticonText::Run> runs = EmoticonText::split(m_message.content);
    // Break chances go into the plain text runs before toHtml() makes markup of them, so none can
    // land inside a tag or an entity. Emoticon runs are left alone.
    for (EmoticonText::Run &run : runs)
        if (run.face == 0)
            run.text = breakOverlongWords(run.text, metrics, width);
    QString body = EmoticonText::toHtml(runs, faceSize);
    body += QStringLiteral(" (") + m_time.toHtmlEscaped() + QLatin1Char(')');

    // The number goes in first and the texts follow in one call, so a "%3" typed in a message
    // stays literal.
    QString html = QStringLiteral("<span style=\"font-size:%1px\">%2</span><span style=\"%3\">%4</span>")
                       .arg(headSize)
                       .arg(head, formatStyle(m_format), body);
    m_text->setText(html);
    m_text->setFixedWidth(width);
    // The height follows from the wrapped text at exactly this width, so the label's width is
    // fixed first. The size hint serves when the label gives no usable height.
    const int height = m_text->heightForWidth(width);
    setFixedHeight(height > 0 ? height : m_text->sizeHint().height());
}

QString UIMessageItem::lineText() const
{
    QTextDocument document;
    document.setHtml(m_text->text());
    // Takes out the invisible break chances again, so the text reads as it was sent; a zero-width
    // space typed by the sender goes too.
    return document.toPlainText().remove(kBreakHere);
}

bool UIMessageItem::textFits() const
{
    QTextDocument document;
    document.setDefaultFont(m_text->font());
    QTextOption wrap = document.defaultTextOption();
    wrap.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(wrap);
    document.setHtml(m_text->text());
    document.setTextWidth(m_text->width());
    // Wrapping happens at word boundaries only, so a word that cannot break pushes the ideal width
    // past the label's.
    return document.idealWidth() <= m_text->width();
}

void UIMessageItem::clickSend()
{
    // Checked again here because the method is public and can be called without a link having been
    // shown.
    if (m_message.sendUserType != User::USER_TYPE_ISADMIN() && !isOwn(m_message.sendUserID))
        clickHandler(m_message.sendUserID);
}

void UIMessageItem::clickAccept()
{
    if (!isOwn(m_message.acceptUserID))
        clickHandler(m_message.acceptUserID);
}

void UIMessageItem::clickHandler(const QString &userID)
{
    // Keeps the user from becoming his own receiver, whichever caller passes the id.
    if (isOwn(userID))
        return;
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    model->selectUser(model->getUser(userID));
}
