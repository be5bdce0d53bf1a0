#include "whiteboard/UIWhiteBoard.h"

#include "model/QvliveModelLocator.h"
#include "whiteboard/WhiteBoardUtil.h"

#include <QScrollArea>
#include <QVBoxLayout>

UIWhiteBoard::UIWhiteBoard(const QString &wbID, QWidget *parent)
    : QWidget(parent), m_wbID(wbID), m_scroller(new QScrollArea(this)), m_board(new QWidget),
      m_util(std::make_unique<WhiteBoardUtil>(this))
{
    m_board->setFixedSize(kDefaultBoardSize);
    m_scroller->setWidget(m_board);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroller);
}

UIWhiteBoard::~UIWhiteBoard() = default;

void UIWhiteBoard::openFile(const QString &id, const QString &converType, const QString &fileType,
                            const QString &fileName, const QString &filePath, const QString &url, int count,
                            int currentCount, bool publish)
{
    auto *model = QvliveModelLocator::getInstance();
    m_backgroundUrl = model->replaceFserverUrl(filePath);
    platform::Value page = platform::Value::object();
    page.set(QStringLiteral("id"), id);
    page.set(QStringLiteral("converType"), converType);
    page.set(QStringLiteral("fileType"), fileType);
    page.set(QStringLiteral("fileName"), fileName);
    page.set(QStringLiteral("filePath"), filePath);
    page.set(QStringLiteral("url"), url);
    page.set(QStringLiteral("count"), count);
    page.set(QStringLiteral("currentCount"), currentCount);
    m_fileData = page;
    model->setCurrentSOFile(page);
    if (publish)
        ++m_publishedCount;
}

void UIWhiteBoard::hideImage()
{
    m_backgroundUrl.clear();
    m_board->setFixedSize(kDefaultBoardSize);
}
