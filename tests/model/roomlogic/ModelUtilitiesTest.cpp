/*
 * Exercises the model's helpers for texts, dates, links, downloads, sounds, languages, user
 * lookups, titles, tooltips and skins, none of which needs a web server. Static helpers are called
 * on the class directly; the others depend on a flag, platform or config value that the test sets
 * just before the call. Effects outside the model are read from the fixture's recording lists, and
 * shown texts are recognised by their keys in angle brackets.
 */
#include "model/roomlogic/RoomLogicFixture.h"

#include "common/UIToolTip.h"

#include <QComboBox>
#include <QGuiApplication>

TEST_F(RoomLogicTest, TextHelpers)
{
    // Numbers outside 1 to 20 give an empty text instead of a wrong character. Inside the range
    // the characters are consecutive, so 1 is U+2460 and 20 is U+2473, 19 places further.
    EXPECT_EQ(QvliveModelLocator::getCircledNum(0), QString());
    EXPECT_EQ(QvliveModelLocator::getCircledNum(21), QString());
    EXPECT_EQ(QvliveModelLocator::getCircledNum(-1), QString());
    EXPECT_EQ(QvliveModelLocator::getCircledNum(1), QString::fromUtf8("\u2460"));
    EXPECT_EQ(QvliveModelLocator::getCircledNum(20), QString::fromUtf8("\u2473"));
    // The limit counts the kept characters and the two dots come on top: six characters cut at 4
    // give "abcd..", again six long. A text exactly at the limit gets no dots.
    EXPECT_EQ(QvliveModelLocator::cutString(QStringLiteral("abcdef"), 4), QStringLiteral("abcd.."));
    EXPECT_EQ(QvliveModelLocator::cutString(QStringLiteral("abcd"), 4), QStringLiteral("abcd"));

    const QString text = QString::fromUtf8("名字 a&b");
    // Encoding is off until the flag holds the text "true", so until then the text passes through
    // untouched.
    EXPECT_EQ(model->encodeChinese(text), text);
    model->setEncodeChineseFlag(QStringLiteral("true"));
    // The text is escaped byte by byte from its UTF-8 form, three escapes for each of the two
    // Chinese characters. The space becomes %20, not a plus sign.
    EXPECT_EQ(model->encodeChinese(text), QStringLiteral("%E5%90%8D%E5%AD%97%20a%26b"));
    // These marks stay unescaped, the same set that JavaScript's encodeURIComponent leaves alone.
    EXPECT_EQ(model->encodeChinese(QStringLiteral("-_.!~*'()")), QStringLiteral("-_.!~*'()"));

    // With the flag on, everything before the XML declaration and after the root's closing tag is
    // cut away, so a parser gets a clean document. With it off, the reply is passed on whole.
    const QString reply = QStringLiteral("junk<?xml version=\"1.0\"?><root><result>Success</result></root>tail");
    EXPECT_EQ(model->replaceXmlData(reply), reply);
    model->setReplaceXmlDataFlag(QStringLiteral("true"));
    EXPECT_EQ(model->replaceXmlData(reply), QStringLiteral("<?xml version=\"1.0\"?><root><result>Success</result></root>"));
}

TEST_F(RoomLogicTest, DateTimePatternLeavesSystemLinesAlone)
{
    // The expected text is computed from the fixture's clock, so the test doesn't depend on the
    // moment it runs.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock.currentTimeMs());
    // The pattern letters differ from Qt's: JJ stands for the hour from 00 to 23 and NN for the
    // minutes.
    EXPECT_EQ(QvliveModelLocator::getDateTime(QStringLiteral("YYYYMMDDJJNNSS")), now.toString(QStringLiteral("yyyyMMddHHmmss")));
    model->setSystemItemRenderer(QStringLiteral("x"));
    EXPECT_TRUE(chatLines().first().endsWith(now.toString(QStringLiteral("(HH:mm:ss)"))));
}

TEST_F(RoomLogicTest, LinksOpenOnlyWebAddresses)
{
    // The words "null" and "undefined" arrive as ordinary texts and are refused like an address
    // with a scheme other than http or https.
    EXPECT_FALSE(model->openUrl(QStringLiteral("null")));
    EXPECT_FALSE(model->openUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(model->openUrl(QStringLiteral("javascript:alert(1)")));
    EXPECT_TRUE(model->openUrl(QStringLiteral("https://web.example/register")));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://web.example/register@_blank")});
    EXPECT_FALSE(model->locationUrl(QStringLiteral("undefined")));
    // The result isn't checked because the fixture's page hook answers false; what counts is that
    // the address reached the page.
    model->locationUrl(QStringLiteral("https://web.example/x"));
    EXPECT_EQ(pageCalls, QStringList{QStringLiteral("locationHref:https://web.example/x")});
}

TEST_F(RoomLogicTest, DownloadsSaveOnTheDesktopUnderABaseName)
{
    model->setCurrentPlatform(QStringLiteral("1"));
    // Just the part after the last slash or backslash is kept as the file name, so "../../.bashrc"
    // is saved as ".bashrc" and "C:\temp\b.xls" as "b.xls". A folder in the name can't lead the
    // download elsewhere.
    EXPECT_TRUE(model->downloadUrl(QStringLiteral("https://web.example/sheet.xls"), QStringLiteral("../../.bashrc")));
    EXPECT_TRUE(model->downloadFile(QStringLiteral("http://web.example/a"), QStringLiteral("C:\\temp\\b.xls")));
    EXPECT_FALSE(model->downloadUrl(QStringLiteral("file:///etc/passwd"), QStringLiteral("x")));
    EXPECT_EQ(downloads, (QStringList{QStringLiteral("https://web.example/sheet.xls|.bashrc"),
                                      QStringLiteral("http://web.example/a|b.xls")}));
    // On platform "2" the address is opened in a new window instead of being saved, so the list of
    // downloads stays at two.
    model->setCurrentPlatform(QStringLiteral("2"));
    EXPECT_TRUE(model->downloadUrl(QStringLiteral("https://web.example/sheet.xls"), QStringLiteral("sheet.xls")));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://web.example/sheet.xls@_blank")});
    EXPECT_EQ(downloads.size(), 2);
}

TEST_F(RoomLogicTest, RingTonesAndPrefetch)
{
    // An empty address must not reach the sound hook, which is why a single ring is recorded after
    // two calls.
    model->loadSound(QString(), 1);
    model->loadSound(QStringLiteral("http://web.example/ring.mp3"), 1);
    EXPECT_EQ(rings, QStringList{QStringLiteral("http://web.example/ring.mp3*1")});
    model->loaderLocal(QStringLiteral("http://web.example/page2.png"));
    model->loaderLocal(QStringLiteral("file:///tmp/x"));
    EXPECT_EQ(prefetched, QStringList{QStringLiteral("http://web.example/page2.png")});
}

TEST_F(RoomLogicTest, ChangeLangRefillsTheTips)
{
    // The size decides how many keys are looked up, Tip1 to Tip3 here. A larger number needs
    // further Tip keys in the fixture's texts.
    config.insert(QStringLiteral("tipSize"), QStringLiteral("3"));
    model->changeLang(QStringLiteral("en"));
    EXPECT_EQ(model->currentLang(), QStringLiteral("en"));
    EXPECT_EQ(model->tipsList(), (QStringList{QStringLiteral("<Tip1>"), QStringLiteral("<Tip2>"), QStringLiteral("<Tip3>")}));
}

TEST_F(RoomLogicTest, DefaultHeadImages)
{
    const auto user = [](const char *type, const platform::Value &sex, double visitor) {
        platform::Value record = platform::Value::object();
        record.set(QStringLiteral("userType"), QString::fromLatin1(type));
        // A missing sex is left out of the record altogether, so the last case tests absence and
        // not a stored value.
        if (!sex.isUndefined())
            record.set(QStringLiteral("sex"), sex);
        record.set(QStringLiteral("visitor"), visitor);
        return QvliveModelLocator::defaultHeadImgName(record);
    };
    // Being a visitor outweighs the user type, so this server user gets the visitor image. For the
    // others the sex picks the ending: 0 as number or text gives 0, and a missing one counts as 1.
    EXPECT_EQ(user("isServer", 0, 1), QStringLiteral("ICO_VISITOR"));
    EXPECT_EQ(user("isServer", 1, 0), QStringLiteral("ICO_SERVER_1"));
    EXPECT_EQ(user("isServer", "0", 0), QStringLiteral("ICO_SERVER_0"));
    EXPECT_EQ(user("isUser", 0, 0), QStringLiteral("ICO_USER_0"));
    EXPECT_EQ(user("isUser", platform::Value(), 0), QStringLiteral("ICO_USER_1"));
}

TEST_F(RoomLogicTest, ToolTipPlacement)
{
    const QPoint corner(100, 50);
    // With a corner given, the offsets are added to it: (100, 50) plus (10, 20) is (110, 70). The
    // last flag lifts the tip by its own height of 30, giving y = 40.
    EXPECT_EQ(QvliveModelLocator::toolTipPosition({0, 0}, {40, 30}, &corner, 10, 20, false, false), QPoint(110, 70));
    EXPECT_EQ(QvliveModelLocator::toolTipPosition({0, 0}, {40, 30}, &corner, 10, 20, false, true), QPoint(110, 40));
    // Without a corner the given position is used and stays as it is, offset or not. The first
    // flag moves the tip to the left, from 100 to 80.
    EXPECT_EQ(QvliveModelLocator::toolTipPosition({5, 6}, {40, 30}, nullptr, 20, 0, false, false), QPoint(5, 6));
    EXPECT_EQ(QvliveModelLocator::toolTipPosition({100, 6}, {40, 30}, nullptr, 20, 0, true, false), QPoint(80, 6));
}

TEST_F(RoomLogicTest, UserLookupsAndTitles)
{
    auto list = model->userList();
    // The record with id "0" stands for everybody. It carries nothing but the id, so the account
    // "all" and the name below are supplied by the lookup.
    platform::Value zero = platform::Value::object();
    zero.set(QStringLiteral("id"), QStringLiteral("0"));
    platform::Value bob = platform::Value::object();
    bob.set(QStringLiteral("id"), QStringLiteral("u2"));
    bob.set(QStringLiteral("name"), QStringLiteral("Bob"));
    list->append(zero);
    list->append(bob);

    EXPECT_EQ(model->getUser(QStringLiteral("0"))->account(), QStringLiteral("all"));
    EXPECT_EQ(model->getUser(QStringLiteral("0"))->name(), QStringLiteral("<Public_All>"));
    const auto first = model->getUser(QStringLiteral("u2"));
    const auto second = model->getUser(QStringLiteral("u2"));
    ASSERT_TRUE(first && second);
    // Every lookup builds a new User from the record. Code that compares users therefore has to
    // compare ids, not pointers.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->name(), QStringLiteral("Bob"));
    EXPECT_FALSE(model->getUser(QStringLiteral("nobody")));

    // Of these four calls one adds an entry: the own user and null are skipped, and second is
    // recognised as a duplicate of first by its id although it is another object.
    model->selectUser(self);
    model->selectUser(first);
    model->selectUser(second);
    model->selectUser(nullptr);
    ASSERT_EQ(model->userListComboBox()->size(), 1);
    EXPECT_FALSE(model->userListComboBox()->at(0).has(QStringLiteral("password")));

    // The first number outweighs the second, so 1 and 1 give the manager title, while 0 and 1 give
    // the visitor one. An empty user type gives an empty title whatever the numbers are.
    EXPECT_EQ(model->getOperatorTitle(QStringLiteral("isUser"), 1, 1), QStringLiteral("<Public_ManagerTitle>"));
    EXPECT_EQ(model->getOperatorTitle(QStringLiteral("isUser"), 0, 1), QStringLiteral("<Public_SuffixVisitor>"));
    EXPECT_EQ(model->getOperatorTitle(QStringLiteral("isServer"), 0, 0), QStringLiteral("<Public_ServerTitle>"));
    EXPECT_EQ(model->getOperatorTitle(QString(), 1, 0), QString(QLatin1String("")));
    // The own title ignores the visitor mark: the user is shown the plain user title.
    self->setVisitor(1);
    EXPECT_EQ(model->getSelfTitle(), QStringLiteral("<Public_UserTitle>"));
}

TEST_F(RoomLogicTest, StretchableSkinKeepsItsCornersAndNeedsAnImage)
{
    EXPECT_EQ(QvliveModelLocator::getScale9Skin(QImage(), 100, 40, 2, 2, 8, 8), nullptr);
    QImage source(10, 10, QImage::Format_ARGB32);
    source.fill(Qt::red);
    // The caller owns the widget returned here, so the test holds it in a unique_ptr. The four
    // last numbers mark the inner area of the 10 by 10 image, leaving a border of 2 on each side
    // that keeps its size while the middle stretches.
    std::unique_ptr<QWidget> skin(QvliveModelLocator::getScale9Skin(source, 100, 40, 2, 2, 8, 8));
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->size(), QSize(100, 40));
    QWidget group;
    QvliveModelLocator::setScale9CanvasSkin(&group, source, 50, 20, 2, 2, 8, 8);
    // The skin becomes part of the group, which deletes it as its parent. The search is recursive,
    // so it counts nested widgets too.
    EXPECT_EQ(group.findChildren<QWidget *>().size(), 2);
}

TEST_F(RoomLogicTest, ToolTipTakesItsMaximumWidthOnlyWhenGiven)
{
    // Both tips belong to the caller, and the width argument may be left out.
    std::unique_ptr<UIToolTip> plain(QvliveModelLocator::createToolTip());
    std::unique_ptr<UIToolTip> narrow(QvliveModelLocator::createToolTip(120));
    EXPECT_EQ(plain->mw(), 0);
    EXPECT_EQ(narrow->mw(), 120);
}

TEST_F(RoomLogicTest, LanguageChoiceFollowsTheCurrentLanguage)
{
    platform::Value english = platform::Value::object();
    english.set(QStringLiteral("data"), QStringLiteral("en"));
    platform::Value chinese = platform::Value::object();
    chinese.set(QStringLiteral("data"), QStringLiteral("zh_CN"));
    // The box is matched by position, so its items have to be in the same order as this list:
    // zh_CN is entry 1 and selects row 1.
    model->langList()->setItems({english, chinese});
    QComboBox choice;
    choice.addItems({QStringLiteral("English"), QStringLiteral("Chinese")});
    model->setCurrentLang(QStringLiteral("zh_CN"));
    model->cbLangChange(&choice);
    EXPECT_EQ(choice.currentIndex(), 1);
    // A language that isn't in the list leaves the selection where it was instead of clearing it.
    model->setCurrentLang(QStringLiteral("fr"));
    model->cbLangChange(&choice);
    EXPECT_EQ(choice.currentIndex(), 1);
}
