/*
 * Checks the application's single message box and the skinned button it uses. The box is reached
 * through static calls: a show call fills the one shared instance, and an answer, a close or a
 * timeout hides it and runs at most one callback. The tests therefore look at what carries over
 * from one message to the next, such as text, position, timer and tick box, as well as at layout
 * and keyboard focus. The fixture supplies a visible parent window, a fake clock and bracketed
 * keys for texts. The button tests need none of these and create their own buttons.
 */
#include "app/Lang.h"
#include "assets/EmbedUtil.h"
#include "common/IcoTool.h"
#include "common/PopUpManager.h"
#include "common/UIAlert.h"
#include "common/UIButton.h"
#include "common/UIText.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/FakeClock.h"
#include "skins/StyleClass.h"
#include "support/ClickGestures.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "skins/AppStyleSheet.h"
#include "skins/QVCheckBoxSkin.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using platform::device::ClockScope;
using platform::device::FakeClock;

// The parent window is declared last and so goes first, while the clock and its scope still exist.
class UIAlertTest : public ::testing::Test
{
protected:
    // The size of 800 by 600 is what the position checks calculate with. The window has to be
    // shown, because isVisible() is false for any child of a hidden parent.
    void SetUp() override
    {
        UIText::setLookup([](const QString &key, const QStringList &) { return "[" + key + "]"; });
        app.resize(800, 600);
        PopUpManager::setApplication(&app);
        app.show();
    }
    // The box is a child of the local window, so it is destroyed while that window still exists.
    // The lookup and the model are process-wide and are reset for the next test.
    void TearDown() override
    {
        UIAlert::destroyForTesting();
        PopUpManager::setApplication(nullptr);
        UIText::setLookup({});
        QvliveModelLocator::destroyInstanceForTesting();
    }
    FakeClock clock;
    ClockScope scope{&clock};
    QWidget app;
};

TEST_F(UIAlertTest, AlertShowsDefaultsAndOneButton)
{
    UIAlert::showAlert("Saved");
    UIAlert *box = UIAlert::win();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->ssLabel()->text(), "[Public_SystemInfo]");
    EXPECT_EQ(box->message()->text(), "Saved");
    EXPECT_EQ(box->btnOk()->text(), "[Public_Confirm]");
    EXPECT_FALSE(box->btnClose()->isVisible());
    EXPECT_TRUE(box->closeArea()->isVisible());
    // Compares addresses: the box must use this very image object and not an equal copy.
    EXPECT_EQ(UIAlert::ico(), &IcoTool::ICO_INFO_ALERT());
    EXPECT_FALSE(box->autoClosePending());
    EXPECT_EQ(box->parentWidget(), &app);
    // Centred on the application when created.
    EXPECT_EQ(box->x(), (800 - box->width()) / 2);
    EXPECT_EQ(box->y(), (600 - box->height()) / 2);
    EXPECT_TRUE(testsupport::savePicture(box, QStringLiteral("UIAlert")));
}

// The same box shown again in another language: each caption is whole in the picture taken at
// once, before any event runs; so is the leave question's "don't ask again" box.
TEST_F(UIAlertTest, CaptionsAreWholeInEachShippedLanguage)
{
    // The caption widths depend on the fonts in the real style sheet, so it is loaded here along
    // with the real language texts.
    AppStyleSheet::registerOnce(*qApp);
    UIText::setLookup([](const QString &key, const QStringList &) { return Lang::getInstance()->getStrings(key); });
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        for (const char *kind : {"alert", "question", "choice"}) {
            const QString name = QString::fromLatin1(kind);
            if (name == QLatin1String("alert")) {
                UIAlert::showAlert(QStringLiteral("Saved"));
            } else if (name == QLatin1String("question")) {
                UIAlert::showYesAndNo(QStringLiteral("Leave?"));
            } else {
                // The question comes first, since the tick box is offered for the message already
                // on show and a new message would hide it again.
                UIAlert::showYesAndNo(UIText::get(QStringLiteral("DOZoriDidiro_CloseQuestion")));
                UIAlert::offerToRemember(UIText::get(QStringLiteral("DOZoriDidiro_DontAskAgain")));
            }
            UIAlert *box = UIAlert::win();
            // These checks run before any event is processed. A layout that settled only in the
            // event loop would leave the captions still sized for the previous language.
            for (UIButton *button : {box->btnOk(), box->btnClose()}) {
                // The plain alert shows only one button.
                if (!button->isVisible())
                    continue;
                SCOPED_TRACE(button->text().toStdString());
                EXPECT_FALSE(button->text().isEmpty());
                // A label narrower than its size hint would cut off the caption; the next check
                // keeps the label inside the button.
                EXPECT_GE(button->lbl()->width(), button->lbl()->sizeHint().width());
                EXPECT_TRUE(button->rect().contains(button->lbl()->geometry()));
            }
            QApplication::processEvents();
            QCheckBox *remember = box->rememberBox();
            EXPECT_EQ(remember->isVisible(), name == QLatin1String("choice"));
            if (remember->isVisible()) {
                EXPECT_FALSE(remember->text().isEmpty());
                EXPECT_GE(remember->width(), remember->sizeHint().width());
                // The tick box is mapped into the message box's coordinates, as its own position
                // is relative to its direct parent.
                EXPECT_TRUE(box->rect().contains(QRect(remember->mapTo(box, QPoint(0, 0)), remember->size())));
            }
            testsupport::savePicture(box, QStringLiteral("UIAlert_%1_%2").arg(name, language));
        }
    }
}

// The "don't ask again" box comes unticked with the question that offers it and with no other
// message; remembered() reads it while the answer's callback runs.
TEST_F(UIAlertTest, TheRememberBoxIsOfferedUntickedAndOnlyWithItsQuestion)
{
    QList<bool> kept;
    // Both answers record what remembered() says at that moment, so the list shows the tick for
    // each question in order.
    const auto ask = [&] {
        UIAlert::showYesAndNo("Leave?", "", [&] { kept << UIAlert::remembered(); }, [&] { kept << UIAlert::remembered(); });
        UIAlert::offerToRemember("Don't ask again");
    };
    ask();
    QCheckBox *remember = UIAlert::win()->rememberBox();
    EXPECT_TRUE(remember->isVisible());
    EXPECT_FALSE(remember->isChecked());
    remember->setChecked(true);
    // Runs the first callback with the box ticked, which records true.
    UIAlert::ok();
    ask();                                                // asked again: unticked again
    EXPECT_FALSE(remember->isChecked());
    // Runs the second callback of the repeated question, where the tick is gone, and records
    // false.
    UIAlert::no();
    UIAlert::showAlert("Saved");                          // another message: no box
    EXPECT_FALSE(remember->isVisible());
    EXPECT_FALSE(UIAlert::remembered());
    // Exactly two entries: the plain alert has no callbacks and adds none.
    EXPECT_EQ(kept, QList<bool>({true, false}));
}

TEST_F(UIAlertTest, EachAnswerRunsExactlyOneCallback)
{
    QStringList ran;
    UIAlert::showYesAndNo("Leave?", "", [&] { ran << "yes"; }, [&] { ran << "no"; });
    UIAlert *box = UIAlert::win();
    EXPECT_EQ(box->btnOk()->text(), "[Public_Yes]");
    EXPECT_EQ(box->btnClose()->text(), "[Public_No]");
    EXPECT_TRUE(box->btnClose()->isVisible());
    EXPECT_EQ(UIAlert::ico(), &IcoTool::ICO_INFO_QUES());
    // Emits the signal directly, so this tests the answer handling without mouse events.
    emit box->btnOk()->clicked();
    EXPECT_EQ(ran, QStringList{"yes"});
    EXPECT_FALSE(UIAlert::isShowing());
    UIAlert::close();                                     // already hidden: nothing runs again
    EXPECT_EQ(ran, QStringList{"yes"});

    UIAlert::showYesAndNo("Again?", "", [&] { ran << "yes2"; }, [&] { ran << "no2"; });
    // The other button runs only the second callback, and the close() after it finds the box
    // hidden and adds nothing.
    emit box->btnClose()->clicked();
    UIAlert::close();
    EXPECT_EQ(ran, QStringList({"yes", "no2"}));
}

TEST_F(UIAlertTest, ReplacingAMessageDropsItsCallbacksAndItsTimer)
{
    QStringList ran;
    // The last argument is the number of seconds until the box closes by itself.
    UIAlert::show("first", "", [&] { ran << "first-yes"; }, [&] { ran << "first-no"; }, nullptr, 2);
    clock.advance(1000);
    UIAlert::show("second", "", {}, [&] { ran << "second-no"; }, nullptr, 5);
    // 2.5 seconds after the first message began. Had its timer survived, the box would be closed
    // by now.
    clock.advance(1500);                                  // the first message's 2 s have passed
    EXPECT_TRUE(UIAlert::isShowing());
    EXPECT_TRUE(ran.isEmpty());
    // Completes the 5 seconds of the second message, counted from its own start: 1.5 + 3.5.
    clock.advance(3500);
    EXPECT_FALSE(UIAlert::isShowing());
    // Running out of time counts as the negative answer. The replaced message ran neither of its
    // callbacks.
    EXPECT_EQ(ran, QStringList{"second-no"});
}

TEST_F(UIAlertTest, NullMessageKeepsThePreviousAndEmptyCaptionStaysEmpty)
{
    UIAlert::show("kept");
    UIAlert::close();
    // A null message means "keep the text", while the caption QString("") is empty but not null
    // and is taken as given. Qt treats the two as equal, so only isNull() can tell them apart.
    UIAlert::show(QString(), "Title", {}, {}, &IcoTool::ICO_INFO_SUCC(), 0, QString(""), QString(), false, false);
    UIAlert *box = UIAlert::win();
    EXPECT_TRUE(UIAlert::isShowing());
    EXPECT_EQ(box->message()->text(), "kept");
    EXPECT_EQ(box->ssLabel()->text(), "Title");
    EXPECT_EQ(box->btnOk()->text(), "");
    EXPECT_FALSE(box->closeArea()->isVisible());
    // The hidden area keeps its room, so the layout does not move when it disappears.
    EXPECT_TRUE(box->closeArea()->sizePolicy().retainSizeWhenHidden());
}

TEST_F(UIAlertTest, KeepsItsPlaceAndIsOffsetOnTheDesktopLoginView)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    // The desktop platform and the login width are set together here; the box then stands 30
    // pixels further left and up than the centre.
    model->setCurrentPlatform("1");
    model->setRoomWidth(QvliveModelLocator::DEFAULT_LOGIN_WIDTH());
    UIAlert::showAlert("x");
    UIAlert *box = UIAlert::win();
    EXPECT_EQ(box->x(), (800 - box->width()) / 2 - 30);
    EXPECT_EQ(box->y(), (600 - box->height()) / 2 - 30);
    // Stands for a user who has dragged the box away. Showing it again must neither centre it nor
    // create a new one.
    box->move(10, 20);
    UIAlert::close();
    UIAlert::showAlert("y");
    EXPECT_EQ(box->pos(), QPoint(10, 20));
    EXPECT_EQ(UIAlert::win(), box);
}

TEST_F(UIAlertTest, MessageTakesItsOneLineWidthUpTo400AndWrapsBeyond)
{
    // A short sentence stays on one line instead of the narrow column a wrapping label guesses.
    const QString shortText = "The classroom configuration could not be loaded.";
    UIAlert::showFail(shortText);
    QLabel *message = UIAlert::win()->message();
    const QFontMetrics metrics = message->fontMetrics();
    // The label gets exactly the width of its text on one line, and the next check confirms that
    // it needs less than two lines at that width.
    EXPECT_EQ(message->width(), metrics.horizontalAdvance(shortText));
    EXPECT_LT(message->heightForWidth(message->width()), 2 * metrics.lineSpacing());
    // The message and its right margin of 20 lie inside the box, with the icon left of it.
    const auto fitsInTheBox = [&] {
        // First the right edge with its margin, then the left edge, which must leave room for the
        // icon and another 20 pixels. Both are mapped into the box, since the label may be nested
        // deeper.
        return message->mapTo(UIAlert::win(), QPoint(message->width(), 0)).x() + 20 <= UIAlert::win()->width()
               && message->mapTo(UIAlert::win(), QPoint(0, 0)).x() >= 20 + UIAlert::win()->icon()->width();
    };
    EXPECT_TRUE(fitsInTheBox());
    EXPECT_EQ(UIAlert::win()->x(), (800 - UIAlert::win()->width()) / 2);     // centred on its content's size
    // The style sheet may give the message its font after the text is set.
    QFont larger = message->font();
    // Higher than the present line height in pixels, so the text surely gets wider.
    larger.setPixelSize(metrics.height() + 4);
    // The message is not shown again here; the font change alone must renew the width.
    message->setFont(larger);
    EXPECT_EQ(message->width(), qMin(400, QFontMetrics(larger).horizontalAdvance(shortText)));
    EXPECT_TRUE(fitsInTheBox());

    // Three long words with spaces between them, so the text is too wide for 400 pixels on one
    // line and has places to wrap.
    const QString longText = QString(40, 'w') + " " + QString(40, 'w') + " " + QString(40, 'w');
    UIAlert::showFail(longText);
    EXPECT_EQ(message->width(), 400);
    EXPECT_GE(message->heightForWidth(message->width()), 2 * QFontMetrics(larger).lineSpacing());
    EXPECT_TRUE(fitsInTheBox());
    EXPECT_LE(UIAlert::win()->width(), 600);
}

// A box that takes the keyboard answers Enter as OK and keeps the key from the field beneath;
// the keyboard goes back to the field when the box closes, however it is answered.
// Tabbed to, the closing question's "Don't ask again" box shows the keyboard's mark round its
// caption, in both languages; it goes when the keyboard moves on.
TEST_F(UIAlertTest, TheRememberBoxShowsTheKeyboardsMarkWhenTabbedTo)
{
    AppStyleSheet::registerOnce(*qApp);
    UIText::setLookup([](const QString &key, const QStringList &) { return Lang::getInstance()->getStrings(key); });
    // A widget gets the keyboard focus only in an active window, so the test waits for that and
    // stops if it does not happen.
    app.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
    const QColor mark(0x08, 0x8C, 0xCD);
    // Looks for the mark in a picture of the tick box. The strip begins 2 pixels left of and above
    // the caption, and only its top row is scanned. One pixel of exactly the mark's colour is
    // enough, so a broken line counts as well as a solid one.
    const auto marked = [&](QCheckBox *box) {
        const QImage picture = box->grab().toImage();
        const QRect caption(QVCheckBoxSkin::labelPosition() - QPoint(2, 2), QSize(box->width() - 33, 2));
        for (int x = caption.left(); x <= caption.right(); ++x)
            if (picture.pixelColor(x, caption.top()) == mark)
                return true;
        return false;
    };
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        SCOPED_TRACE(language.toStdString());
        // Switched before the texts are fetched, since they are looked up at the moment of the
        // call.
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        UIAlert::showYesAndNo(UIText::get(QStringLiteral("DOZoriDidiro_CloseQuestion")));
        UIAlert::offerToRemember(UIText::get(QStringLiteral("DOZoriDidiro_DontAskAgain")));
        // Puts the focus on OK, which gives the Tab steps below a known start.
        UIAlert::takeKeyboard();
        QCheckBox *remember = UIAlert::win()->rememberBox();
        ASSERT_TRUE(UIAlert::win()->btnOk()->hasFocus());
        EXPECT_FALSE(marked(remember));
        // Two steps lead from OK to the tick box. The focused widget is asked for anew each time,
        // because the first key has moved the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(remember->hasFocus());
        EXPECT_TRUE(marked(remember));
        testsupport::savePicture(UIAlert::win(), QStringLiteral("UIAlert_remember_focused_%1").arg(language));
        // Moves the focus on, after which the mark must be gone from a new picture.
        QTest::keyClick(remember, Qt::Key_Tab);
        EXPECT_FALSE(marked(remember));
        UIAlert::close();
    }
}

TEST_F(UIAlertTest, ABoxHoldingTheKeyboardAnswersEnterAndGivesTheKeyboardBack)
{
    // Created on the stack with a parent: it is destroyed before the fixture's window and removes
    // itself from it, so it is not deleted twice.
    QLineEdit field(&app);
    int returnsInField = 0;
    QObject::connect(&field, &QLineEdit::returnPressed, [&] { ++returnsInField; });
    field.show();
    app.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
    field.setFocus();
    ASSERT_TRUE(field.hasFocus());
    // Both ways of answering have to hide the box, run the callback once and return the focus to
    // the field.
    for (const bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "Enter" : "OK");
        int yes = 0;
        UIAlert::show("Refused", QString(), [&] { ++yes; });
        UIAlert::takeKeyboard();
        ASSERT_TRUE(UIAlert::win()->btnOk()->hasFocus());
        // The key goes to the box itself and not to its button, so the box has to handle Enter on
        // its own.
        if (byEnter)
            QTest::keyClick(UIAlert::win(), Qt::Key_Return);
        else
            testsupport::leftClick(UIAlert::win()->btnOk());
        EXPECT_FALSE(UIAlert::isShowing());
        EXPECT_EQ(yes, 1);
        EXPECT_TRUE(field.hasFocus());
    }
    // Checked after both rounds: an Enter that answered the box must not reach the field as well.
    EXPECT_EQ(returnsInField, 0);
    // A box that has not taken the keyboard leaves Enter to the field.
    UIAlert::showAlert("Notice");
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(returnsInField, 1);
    EXPECT_TRUE(UIAlert::isShowing());
}

// The calls must cope with a missing box and must not create one. The fixture destroys the box
// after each test, so this holds whatever ran before.
TEST_F(UIAlertTest, CloseBeforeTheFirstShowingDoesNothing)
{
    UIAlert::close();
    UIAlert::ok();
    EXPECT_EQ(UIAlert::win(), nullptr);
}

TEST(UIButton, SkinsFollowTheHeight)
{
    // Each row gives a height, the images for the normal and the hovered state, and the minimum
    // width. Heights 32 and 34 share one skin, while 35 already has its own, so one pixel can
    // change the skin.
    const struct { int h; const AssetImage *normal; const AssetImage *over; int minWidth; } cases[] = {
        {32, &EmbedUtil::btn_default, &EmbedUtil::btn_hover, 80},
        {34, &EmbedUtil::btn_default, &EmbedUtil::btn_hover, 80},
        {35, &EmbedUtil::btn_35_default, &EmbedUtil::btn_35_hover, 80},
        {65, &EmbedUtil::btn_65_default, &EmbedUtil::btn_65_hover, 120},
        {62, &EmbedUtil::btn_62_default, &EmbedUtil::btn_62_hover, 100},
        {26, &EmbedUtil::btn_26_default, &EmbedUtil::btn_26_hover, 60},
        {25, &EmbedUtil::btn_25_default, &EmbedUtil::btn_25_hover, 50},
        {24, &EmbedUtil::btn_24_default, &EmbedUtil::btn_24_hover, 48},
        {20, &EmbedUtil::btn_20_default, &EmbedUtil::btn_20_hover, 40},
    };
    for (const auto &c : cases) {
        UIButton button;
        button.setH(c.h);
        button.show();
        EXPECT_EQ(button.img(), c.normal) << c.h;
        EXPECT_EQ(button.mw(), c.minWidth) << c.h;
        EXPECT_GE(button.width(), c.minWidth);
        EXPECT_EQ(button.height(), c.h);
        // Called directly, so the hover skin can be checked without a real pointer.
        button.bMouseOver();
        EXPECT_EQ(button.img(), c.over) << c.h;
    }
}

TEST(UIButton, GivenMinimumWidthAndLongText)
{
    UIButton narrow;
    narrow.setH(65);
    // A width that is given wins over the one that goes with the height: height 65 alone would
    // bring 120.
    narrow.setMw(90);
    narrow.show();
    EXPECT_EQ(narrow.mw(), 90);
    UIButton wide;
    wide.setText(QString("A long caption for a button").repeated(2));
    wide.show();
    // 80 is the minimum width at the default height; the long caption has to push the button
    // beyond it.
    EXPECT_GT(wide.width(), 80);
}

TEST(UIButton, DisabledIsFadedFrozenAndStillClickable)
{
    UIButton button;
    button.show();
    EXPECT_DOUBLE_EQ(button.opacity(), 1.0);
    // Hovered before it is disabled, so that the frozen skin can be told from the normal one.
    button.bMouseOver();
    button.setE(false);
    EXPECT_DOUBLE_EQ(button.opacity(), 0.3);
    QEvent leave(QEvent::Leave);
    // Sent as a real event and not as a bMouseOut() call, so it passes through the button's event
    // handling.
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.img(), &EmbedUtil::btn_hover);      // the skin stays while disabled
    int clicks = 0;
    QObject::connect(&button, &UIButton::clicked, [&] { ++clicks; });
    // Qt gives no mouse events to a widget that is disabled in its own sense, so this state has to
    // be kept apart from QWidget's enabled flag.
    testsupport::leftClick(&button);
    EXPECT_EQ(clicks, 1);
    button.setE(true);
    // Once the button is enabled again, the same event takes the hover skin off.
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.img(), &EmbedUtil::btn_default);
    for (int i = 0; i < 50; ++i) {
        button.bMouseOver();
        button.bMouseOut();
    }
    // After 50 changes of skin the background still has one child, so the pictures replace each
    // other and do not pile up.
    EXPECT_EQ(button.bgBox()->children().size(), 1);
    // The caption's colour and size come from classes, never from a sheet of its own.
    button.setCaptionClass(QStringLiteral("plainText"));
    EXPECT_TRUE(button.lbl()->styleSheet().isEmpty());
    // Classes are held in one text with spaces between them; splitting it compares whole names, so
    // a longer name that contains this one would not pass.
    EXPECT_TRUE(StyleClass::get(button.lbl()).split(QLatin1Char(' ')).contains(QStringLiteral("plainText")));
}

} // namespace
