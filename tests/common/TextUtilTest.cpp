#include "common/TextUtil.h"
#include "model/QvliveModelLocator.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(TextUtil, WritesEmoticonsAsPicturesAndLeavesTheRestAsText)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    const QString blank = model->textBlank();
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
