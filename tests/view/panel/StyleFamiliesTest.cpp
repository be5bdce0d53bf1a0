// One view of each family wears the application style sheet's classes and nothing over them:
// a class changed in the application's sheet shows in the view at once.
#include "PanelFixture.h"

#include "common/ElidedLabel.h"
#include "common/UIButton.h"
#include "common/ShadowLabel.h"
#include "skins/StyleClass.h"
#include "video/UIVideoListItem.h"
#include "viewkit/ToolWindow.h"
#include "view/login/UILogin.h"
#include "view/message/UIMessage.h"
#include "view/userlist/UIUserListItem.h"
#include "view/vote/UIVoteItem.h"
#include "view/vote/UIVoteResultItem.h"
#include "view/whiteboard/UITabNavigator.h"

#include <QApplication>
#include <QLabel>

#include <functional>
#include <memory>

namespace {

// A bare window to carry the frame's style class. The empty title, the fixed arguments and the
// minimum height of 80 leave nothing but the frame to look at.
class PlainToolWindow : public ToolWindow
{
public:
    PlainToolWindow() : ToolWindow(QString(), 200, nullptr, Top::Centred, Fill::White) { setMinimumHeight(80); }

protected:
    // The close box has no effect here, so the window lives until its owner deletes it.
    void closeBoxClicked() override {}
};

// The first widget under `root` (or `root` itself) that wears `styleClass`.
QWidget *wearer(QWidget *root, const QString &styleClass)
{
    // The root goes in first, so it wins over a descendant wearing the same class. The class list
    // is split at spaces and compared word by word: "paleRow" would not match a widget wearing
    // "paleRowDark". The result is null when nobody wears the class.
    QList<QWidget *> widgets{root};
    widgets += root->findChildren<QWidget *>();
    for (QWidget *w : widgets)
        if (StyleClass::get(w).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(styleClass))
            return w;
    return nullptr;
}

// A style sheet's "color" reaches the palette when the widget is polished, so read this after
// ensurePolished().
QColor textColour(QWidget *w) { return w->palette().color(QPalette::WindowText); }
// A widget of another type yields an invalid colour, which equals none of the expected ones: the
// check fails instead of crashing.
QColor glowColour(QWidget *w) { return qobject_cast<ElidedLabel *>(w) ? qobject_cast<ElidedLabel *>(w)->glowColor() : QColor(); }
// A widget without this property gives an empty variant and so an invalid colour, which also fails
// the comparison.
QColor fillColour(QWidget *w) { return w->property("fillColor").value<QColor>(); }
QColor accentColour(QWidget *w) { return w->property("accentColor").value<QColor>(); }
QColor shadowColour(QWidget *w) { return qobject_cast<ShadowLabel *>(w) ? qobject_cast<ShadowLabel *>(w)->shadowColor() : QColor(); }
// A pixel of the widget's picture, `inset` from its lower left corner.
std::function<QColor(QWidget *)> pixelNearLowerLeft(int inset)
{
    // Grabbing renders the widget afresh, so the colour is what is painted, not what a property
    // claims. With a height of 420 and an inset of 3 the pixel is (3, 416).
    return [inset](QWidget *w) { return w->grab().toImage().pixelColor(inset, w->height() - 1 - inset); };
}

// One row of the table: how to build the view, which class to change and how, and where the change
// must show. `make` hands a new widget to the caller, who owns it.
struct Family
{
    const char *what;
    std::function<QWidget *()> make;
    const char *styleClass;
    const char *declaration;   // what the changed class says
    std::function<QColor(QWidget *)> seen;
    QColor expected;
};

} // namespace

TEST_F(PanelTest, EachViewFamilyShowsAChangedClassOfTheApplicationSheet)
{
    // The views are made by functions, not stored, because each must be built after its own
    // changed sheet is in place.
    const Family families[] = {
        {"chat panel caption", [] { return new UIMessage; }, "captionShadow", "qproperty-shadowColor: #FF0000", shadowColour,
         Qt::red},
        {"chat panel area",
         [] {
             // The chat gets its size and its message height here, so the white box has an area to
             // sample. The later resize to at least 300 by 300 leaves 322 by 420 as it is.
             auto *chat = new UIMessage;
             chat->resize(322, 420);
             chat->setMessageHeight(420);
             return chat;
         },
         "whiteBox", "background-color: #00FF00", pixelNearLowerLeft(3),
         Qt::green},
        {"user list row", [] { return new UIUserListItem; }, "listName", "color: #0000FF", textColour, Qt::blue},
        {"video cell name", [] { return new UIVideoListItem; }, "videoName", "qproperty-glowColor: #FF0000", glowColour,
         Qt::red},
        {"video cell polling line", [] { return new UIVideoListItem; }, "pollingText", "color: #0000FF", textColour,
         Qt::blue},
        {"tool window frame", [] { return new PlainToolWindow; }, "toolWindow", "background-color: #00FF00",
         pixelNearLowerLeft(4), Qt::green},
        {"vote row", [] { return new UIVoteItem; }, "paleRow", "background-color: #00FF00", pixelNearLowerLeft(1),
         Qt::green},
        {"vote result share", [] { return new UIVoteResultItem; }, "voteShare", "qproperty-accentColor: #FF0000", accentColour,
         Qt::red},
        {"whiteboard tool strip", [] { return new UITabNavigator; }, "toolStrip", "background-color: #00FF00",
         pixelNearLowerLeft(1), Qt::green},
        {"common button", [] { return new UIButton; }, "buttonFrame", "qproperty-fillColor: #00FF00", fillColour, Qt::green},
        {"entry form room name", [] { return new UILogin; }, "roomNameText", "color: #0000FF", textColour, Qt::blue},
    };
    const QString before = qApp->styleSheet();
    for (const Family &f : families) {
        SCOPED_TRACE(f.what);
        // Each pass replaces the whole sheet, so one class is changed at a time. The added rule
        // comes last and so wins over an earlier one of equal weight; "~=" matches one word among
        // several classes.
        qApp->setStyleSheet(AppStyleSheet::qtStyleSheet()
                            + QStringLiteral("*[styleClass~=\"%1\"] { %2; }").arg(QLatin1String(f.styleClass), QLatin1String(f.declaration)));
        // The view dies at the end of the pass, before the next sheet is set.
        std::unique_ptr<QWidget> view(f.make());
        view->resize(std::max(view->width(), 300), std::max(view->height(), 300));
        view->show();
        QWidget *target = wearer(view.get(), QLatin1String(f.styleClass));
        // The lines below use the target, so a missing one must end the test here.
        ASSERT_TRUE(target) << "no widget wears " << f.styleClass;
        // Polishing applies the sheet, including its qproperty- values; a colour read earlier
        // could still be the default.
        target->ensurePolished();
        EXPECT_EQ(f.seen(target), f.expected);
    }
    // The sheet belongs to the whole application, so later tests would otherwise inherit the last
    // changed class.
    qApp->setStyleSheet(before);
}
