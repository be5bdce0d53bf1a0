// The test hook's pointer and keyboard: it refuses what no user could reach and says why, and
// what it does arrives as a user's input arrives, through the window. Run a second time on two
// monitors side by side, the second one shorter (TwoScreens.*).
#include "support/TwoScreens.h"
#include "testhook/PointerTarget.h"
#include "testhook/UserInput.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QFileDialog>
#include <QScreen>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the presses that reach a widget.
class PressCounter : public QObject
{
public:
    explicit PressCounter(QWidget *widget) { widget->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        presses += event->type() == QEvent::MouseButtonPress;
        return false;
    }
};

// A box whose button shows only while the pointer is over the box, as a video's switches do.
class HoverBox : public QWidget
{
public:
    explicit HoverBox(QWidget *parent) : QWidget(parent), button(new QPushButton(this))
    {
        setObjectName(QStringLiteral("hoverBox"));
        button->setObjectName(QStringLiteral("hoverButton"));
        button->setGeometry(10, 10, 40, 20);
        button->hide();
    }
    QPushButton *button;

protected:
    void enterEvent(QEnterEvent *) override { button->show(); }
    void leaveEvent(QEvent *) override { button->hide(); }
};

// A widget that notes the context menus asked of it.
class MenuAsker : public QWidget
{
public:
    using QWidget::QWidget;
    int menus = 0;

protected:
    void contextMenuEvent(QContextMenuEvent *) override { ++menus; }
};

// A widget that takes the wheel itself, as a number field does, and counts the turns.
class WheelTaker : public QWidget
{
public:
    using QWidget::QWidget;
    int turns = 0;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        ++turns;
        event->accept();
    }
};

// A list in a window of its own beside the room: ten rows of 40 pixels, four in view.
struct RowList
{
    explicit RowList(QPoint at)
    {
        window.setObjectName(QStringLiteral("lists"));
        window.setGeometry(QRect(at, QSize(200, 160)));
        list = new QScrollArea(&window);
        list->setObjectName(QStringLiteral("list"));
        list->setFrameShape(QFrame::NoFrame);
        list->setGeometry(0, 0, 200, 160);
        list->setWidgetResizable(true);
        auto *column = new QWidget;
        auto *rows = new QVBoxLayout(column);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (int i = 0; i < 10; ++i) {
            auto *row = new QPushButton(QStringLiteral("row %1").arg(i), column);
            row->setObjectName(QStringLiteral("row%1").arg(i));
            row->setFixedHeight(40);
            rows->addWidget(row);
            this->rows << row;
        }
        list->setWidget(column);
        window.show();
    }
    QWidget window;
    QScrollArea *list;
    QList<QPushButton *> rows;
};

class UserInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setObjectName(QStringLiteral("room"));
        window.resize(400, 300);
        button("open", {10, 10, 80, 30});
        button("hidden", {100, 10, 80, 30})->hide();
        QWidget *hiddenBox = box("hiddenBox", {190, 10, 100, 40});
        hiddenBox->hide();
        button("inHiddenBox", {0, 0, 80, 30}, hiddenBox);
        button("disabled", {10, 50, 80, 30})->setEnabled(false);
        QWidget *disabledBox = box("disabledBox", {100, 50, 100, 40});
        disabledBox->setEnabled(false);
        button("inDisabledBox", {0, 0, 80, 30}, disabledBox);
        button("beyondTheWindow", {420, 50, 80, 30});
        // A box that shows only the left part of what it holds.
        QWidget *viewport = box("viewport", {10, 100, 100, 40});
        button("scrolledAway", {120, 0, 80, 30}, viewport);
        button("halfShown", {60, 0, 80, 30}, viewport);
        button("covered", {10, 150, 80, 30});
        box("cover", {0, 140, 150, 50});
        button("underGlass", {200, 150, 80, 30});
        box("glass", {190, 140, 150, 50})->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A picture that lets the pointer through to the box it lies on, and an unnamed cover.
        QWidget *holder = box("holder", {300, 10, 90, 40});
        auto *seeThrough = new QWidget(holder);
        seeThrough->setObjectName(QStringLiteral("seeThrough"));
        seeThrough->setGeometry(0, 0, 90, 40);
        seeThrough->setAttribute(Qt::WA_TransparentForMouseEvents);
        button("underUnnamed", {300, 150, 80, 30});
        (new QWidget(&window))->setGeometry(295, 145, 90, 40);
        // A caption inside a button: a press on the caption is a press on the button.
        auto *captioned = button("captioned", {10, 200, 120, 30});
        new QLabel(QStringLiteral("caption"), captioned);
        box("zeroSize", {300, 100, 0, 0});
        hover = new HoverBox(&window);
        hover->setGeometry(200, 200, 100, 60);
        input = new QLineEdit(&window);
        input->setObjectName(QStringLiteral("input"));
        input->setGeometry(10, 240, 150, 24);
        menu = new MenuAsker(&window);
        menu->setGeometry(300, 240, 60, 40);
        button("underAnotherWindow", {200, 100, 80, 30});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Another window of the program that reaches 50 pixels past the first screen's right
        // edge: a button there takes no pointer where nothing lies beside that screen, one half
        // on the screen does. A second one lies lower, past the bottom of a shorter screen beside.
        edge.setObjectName(QStringLiteral("edge"));
        button("pastTheScreen", {160, 10, 30, 30}, &edge);
        button("halfOnTheScreen", {100, 50, 80, 30}, &edge);
        const QRect screen = window.screen()->geometry();
        edge.setGeometry(screen.right() + 1 - 150, screen.top() + 400, 200, 100);
        edge.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edge));
        low.setObjectName(QStringLiteral("low"));
        button("lowOnTheScreen", {20, 10, 30, 30}, &low);
        button("lowPastTheScreen", {120, 10, 30, 30}, &low);
        low.setGeometry(screen.right() + 1 - 100, screen.top() + 650, 200, 50);
        low.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&low));
        // A window in front of the room over one of its buttons.
        note.setObjectName(QStringLiteral("note"));
        note.setGeometry(QRect(window.mapToGlobal(QPoint(190, 95)), QSize(100, 40)));
        note.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&note));
    }

    QPushButton *button(const char *name, QRect geometry, QWidget *parent = nullptr)
    {
        auto *made = new QPushButton(QString::fromLatin1(name), parent ? parent : &window);
        made->setObjectName(QString::fromLatin1(name));
        made->setGeometry(geometry);
        return made;
    }
    QWidget *box(const char *name, QRect geometry)
    {
        auto *made = new QWidget(&window);
        made->setObjectName(QString::fromLatin1(name));
        made->setGeometry(geometry);
        return made;
    }
    QWidget *named(const char *name)
    {
        for (QWidget *top : {&window, &edge, &low})
            if (QWidget *found = top->findChild<QWidget *>(QString::fromLatin1(name)))
                return found;
        return nullptr;
    }

    QWidget window;
    QWidget edge;
    QWidget low;
    QWidget note;
    HoverBox *hover = nullptr;
    QLineEdit *input = nullptr;
    MenuAsker *menu = nullptr;
};

TEST_F(UserInputTest, RefusesWhatNoUserCouldPressAndSaysWhichRuleFailed)
{
    // Where a second screen lies beside the first (800 pixels square, the second 600 high), a
    // few answers differ.
    const bool twoScreens = testsupport::onTwoScreens();
    const struct { const char *target; const char *refusal; const char *onTwoScreens = nullptr; } cases[] = {
        {"open", ""},
        {"hidden", "hidden (hidden)"},
        {"inHiddenBox", "hidden (hiddenBox)"},
        {"disabled", "disabled (disabled)"},
        {"inDisabledBox", "disabled (disabledBox)"},
        {"beyondTheWindow", "outside window"},
        {"scrolledAway", "outside viewport"},
        {"halfShown", ""},
        {"covered", "covered by cover"},
        {"underGlass", ""},
        {"captioned", ""},
        {"seeThrough", "transparent for the pointer (a press there lands on holder)"},
        {"underUnnamed", "covered by QWidget in room"},
        {"zeroSize", "hidden (zeroSize has no size)"},
        {"pastTheScreen", "outside screen", ""},
        {"halfOnTheScreen", ""},
        {"lowOnTheScreen", ""},
        {"lowPastTheScreen", "outside screen"},
        {"underAnotherWindow", "covered by window note"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        QWidget *target = named(c.target);
        ASSERT_NE(target, nullptr);
        const char *refusal = twoScreens && c.onTwoScreens ? c.onTwoScreens : c.refusal;
        EXPECT_EQ(PointerTarget::of(target).refusal().toStdString(), refusal);
        // Every refusal of a pointer's reach names its rule, for the hook's answers.
        EXPECT_EQ(PointerTarget::ruleOf(QString::fromLatin1(refusal)).isEmpty(), !*refusal);
        const PressCounter onTarget(target);
        EXPECT_EQ(UserInput::click(target).toStdString(), refusal);
        EXPECT_EQ(onTarget.presses, *refusal ? 0 : 1);
    }
    EXPECT_EQ(UserInput::click(nullptr), QStringLiteral("no such widget"));
}

TEST_F(UserInputTest, AClickArrivesThroughTheWindowAtTheShownPartOfTheTarget)
{
    for (const char *name : {"open", "captioned", "underGlass", "halfShown"}) {
        SCOPED_TRACE(name);
        auto *target = qobject_cast<QPushButton *>(named(name));
        QSignalSpy clicked(target, &QPushButton::clicked);
        ASSERT_EQ(UserInput::click(target), QString());
        EXPECT_EQ(clicked.size(), 1);
    }
    // The press lands in the part of the half-shown button that the viewport shows, and in the
    // part of a button that the screen shows.
    const PointerTarget half = PointerTarget::of(named("halfShown"));
    EXPECT_TRUE(named("viewport")->geometry().contains(half.point()));
    const PointerTarget halfOnScreen = PointerTarget::of(named("halfOnTheScreen"));
    EXPECT_TRUE(edge.screen()->geometry().contains(edge.mapToGlobal(halfOnScreen.point())));
    EXPECT_TRUE(named("halfOnTheScreen")->geometry().contains(halfOnScreen.point()));
}

TEST_F(UserInputTest, NothingUnderACoverOrBehindAModalWindowIsPressed)
{
    const PressCounter onCover(named("cover"));
    EXPECT_EQ(UserInput::click(named("covered")), QStringLiteral("covered by cover"));
    EXPECT_EQ(onCover.presses, 0);

    QDialog dialog;
    dialog.setObjectName(QStringLiteral("question"));
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy clicked(qobject_cast<QPushButton *>(named("open")), &QPushButton::clicked);
    EXPECT_EQ(UserInput::click(named("open")), QStringLiteral("blocked by question"));
    EXPECT_EQ(clicked.size(), 0);
    dialog.hide();
    EXPECT_EQ(UserInput::click(named("open")), QString());
    EXPECT_EQ(clicked.size(), 1);
}

TEST_F(UserInputTest, WhatShowsOnlyUnderThePointerIsReachedByMovingThePointerThereFirst)
{
    EXPECT_EQ(UserInput::click(hover->button), QStringLiteral("hidden (hoverButton)"));
    ASSERT_EQ(UserInput::hover(hover), QString());
    ASSERT_TRUE(hover->button->isVisible());
    QSignalSpy clicked(hover->button, &QPushButton::clicked);
    EXPECT_EQ(UserInput::click(hover->button), QString());
    EXPECT_EQ(clicked.size(), 1);
    // Moving on to another widget leaves the box, and its button goes.
    ASSERT_EQ(UserInput::hover(named("open")), QString());
    EXPECT_FALSE(hover->button->isVisible());
}

TEST_F(UserInputTest, ASecondaryClickAsksForTheContextMenu)
{
    EXPECT_EQ(UserInput::click(menu, true), QString());
    EXPECT_EQ(menu->menus, 1);
}

TEST_F(UserInputTest, TypingAndPastingGoToTheInputTheClickFocused)
{
    QSignalSpy returned(input, &QLineEdit::returnPressed);
    ASSERT_EQ(UserInput::type(input, QStringLiteral("Page 3, 第三页"), true), QString());
    EXPECT_EQ(input->text(), QStringLiteral("Page 3, 第三页"));
    EXPECT_EQ(returned.size(), 1);

    input->clear();
    ASSERT_EQ(UserInput::paste(input, QStringLiteral("/tmp/a b/c.png"), false), QString());
    EXPECT_EQ(input->text(), QStringLiteral("/tmp/a b/c.png"));
    EXPECT_EQ(returned.size(), 1);

    // An input that a click does not give the keyboard gets no keys.
    input->clear();
    input->setFocusPolicy(Qt::NoFocus);
    named("open")->setFocus();
    EXPECT_EQ(UserInput::type(input, QStringLiteral("x"), false), QStringLiteral("takes no keyboard focus (it stays with open)"));
    EXPECT_TRUE(input->text().isEmpty());
    input->setFocusPolicy(Qt::StrongFocus);
    input->setEnabled(false);
    EXPECT_EQ(UserInput::type(input, QStringLiteral("x"), false), QStringLiteral("disabled (input)"));
    EXPECT_TRUE(input->text().isEmpty());
}

// The wheel turns over the shown part of its target and goes to what lies under the pointer:
// a row leaves it to its list, a widget that takes the wheel keeps it. A row scrolled out of
// view comes into it a notch at a time, either way, and can then be clicked.
TEST_F(UserInputTest, TheWheelScrollsTheListUnderThePointerAndBringsARowIntoView)
{
    RowList rows(window.screen()->geometry().topLeft() + QPoint(500, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rows.window));
    QScrollBar *bar = rows.list->verticalScrollBar();
    QPushButton *last = rows.rows.last();
    EXPECT_EQ(UserInput::click(last), QStringLiteral("outside qt_scrollarea_viewport"));

    ASSERT_EQ(UserInput::wheel(rows.rows.at(1), 1), QString());
    const int notch = bar->value();
    EXPECT_GT(notch, 0);
    ASSERT_EQ(UserInput::wheel(rows.list, -1), QString());
    EXPECT_EQ(bar->value(), 0);

    int turns = 0;
    while (!PointerTarget::of(last).reachable() && turns < 20) {
        ASSERT_EQ(UserInput::scrollTowards(last), QString());
        ++turns;
    }
    EXPECT_EQ(turns, (6 * 40 + notch - 1) / notch);
    QSignalSpy clicked(last, &QPushButton::clicked);
    EXPECT_EQ(UserInput::click(last), QString());
    EXPECT_EQ(clicked.size(), 1);
    // Back up to the first row.
    while (!PointerTarget::of(rows.rows.first()).reachable() && turns < 40) {
        ASSERT_EQ(UserInput::scrollTowards(rows.rows.first()), QString());
        ++turns;
    }
    EXPECT_TRUE(PointerTarget::of(rows.rows.first()).reachable());

    // What no user could turn the wheel over, as for a click; nothing to bring into view where
    // no list hides the widget.
    EXPECT_EQ(UserInput::wheel(named("covered"), 1), QStringLiteral("covered by cover"));
    EXPECT_EQ(UserInput::wheel(named("hidden"), 1), QStringLiteral("hidden (hidden)"));
    EXPECT_EQ(UserInput::scrollTowards(named("open")), QStringLiteral("no list around open hides it"));
    EXPECT_EQ(UserInput::scrollTowards(rows.rows.first()), QStringLiteral("no list around row0 hides it"));

    // A widget in the list that takes the wheel itself keeps it: the list stays where it is.
    auto *taker = new WheelTaker(rows.list->widget());
    taker->setObjectName(QStringLiteral("taker"));
    taker->setGeometry(0, 0, 200, 400);
    taker->show();
    EXPECT_EQ(UserInput::scrollTowards(last), QStringLiteral("the wheel did not move list"));
    EXPECT_EQ(taker->turns, 1);
    EXPECT_EQ(bar->value(), 0);
}

// A file dialog as the program opens one (its own, not the system's, deleted once closed): the
// path pasted into its name field and Return choose the file.
TEST_F(UserInputTest, APathPastedIntoAFileDialogChoosesTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    auto *dialog = new QFileDialog(&window);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QSignalSpy chosen(dialog, &QFileDialog::fileSelected);
    dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    ASSERT_EQ(UserInput::paste(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")), path, true).toStdString(), "");
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), path);
}

} // namespace
