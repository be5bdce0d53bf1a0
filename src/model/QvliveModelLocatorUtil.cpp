// The room model's small services: language switch, text helpers, links and downloads, ring
// tones, default head images and tooltip placement.

#include "model/QvliveModelLocator.h"
#include "platform/http/WebUrl.h"

#include "assets/EmbedUtil.h"
#include "common/Scale9Bitmap.h"
#include "common/UIToolTip.h"
#include "model/ModelNeighbours.h"
#include "platform/device/Clock.h"

#include <QClipboard>
#include <QDateTime>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QUrl>

namespace {

// The words "null" and "undefined" count as empty too, as an unset address may arrive in text
// form.
bool isEmptyForm(const QString &url)
{
    return url.isEmpty() || url == QLatin1String("null") || url == QLatin1String("undefined");
}

// A suggested file name keeps only its last path element, so that it cannot name a folder.
QString baseFileName(QString name)
{
    // Backslashes are unified first so that one split handles both separators: "a\b/c.txt" gives
    // "c.txt". A name ending in a separator gives an empty string, as do "." and "..".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

} // namespace

// The language is switched before the tips are rebuilt, because their texts are looked up through
// lang and would otherwise come from the previous language.
void QvliveModelLocator::changeLang(const QString &lang)
{
    setCurrentLang(lang);
    ModelNeighbours::changeLanguage(lang);
    rebuildTipsList(platform::Value(ModelNeighbours::config(QStringLiteral("tipSize"))).toInt(),
                    [](const QString &key) { return ModelNeighbours::lang(key); });
}

// Unicode places the circled numbers 1 to 20 in a row from U+2460, so 20 gives U+2473. Numbers
// outside that range give an empty string.
QString QvliveModelLocator::getCircledNum(int n)
{
    if (n < 1 || n > 20)
        return QString();
    return QString(QChar(char16_t(0x2460 + n - 1)));
}

// The two dots come on top of the limit: "abcdef" with 4 gives "abcd..", six characters. A
// negative limit is treated as 0 and leaves only the dots.
QString QvliveModelLocator::cutString(const QString &text, int max)
{
    return text.size() > max ? text.left(std::max(0, max)) + QStringLiteral("..") : text;
}

// Encodes only when the flag is the text "true". The extra characters left alone make the result
// match JavaScript's encodeURIComponent: UTF-8 bytes, with a space as %20.
QString QvliveModelLocator::encodeChinese(const QString &text) const
{
    if (encodeChineseFlag() != QLatin1String("true"))
        return text;
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!~*'()")));
}

// Cuts away whatever surrounds the XML document in a reply, when the flag asks for it.
QString QvliveModelLocator::replaceXmlData(const QString &text) const
{
    if (replaceXmlDataFlag() != QLatin1String("true"))
        return text;
    const int start = text.indexOf(QLatin1String("<?xml version="));
    const int end = text.indexOf(QLatin1String("</root>"));
    // Without both markers the reply is left as it came.
    if (start < 0 || end < start)
        return text;
    // The 7 is the length of the closing tag, which must stay in the result: with the start at 3
    // and the tag at 50, 54 characters are taken.
    return text.mid(start, end + 7 - start);
}

// Translates the pattern's own letters into Qt's and formats the application clock's time in the
// local zone. MM needs no change, as it means the month in both; minutes are written NN, so
// "JJ:NN" becomes "HH:mm".
QString QvliveModelLocator::getDateTime(const QString &pattern)
{
    QString format = pattern;
    format.replace(QLatin1String("YYYY"), QLatin1String("yyyy"))
        .replace(QLatin1String("DD"), QLatin1String("dd"))
        .replace(QLatin1String("JJ"), QLatin1String("HH"))
        .replace(QLatin1String("NN"), QLatin1String("mm"))
        .replace(QLatin1String("SS"), QLatin1String("ss"));
    return QDateTime::fromMSecsSinceEpoch(platform::device::Clock::instance().currentTimeMs()).toLocalTime().toString(format);
}

bool QvliveModelLocator::locationUrl(const QString &url)
{
    if (isEmptyForm(url) || !platform::http::isWebUrl(QUrl(url)))
        return false;
    return ModelNeighbours::callPage(QStringLiteral("locationHref"), url);
}

bool QvliveModelLocator::openUrl(const QString &url, const QString &target)
{
    if (isEmptyForm(url) || !platform::http::isWebUrl(QUrl(url)))
        return false;
    return ModelNeighbours::forwardURL(url, platform::Value::null(), QStringLiteral("GET"), target);
}

// The file name matters only on platform "1", where a download is offered; elsewhere the address
// is opened in the target instead.
bool QvliveModelLocator::downloadUrl(const QString &url, const QString &fileName, const QString &target)
{
    if (isEmptyForm(url) || !platform::http::isWebUrl(QUrl(url)))
        return false;
    if (currentPlatform() == QLatin1String("1"))
        return ModelNeighbours::offerDownload(QUrl(url), baseFileName(fileName));
    return openUrl(url, target);
}

// Offers the download on every platform, unlike downloadUrl.
bool QvliveModelLocator::downloadFile(const QString &url, const QString &fileName)
{
    if (url.isEmpty() || !platform::http::isWebUrl(QUrl(url)))
        return false;
    return ModelNeighbours::offerDownload(QUrl(url), baseFileName(fileName));
}

void QvliveModelLocator::copyUserNameHandle(const QString &text)
{
    if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void QvliveModelLocator::loaderLocal(const QString &url)
{
    const QUrl address(url);
    if (!isEmptyForm(url) && platform::http::isWebUrl(address))
        ModelNeighbours::fetchAhead(address);
}

void QvliveModelLocator::loadSound(const QString &url, int loop)
{
    if (url.isEmpty())
        return;
    const QUrl address(url);
    if (platform::http::isWebUrl(address))
        ModelNeighbours::ring(address, loop);
}

// Being a visitor decides first, whatever the type or sex. After that the server type picks the
// icon family and the sex its variant, so a server with sex "0" gets ICO_SERVER_0.
QString QvliveModelLocator::defaultHeadImgName(const platform::Value &user)
{
    if (user.get(QStringLiteral("visitor")).toNumber() == 1)
        return QStringLiteral("ICO_VISITOR");
    // An empty text is ruled out separately below, so that its conversion to a number cannot make
    // it count as 0.
    const platform::Value sexField = user.get(QStringLiteral("sex"));
    // A missing sex counts as "not 0".
    const bool sexZero = !sexField.isNullish() && sexField.toNumber() == 0
                         && !(sexField.isString() && sexField.stringOr().isEmpty());
    if (user.get(QStringLiteral("userType")).toString() == QLatin1String("isServer"))
        return sexZero ? QStringLiteral("ICO_SERVER_0") : QStringLiteral("ICO_SERVER_1");
    return sexZero ? QStringLiteral("ICO_USER_0") : QStringLiteral("ICO_USER_1");
}

const AssetImage *QvliveModelLocator::getDefaultHeadImg(const platform::Value &user)
{
    return EmbedUtil::find(defaultHeadImgName(user));
}

// When no image is found the label is cleared, so it does not keep the picture of a previous user.
void QvliveModelLocator::setDefaultHeadImg(QLabel *target, const platform::Value &user)
{
    if (!target)
        return;
    const AssetImage *image = getDefaultHeadImg(user);
    target->setPixmap(image ? image->pixmap() : QPixmap());
}

// The tip is created without a parent, so the caller has to place or delete it. A width of 0 or
// less leaves the tip's own limit in force.
UIToolTip *QvliveModelLocator::createToolTip(int maxWidth)
{
    auto *tip = new UIToolTip;
    if (maxWidth > 0)
        tip->setMw(maxWidth);
    return tip;
}

// Right and bottom are coordinates of the stretchable middle, not margins: left 10, top 10, right
// 30, bottom 20 describe an area 20 wide and 10 high. The returned widget has no parent and
// belongs to the caller; null means no skin could be made.
QWidget *QvliveModelLocator::getScale9Skin(const QImage &image, double width, double height, double top, double left,
                                           double right, double bottom)
{
    if (image.isNull())
        return nullptr;
    auto bitmap = Scale9Bitmap::create(image, QRectF(QPointF(left, top), QPointF(right, bottom)));
    if (!bitmap)
        return nullptr;
    // The target size is set before the result is read, since the label and the skin take their
    // size from it.
    bitmap->setWidth(width);
    bitmap->setHeight(height);
    auto *skin = new QWidget;
    auto *picture = new QLabel(skin);
    picture->setPixmap(QPixmap::fromImage(bitmap->result()));
    picture->resize(bitmap->result().size());
    skin->resize(picture->size());
    return skin;
}

void QvliveModelLocator::setScale9CanvasSkin(QWidget *group, const QImage &image, double width, double height,
                                             double top, double left, double right, double bottom)
{
    if (!group)
        return;
    if (QWidget *skin = getScale9Skin(image, width, height, top, left, right, bottom)) {
        // The group now owns the skin and deletes it with itself. Changing a widget's parent hides
        // it in Qt, hence the show call at the end.
        skin->setParent(group);
        if (group->layout())
            group->layout()->addWidget(skin);
        skin->show();
    }
}

// With no offset the shadow spreads evenly and looks like a glow. Each call makes a new effect,
// because Qt lets an effect belong to one widget at a time.
QGraphicsEffect *QvliveModelLocator::getBitmapFilter()
{
    auto *glow = new QGraphicsDropShadowEffect;
    glow->setOffset(0, 0);
    glow->setBlurRadius(5);
    QColor color(0x65, 0x62, 0x62);
    color.setAlphaF(0.4);
    glow->setColor(color);
    return glow;
}

void QvliveModelLocator::hideVolumeVSlider()
{
    if (const auto slider = uiVolumeVSlider())
        slider->setVisible(false);
}

QPoint QvliveModelLocator::toolTipPosition(const QPoint &tipPos, const QSize &tipSize, const QPoint *targetCorner,
                                           int dx, int dy, bool toLeft, bool above)
{
    // With a corner given, the tip's own position is ignored. For corner (100, 50), a tip of 80 by
    // 20 and offsets of 5, left and above gives (25, 35).
    if (targetCorner) {
        if (toLeft)
            dx -= tipSize.width();
        if (above)
            dy -= tipSize.height();
        return QPoint(targetCorner->x() + dx, targetCorner->y() + dy);
    }
    // Without a corner only a move to the left changes anything, and only in x: position 200, dx 5
    // and width 80 give 125. The vertical arguments play no part here.
    if (!toLeft)
        return tipPos;
    return QPoint(tipPos.x() + dx - tipSize.width(), tipPos.y());
}
