#pragma once

#include "model/WhiteboardWorkspaceView.h"
#include "platform/value/Value.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class UIWBImageButton;
class UIWhiteBoard;

// The whiteboard workspace: the tab row (up to three whiteboard tabs, page and zoom boxes, the
// shared-file, photo, screenshot, add and delete buttons), the property bar of the chosen tool
// (colours, thickness, opacity, text style, and a notice while a screen share or handwriting
// runs), the tool column, and the stack of whiteboards, one page per whiteboard named by its
// id. Everything shown follows the room model; only the presenter and the speaker may use the
// tabs, tools and paging (the others see covers over them). It registers itself as the model's
// `uiTabNavigator`.
class UITabNavigator : public QWidget, public WhiteboardWorkspaceView
{
    Q_OBJECT
public:
    // The whiteboard on the tab page named by the tab's number; null when there is none.
    UIWhiteBoard *tabWhiteBoard(double tab) const;
    SharedFileBoard *tabFileBoard(double tab) const override;
    static constexpr qint64 kPageRepeatMs = 1500;
    static constexpr int kHeaderHeight = 40;
    static constexpr int kToolColumnWidth = 40;

    // One page entry of a document shown on the current whiteboard ("3/12", 3).
    struct PageEntry
    {
        QString label;
        int data;
    };

    explicit UITabNavigator(QWidget *parent = nullptr);
    ~UITabNavigator() override;

    QStackedWidget *qvRichTabNavigator() const { return m_tabs; }

    // ---- tabs
    // A new whiteboard with that id on a new page of that name; null when a page of that name
    // is there already (an add notification for a tab that exists changes nothing).
    UIWhiteBoard *addWhiteBoard(const QString &name);
    // One whiteboard per entry of the model's `wbPageList`, in list order.
    void loadWbTab();
    void removeAllPages();
    QWidget *page(const QString &name) const;
    void addWBTab();
    void deleteWBTab();
    void dispatchSelectTabEvent(int index);
    void dispatchDeleteTabEvent(int index);

    // ---- tools
    // Chooses a tool code ("" is the select tool).
    void chooseTool(const QString &code);
    void wbCursor() { chooseTool(QString()); }
    void wbPen() { chooseTool(QStringLiteral("wbPen")); }
    void wbEllipse() { chooseTool(QStringLiteral("wbEllipse")); }
    void wbEraser() { chooseTool(QStringLiteral("wbEraser")); }
    // Clears the whiteboard current at the answer for everybody, after the user confirms.
    void wbBrush();
    void wbUndo() {}
    void wbRedo() {}
    // Runs the chosen tool's operation again (after a tab change).
    void wbInitTool();
    int initToolCount() const { return m_initToolCount; }
    void setTool();
    void setAction();
    void setWBFontStyle(const QString &style);

    // ---- paging and menus
    const std::optional<QList<PageEntry>> &pageList() const { return m_pageList; }
    void currentSOFileListener(const platform::Value &record);
    void upClick();
    void downClick();
    // The page menu's choice; like the arrows, only for a user with the paging right.
    Q_INVOKABLE void changePage(int page);
    void showWBScaleMenu(QWidget *box);
    void showWBLineThicknessMenu(QWidget *box);
    void showWBOpacityMenu(QWidget *box);
    void showWBColorMenu(QWidget *box, const QString &colorType);
    void showWBPageMenu(QWidget *box);

    // ---- full screen and the sharing buttons
    void whiteBoardFullScreen(bool keepFullScreen);
    void exitWhiteBoardFullScreen();
    void exitWhiteBoardFullScreenHandler(bool displayIsFullScreen);
    void wbScreenShot();
    void wbShareFile();
    // Opens the camera photo window unless it is already shown.
    void wbPhotograph();

    // ---- named elements
    QWidget *tabHead(int index) const { return m_tabHeads.value(index); }
    QLabel *tabTitle(int index) const { return m_tabTitles.value(index); }
    QWidget *tabHeadCover() const { return m_tabHeadCover; }
    UIWBImageButton *imgUp() const { return m_imgUp; }
    UIWBImageButton *imgDown() const { return m_imgDown; }
    QFrame *pBox() const { return m_pBox; }
    QLabel *pageLabel() const { return m_pageLabel; }
    QFrame *sBox() const { return m_sBox; }
    QLabel *scaleLabel() const { return m_scaleLabel; }
    UIWBImageButton *imgShareFile() const { return m_imgShareFile; }
    UIWBImageButton *imgCamPhoto() const { return m_imgCamPhoto; }
    UIWBImageButton *imgScreenShot() const { return m_imgScreenShot; }
    UIWBImageButton *imgAddWB() const { return m_imgAddWB; }
    UIWBImageButton *imgDeleteWB() const { return m_imgDeleteWB; }
    QWidget *wbColorBox() const { return m_wbColorBox; }
    QWidget *wbFillingColorBox() const { return m_wbFillingColorBox; }
    QWidget *wbBorderBox() const { return m_wbBorderBox; }
    QWidget *wbOpacityBox() const { return m_wbOpacityBox; }
    QWidget *wbFontSizeBox() const { return m_wbFontSizeBox; }
    QWidget *textStyleBox() const { return m_textStyleBox; }
    QFrame *cBox() const { return m_cBox; }
    QFrame *fcBox() const { return m_fcBox; }
    QFrame *bBox() const { return m_bBox; }
    QFrame *oBox() const { return m_oBox; }
    QLabel *bLabel() const { return m_bLabel; }
    QLabel *oLabel() const { return m_oLabel; }
    QWidget *styleToggle(int index) const { return m_styleToggles.value(index); }
    QStackedWidget *statusStack() const { return m_statusStack; }
    QLabel *handwriteText() const { return m_handwriteText; }
    QLabel *shareScreenText() const { return m_shareScreenText; }
    QWidget *toolBox() const { return m_toolBox; }
    QWidget *actionBox() const { return m_actionBox; }
    QWidget *toolHead() const { return m_toolHead; }
    UIWBImageButton *toolButton(const QString &boxName) const;
    QWidget *toolColumnCover() const { return m_toolColumnCover; }
    QWidget *btnUpBox() const { return m_btnUpBox; }
    QWidget *btnDownBox() const { return m_btnDownBox; }
    UIWBImageButton *btnUp() const { return m_btnUp; }
    UIWBImageButton *btnDown() const { return m_btnDown; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTabRow();
    void buildPropertyBar();
    void buildToolColumn();
    void takeClicks();
    void clickControl(QWidget *control);
    void bindModel();
    void updateRights();
    void updateTabHeads();
    void updateToolGroups();
    void updatePenBoxes();
    void updateStatus();
    void updatePaging();
    void updateTexts();
    void layoutChildren();
    void updateScale();
    void fitHeaderRows();
    UIWhiteBoard *currentBoard() const;
    // Turns the current document to `page` on `board` (nothing when there is no board).
    void showPage(int page);
    void closePageMenu();
    bool passesRepeatGuard();
    // A bordered value box with a down arrow; `valueLabel` receives its value label (`label`
    // when given, else a plain one), or none when it is null.
    QFrame *valueBox(QWidget *parent, QLabel **valueLabel, QLabel *label = nullptr);
    QWidget *group(QWidget *parent, QLabel **caption);

    QStackedWidget *m_tabs = nullptr;
    QWidget *m_topStrip = nullptr;
    QWidget *m_pageArea = nullptr;
    QWidget *m_propertyStrip = nullptr;
    QWidget *m_toolColumn = nullptr;
    QList<QWidget *> m_tabHeads;
    QList<QLabel *> m_tabTitles;
    QHBoxLayout *m_topButtons = nullptr;
    QWidget *m_tabHeadGroup = nullptr;
    QWidget *m_tabHeadCover = nullptr;
    UIWBImageButton *m_imgUp = nullptr;
    UIWBImageButton *m_imgDown = nullptr;
    QFrame *m_pBox = nullptr;
    QLabel *m_pageLabel = nullptr;
    QFrame *m_sBox = nullptr;
    QLabel *m_scaleLabel = nullptr;
    UIWBImageButton *m_imgShareFile = nullptr;
    UIWBImageButton *m_imgCamPhoto = nullptr;
    UIWBImageButton *m_imgScreenShot = nullptr;
    UIWBImageButton *m_imgAddWB = nullptr;
    UIWBImageButton *m_imgDeleteWB = nullptr;
    QWidget *m_wbColorBox = nullptr;
    QWidget *m_wbFillingColorBox = nullptr;
    QWidget *m_wbBorderBox = nullptr;
    QWidget *m_wbOpacityBox = nullptr;
    QWidget *m_wbFontSizeBox = nullptr;
    QWidget *m_textStyleBox = nullptr;
    QList<QLabel *> m_captions;
    QFrame *m_cBox = nullptr;
    QFrame *m_fcBox = nullptr;
    QFrame *m_bBox = nullptr;
    QFrame *m_oBox = nullptr;
    QLabel *m_bLabel = nullptr;
    QLabel *m_oLabel = nullptr;
    QList<QWidget *> m_styleToggles;
    QStackedWidget *m_statusStack = nullptr;
    QLabel *m_handwriteText = nullptr;
    QLabel *m_handwriteLink = nullptr;
    QLabel *m_shareScreenText = nullptr;
    QLabel *m_shareScreenLink = nullptr;
    QWidget *m_toolHead = nullptr;
    QLabel *m_toolHeadLabel = nullptr;
    QWidget *m_toolBox = nullptr;
    QWidget *m_actionBox = nullptr;
    QList<UIWBImageButton *> m_toolButtons;
    QWidget *m_toolColumnCover = nullptr;
    QWidget *m_btnUpBox = nullptr;
    QWidget *m_btnDownBox = nullptr;
    UIWBImageButton *m_btnUp = nullptr;
    UIWBImageButton *m_btnDown = nullptr;
    std::optional<QList<PageEntry>> m_pageList;
    qint64 m_pageLastTime = -1;
    QPointer<UIWhiteBoard> m_uiWhiteBoard;
    int m_initToolCount = 0;
};
