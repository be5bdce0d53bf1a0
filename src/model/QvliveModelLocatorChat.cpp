// The room model's chat lines: participants' lines, system notices and the 100-line limit.

#include "model/QvliveModelLocator.h"

#include "common/ColourNumber.h"
#include "common/TextUtil.h"
#include "common/TimeTool.h"
#include "model/ChatView.h"
#include "model/ModelNeighbours.h"
#include "model/ViewRoles.h"
#include "vo/Message.h"

#include <QColor>
#include <QFont>
#include <QTextCharFormat>

#include <cmath>

namespace {

// Builds chat lines and puts them in the chat panel, which is looked up anew for each operation,
// so a missing panel means no line is added. Participant and system lines start from the same base
// format, then call clearMessageMsgBox just before appending, so that the oldest line makes way
// for the new one. Debug output takes the system line path.
ChatView *chatPanel(const QvliveModelLocator &model)
{
    return viewRole<ChatView>(model.uiMessage());
}

QTextCharFormat baseFormat(double color, double size)
{
    QTextCharFormat format;
    format.setForeground(QColor::fromRgb(ColourNumber::rgbOf(color)));
    // Without a usable size the format carries none; infinity needs its own test because it passes
    // the comparison with zero.
    if (std::isfinite(size) && size > 0)
        format.setFontPointSize(size);
    return format;
}

bool hasFontRecord(const platform::Value &fontObj)
{
    return fontObj.isObject() && fontObj.size() > 0;
}

} // namespace

void QvliveModelLocator::setMessageItemRenderer(const Message &message, double color)
{
    QTextCharFormat format = baseFormat(color, currentFontSize());
    // The record replaces face, weight, slant, underline and colour, but the point size still
    // comes from currentFontSize.
    if (hasFontRecord(message.fontObj)) {
        const platform::Value &font = message.fontObj;
        const QString face = font.get(QStringLiteral("font")).isNullish() ? QString() : font.get(QStringLiteral("font")).toString();
        if (!face.isEmpty())
            format.setFontFamilies({face});
        format.setFontWeight(font.get(QStringLiteral("bold")).toBool() ? QFont::Bold : QFont::Normal);
        format.setFontItalic(font.get(QStringLiteral("italic")).toBool());
        format.setFontUnderline(font.get(QStringLiteral("underline")).toBool());
        format.setForeground(QColor::fromRgb(ColourNumber::rgbOf(font.get(QStringLiteral("color")).toNumber())));
    }
    auto *panel = chatPanel(*this);
    if (!panel)
        return;
    clearMessageMsgBox(100);
    panel->appendMessageLine(message, format, messageWidth() - 5);
}

void QvliveModelLocator::setSystemItemRenderer(const QString &text, double color, const QString &title)
{
    if (shieldSystemInfoFlag())
        return;
    const QString shownTitle =
        title == QLatin1String("[System]") ? ModelNeighbours::lang(QStringLiteral("Public_System")) : title;
    const QTextCharFormat format = baseFormat(color, currentFontSize());
    auto *panel = chatPanel(*this);
    if (!panel)
        return;
    clearMessageMsgBox(100);

    auto *line = new QWidget;
    setUiMessageItemRenderer(line);
    const int width = int(std::max(0.0, messageWidth() - 5));
    line->resize(width, line->height());
    // System lines always show the time of day as hours, minutes and seconds.
    const QString time = TimeTool::timeOfDayNow();
    const QString lineText = shownTitle + text + QStringLiteral(" (") + time + QLatin1Char(')');
    TextUtil writer;
    const quint32 written = writer.write(lineText, line, 0, format, ModelNeighbours::config(QStringLiteral("faceDir")));
    // The cast comes before the subtraction so that a small height goes negative and is clamped: 3
    // gives 0, where unsigned arithmetic would wrap.
    line->setFixedHeight(std::max(0, int(written) - 4));
    panel->appendLine(line);
}

void QvliveModelLocator::clearMessageMsgBox(int max)
{
    auto *panel = chatPanel(*this);
    if (!panel)
        return;
    setCntMessage(cntMessage() + 1);
    if (cntMessage() > max && panel->lineCount() > 0 && panel->lineAt(0)) {
        panel->removeLineAt(0);
        setCntMessage(cntMessage() - 1);
    }
}

void QvliveModelLocator::printLog(const QString &text)
{
    // The flag is text, and shieldSystemInfoFlag suppresses these lines too.
    if (debugFlag() == QLatin1String("true"))
        setSystemItemRenderer(text, 0xFF0000, QStringLiteral("[System]"));
}
