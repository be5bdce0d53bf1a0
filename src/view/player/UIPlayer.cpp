/*
 * Switches a two-page stack between the player and a play button. A change of the current shared
 * file reaches setShareFileListener(), which sets the address and the sound flag in the model and
 * the page, and then follow() picks the page and the player's size. A resize goes the other way:
 * it hands the page's size to the model, and follow() applies the figures the model then holds.
 * Language and user changes reach the texts and the play button through bindings made in the
 * constructor.
 */
#include "view/player/UIPlayer.h"

#include "app/Lang.h"
#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "model/ManagementRight.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "player/PlayerWindow.h"
#include "skins/StyleClass.h"
#include "viewkit/ClickLabel.h"
#include "viewkit/ToolTipHost.h"
#include "view/player/UIDibblingWin.h"
#include "viewkit/ViewBinding.h"
#include "view/share/UIShareFileWin.h"
#include "vo/ShareFile.h"
#include "vo/User.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kSpacer = 5;
constexpr QSize kPlayBox(683, 234);

} // namespace

UIPlayer::UIPlayer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("uiPlayerArea"));
    QvliveModelLocator *model = QvliveModelLocator::getInstance();

    m_boxStack = new QStackedWidget(this);
    m_boxStack->setObjectName(QStringLiteral("boxStack"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_boxStack);

    // Page 0: the player between two spacers, and under it the way to play the file alone.
    m_playerRow = new QWidget;
    auto *column = new QVBoxLayout(m_playerRow);
    column->setContentsMargins(kSpacer, 0, kSpacer, 0);
    column->addStretch(1);
    m_playerWindow = new PlayerWindow;
    m_playerWindow->setObjectName(QStringLiteral("playerWindow"));
    StyleClass::fill(m_playerWindow, QStringLiteral("playerFrame"));
    column->addWidget(m_playerWindow, 0, Qt::AlignCenter);
    m_playForMe = new ClickLabel(QStringLiteral("playLink"));
    m_playForMe->setObjectName(QStringLiteral("playForMe"));
    // The file is read from the model at the click, so the link opens the file that is current
    // then and not the one at construction.
    connect(m_playForMe, &ClickLabel::clicked, this,
            [this, model] { UIDibblingWin::show(model->currentShareFile(), window()); });
    column->addWidget(m_playForMe, 0, Qt::AlignCenter);
    column->addStretch(1);
    m_boxStack->addWidget(m_playerRow);

    // Page 1: the play button, centred.
    m_playBox = new QWidget;
    m_playBox->setObjectName(QStringLiteral("playBox"));
    m_bgBox = new QWidget(m_playBox);
    m_bgBox->setObjectName(QStringLiteral("bgBox"));
    m_bgBox->resize(kPlayBox);
    auto *bg = new QHBoxLayout(m_bgBox);
    bg->setContentsMargins(0, 0, 0, 0);
    m_btnPlay = new QLabel;
    m_btnPlay->setObjectName(QStringLiteral("btnPlay"));
    m_btnPlay->setPixmap(EmbedUtil::btn_player_default.pixmap());
    m_btnPlay->setCursor(Qt::PointingHandCursor);
    m_btnPlay->installEventFilter(this);
    connect(ClickRule::on(m_btnPlay), &ClickRule::clicked, this, [] { UIShareFileWin::show(); });
    ToolTipHost::install(m_btnPlay, ToolTipHost::textTip(0));
    bg->addWidget(m_btnPlay, 0, Qt::AlignCenter);
    // The play button's box lies in no layout of its page, so the page's resizes are watched to
    // keep it centred.
    m_playBox->installEventFilter(this);
    m_boxStack->addWidget(m_playBox);

    ViewBinding::onLang(this, [this] {
        m_playForMe->setText(Lang::getInstance()->getString(QStringLiteral("UIPlayer_PlayForMe")));
        m_btnPlay->setToolTip(Lang::getInstance()->getString(QStringLiteral("UIPlayer_PlayMultimedia")));
    });
    // A right given or withdrawn on the same user record counts as much as another record.
    ViewBinding::onUser(this, ManagementRight::fields(), [this, model] {
        const auto user = model->currentUser();
        // The button is hidden only when the configuration value is "1" and the user lacks the
        // management right; with another value everybody sees it.
        m_btnPlay->setVisible(ModelNeighbours::config(QStringLiteral("limitShareFile")) != QLatin1String("1")
                              || ManagementRight::holds(user));
    });
    ViewBinding::onModel(this, {QStringLiteral("currentShareFile"), QStringLiteral("playerWidth"),
                                QStringLiteral("playerHeight"), QStringLiteral("playerControlHeight")},
                         [this] { follow(); });

    model->setUiPlayer(this);
    ViewBinding::onModel(this, {QStringLiteral("currentShareFile")},
                         [this, model] { setShareFileListener(model->currentShareFile().get()); });
}

// Gives false for a null file, so callers may pass the current file without testing it.
bool UIPlayer::playable(const ShareFile *file) const
{
    return file && QvliveModelLocator::getInstance()->SUFFIX_PLAYER_SHARE_FILE().contains(file->fileType());
}

// Applies the model's state to the page and may run at any time, since it changes nothing in the
// model. With a model width of 600, a height of 400 and a control height of 60, the player becomes
// 600 by 60 while the sound flag is set and 600 by 400 otherwise. Negative figures are raised to
// 0.
void UIPlayer::follow()
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    const bool shown = playable(model->currentShareFile().get());
    m_boxStack->setCurrentIndex(shown ? 0 : 1);
    m_playerWindow->setVisible(shown);
    m_playerWindow->setFixedSize(std::max(0, int(model->playerWidth())),
                                 std::max(0, int(m_mp3Flag ? model->playerControlHeight() : model->playerHeight())));
}

void UIPlayer::setShareFileListener(const ShareFile *file)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    // The flag and the old media element are cleared before the new file is looked at, so a file
    // that cannot be played leaves neither behind.
    m_mp3Flag = false;
    m_playerWindow->setMediaElement(std::nullopt);
    if (!playable(file)) {
        model->hideVolumeVSlider();
        follow();
        return;
    }
    // The player window resets the buffering display and the per-file figures as it opens it.
    model->setPlayerUrl(model->replaceVideoSuffix(file->url(), file->fileType()));
    // Must be set before follow(), which reads it to choose the control height, and playing starts
    // only once the page and the size are in place.
    m_mp3Flag = true;
    follow();
    m_playerWindow->onPlayer();
}

void UIPlayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_bgBox->move((m_playBox->width() - m_bgBox->width()) / 2, (m_playBox->height() - m_bgBox->height()) / 2);
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    // Once for each dimension that changed, as two bound listeners would.
    if (event->oldSize().width() != width())
        model->setPlayerWH(width(), height());
    if (event->oldSize().height() != height())
        model->setPlayerWH(width(), height());
    follow();
}

// Swaps the play button's picture under the pointer and centres its box when the page resizes. The
// events are passed on to the base class and not swallowed.
bool UIPlayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_btnPlay) {
        if (event->type() == QEvent::Enter)
            m_btnPlay->setPixmap(EmbedUtil::btn_player_hover.pixmap());
        else if (event->type() == QEvent::Leave)
            m_btnPlay->setPixmap(EmbedUtil::btn_player_default.pixmap());
    } else if (watched == m_playBox && event->type() == QEvent::Resize) {
        m_bgBox->move((m_playBox->width() - m_bgBox->width()) / 2, (m_playBox->height() - m_bgBox->height()) / 2);
    }
    return QWidget::eventFilter(watched, event);
}
