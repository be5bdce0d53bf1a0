/*
 * Wires one media engine to one on-demand control strip and takes its sizes from the shared model.
 * show() gets the single window, raises it and hands a given file to play(), which tells the
 * model, the progress display and the engine about it in that order. close() shuts the player down
 * before the window itself goes.
 */
#include "view/player/UIDibblingWin.h"

#include "model/PlayerProgress.h"
#include "model/QvliveModelLocator.h"
#include "platform/media/MediaFilePlayer.h"
#include "player/PlayerWindow.h"
#include "player/PlayerWindowLayout.h"
#include "vo/ShareFile.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 420;
constexpr int kPlayerWidth = 400;

} // namespace

UIDibblingWin::UIDibblingWin(QWidget *parent)
    : ToolWindow(QStringLiteral("UIDibblingWin_Title"), kWidth, parent),
      m_media(new platform::media::MediaFilePlayer(this)),
      m_layout(nullptr)
{
    setObjectName(QStringLiteral("UIDibblingWin"));
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    m_layout = new PlayerWindowLayout(PlayerRoles::onDemand());
    // A sound file needs the control strip alone, both of its rows whole.
    model->setDibblingControlHeight(m_layout->stripHeight());
    model->setDibblingWidth(kPlayerWidth);
    // Reads back the control height stored just above, so that call must come first.
    model->setDibblingHeight(model->dibblingControlHeight());
    m_media->setAutoPlay(model->autoPlayDibbling());
    m_layout->attachEngine(m_media);
    m_layout->setFixedSize(kPlayerWidth, int(model->dibblingControlHeight()));
    body()->setContentsMargins(10, 6, 10, 10);
    m_fileName = new QLabel;
    m_fileName->setObjectName(QStringLiteral("fileName"));
    m_fileName->setTextFormat(Qt::PlainText);
    body()->addWidget(m_fileName);
    body()->addWidget(m_layout, 0, Qt::AlignCenter);
    fitToContent();
}

// Needs a file that is not null; show() tests it, so a null file only brings the window to the
// front.
void UIDibblingWin::play(const std::shared_ptr<ShareFile> &file)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    model->setCurrentDibbling(file);
    m_fileName->setText(file->fileName());
    m_layout->progress()->startFile(file->url(), int(model->userList()->size()));
    m_layout->resetSizeVideo();
    m_media->setMediaElement(PlayerWindow::elementFor(file->url()));
}

UIDibblingWin *UIDibblingWin::show(const std::shared_ptr<ShareFile> &file, QWidget *parent)
{
    UIDibblingWin *window = open(parent);
    window->bringToFront();
    if (file)
        window->play(file);
    return window;
}

void UIDibblingWin::close()
{
    // The player is closed while its window still exists; with no window only the base close runs.
    if (UIDibblingWin *window = win())
        window->m_layout->closePlayer();
    SingleWindow<UIDibblingWin>::close();
}
