#include "common/TextUtil.h"
#include "model/QvliveModelLocator.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(TextUtil, ReadsTheEmoticonNumber)
{
    const struct { const char *code; quint32 number; } cases[] = {
        {"12", 12}, {"12abc", 12}, {"  7", 7}, {"0", 0}, {"x", 0}, {"", 0}, {"0x1A", 26}, {"-3", 4294967293u}, {"+5", 5},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextUtil::parseNumber(c.code), c.number) << c.code;
}

TEST(TextUtil, WritesEmoticonsAsPicturesAndLeavesTheRestAsText)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    const QString blank = model->textBlank();
    const struct { const char *text; QString plain; QList<quint32> faces; bool extra; } cases[] = {
        {"hello (:|12) world", "hello " + blank + " world", {12}, true},
        {"(:|3)", blank, {3}, true},
        {"(:|0) and (:|x)", "(:|0) and (:|x)", {}, true},
        {"a) b (:|7)", "a) b " + blank, {7}, true},
        {"(:|5", "(:|5", {}, false},
        {"(:|-3)", "(:|-3)", {}, true},                   // no picture of that number: stays text
        {"(:|9999)", "(:|9999)", {}, true},
        {"(:|12abc)", blank, {12}, true},
        {"<b>bold</b>", "<b>bold</b>", {}, false},
    };
    for (const auto &c : cases) {
        QWidget container;
        container.resize(300, 10);
        TextUtil writer;
        const quint32 bottom = writer.write(c.text, &container, 0, QTextCharFormat());
        EXPECT_EQ(writer.plainText(), c.plain) << c.text;
        QList<quint32> faces;
        for (const auto &e : writer.emoticons())
            faces << e.number;
        EXPECT_EQ(faces, c.faces) << c.text;
        EXPECT_EQ(bottom, quint32(writer.lastField()->height() + (c.extra ? 4 : 0))) << c.text;
        EXPECT_FALSE(writer.lastField()->text().contains("<b>bold")) << c.text;   // escaped
    }
    QvliveModelLocator::destroyInstanceForTesting();
}

TEST(TextUtil, ClearEmptiesTheContainer)
{
    QWidget container;
    container.resize(200, 10);
    TextUtil writer;
    writer.write("one", &container, 0, QTextCharFormat());
    const quint32 first = writer.nextY();
    EXPECT_GT(writer.write("two", &container, 0, QTextCharFormat()), first);
    writer.clear(&container);
    EXPECT_TRUE(container.children().isEmpty());
    EXPECT_EQ(writer.nextY(), 4u);
    QvliveModelLocator::destroyInstanceForTesting();
}

} // namespace
