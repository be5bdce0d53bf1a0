/*
 * Checks the writer that puts chat lines into a container widget as labels, with emoticon codes
 * turned into pictures. Each write adds a label below the earlier ones and returns the new bottom,
 * which the tests compare with the label's real height. The writer uses the shared model for the
 * blank text that stands under a picture, so each test destroys that instance at its end.
 */
#include "common/TextUtil.h"
#include "model/QvliveModelLocator.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(TextUtil, WritesEmoticonsAsPicturesAndLeavesTheRestAsText)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    const QString blank = model->textBlank();
    // Here plain is the text with each recognised code replaced by the blank, faces lists the
    // picture numbers in order, and extra tells whether the line gets 4 more pixels for its
    // pictures. Codes that are unclosed, not wholly numeric or without a picture stay in the text.
    const struct { const char *text; QString plain; QList<quint32> faces; bool extra; } cases[] = {
        {"hello (:|12) world", "hello " + blank + " world", {12}, true},
        {"(:|3)", blank, {3}, true},
        {"(:|0) and (:|x)", "(:|0) and (:|x)", {}, false},
        {"a) b (:|7)", "a) b " + blank, {7}, true},
        {"(:|5", "(:|5", {}, false},
        {"(:|-3)", "(:|-3)", {}, false},                  // no picture of that number: stays text
        {"(:|9999)", "(:|9999)", {}, false},
        {"(:|12abc)", "(:|12abc)", {}, false},
        {"<b>bold</b>", "<b>bold</b>", {}, false},
    };
    for (const auto &c : cases) {
        QWidget container;
        container.resize(300, 10);
        // A new writer for each case, so the returned bottom covers this one line alone.
        TextUtil writer;
        const quint32 bottom = writer.write(c.text, &container, 0, QTextCharFormat());
        EXPECT_EQ(writer.plainText(), c.plain) << c.text;
        QList<quint32> faces;
        for (const auto &e : writer.emoticons())
            faces << e.number;
        EXPECT_EQ(faces, c.faces) << c.text;
        EXPECT_EQ(bottom, quint32(writer.lastField()->height() + (c.extra ? 4 : 0))) << c.text;
        // The plain text keeps the tags literally while the label's own text holds them escaped;
        // otherwise the label would show bold type instead of what was typed.
        EXPECT_FALSE(writer.lastField()->text().contains("<b>bold")) << c.text;   // escaped
    }
    QvliveModelLocator::destroyInstanceForTesting();
}

// The application's style sheet sizes every label when it is polished: a line measured before
// that wraps in one size and paints in another, and leaves empty lines under its text.
TEST(TextUtil, ALineIsAsHighAsItsTextInTheSizeItPaints)
{
    // The style sheet belongs to the whole application, so it is put back at the end.
    const QString before = qApp->styleSheet();
    qApp->setStyleSheet(QStringLiteral("QLabel { font-size: 14px; }"));
    const QString text = QStringLiteral("[System] Presenter switched the room to Teach mode. (10:00:00)");
    // 0 stands for a format without a size; the sheet's 14 pixels apply then. The other sizes must
    // win over the sheet.
    for (double size : {0.0, 12.0, 16.0, 24.0}) {
        QWidget container;
        container.resize(302, 10);
        QTextCharFormat format;
        format.setForeground(QColor(Qt::red));
        if (size > 0)
            format.setFontPointSize(size);
        TextUtil writer;
        writer.write(text, &container, 0, format);
        container.show();
        QLabel *field = writer.lastField();
        // The format's size in points is used as a number of pixels: 16.0 gives a 16 pixel font.
        EXPECT_EQ(field->font().pixelSize(), size > 0 ? int(size) : 14) << size;
        EXPECT_EQ(field->height(), field->heightForWidth(302)) << size;
        EXPECT_EQ(field->palette().color(QPalette::WindowText), QColor(Qt::red)) << size;
    }
    qApp->setStyleSheet(before);
    QvliveModelLocator::destroyInstanceForTesting();
}

TEST(TextUtil, ClearEmptiesTheContainer)
{
    QWidget container;
    container.resize(200, 10);
    TextUtil writer;
    writer.write("one", &container, 0, QTextCharFormat());
    // Taken before the second write, whose bottom must lie below the place where it starts.
    const quint32 first = writer.nextY();
    EXPECT_GT(writer.write("two", &container, 0, QTextCharFormat()), first);
    writer.clear(&container);
    // No event loop runs after clear(), so the labels must leave the container at once.
    EXPECT_TRUE(container.children().isEmpty());
    EXPECT_EQ(writer.nextY(), 4u);
    QvliveModelLocator::destroyInstanceForTesting();
}

} // namespace
