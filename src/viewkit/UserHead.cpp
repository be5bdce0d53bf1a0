/*
 * Shows a participant's picture, role tip and admin badge. setUser stores the record, then
 * loadHead shows a default picture or asks the shared WebPictureLoader for the address.
 * m_headSource holds the address wanted last, so a repeated address starts no new load and a late
 * reply for an older one is dropped.
 */
#include "viewkit/UserHead.h"

#include "assets/EmbedUtil.h"
#include "model/QvliveModelLocator.h"
#include "platform/http/WebUrl.h"
#include "viewkit/ToolTipHost.h"
#include "viewkit/WebPictureLoader.h"
#include "vo/User.h"

#include <QLabel>
#include <QUrl>

UserHead::UserHead(QRect picture, QRect badge, QWidget *parent) : QWidget(parent)
{
    m_headPicture = new QLabel(this);
    m_headPicture->setGeometry(picture);
    m_headPicture->setScaledContents(true);
    m_adminBadge = new QLabel(this);
    m_adminBadge->setGeometry(badge);
    m_adminBadge->setScaledContents(true);
    m_adminBadge->setPixmap(EmbedUtil::ICO_WRENCH.pixmap());
    ToolTipHost::install(this, ToolTipHost::textTip(0));
}

UserHead *UserHead::forRow(int rowHeight, QWidget *parent)
{
    auto *head = new UserHead(QRect(0, 5, 20, 20), QRect(4, 10, 16, 16), parent);
    head->setFixedSize(20, rowHeight);
    return head;
}

void UserHead::setUser(const User &user)
{
    const auto *model = QvliveModelLocator::getInstance();
    // An isServer user shows no wrench even with roomAdmin 1; the others show it only at exactly
    // 1.
    m_adminBadge->setVisible(user.userType() != User::USER_TYPE_ISSERVER() && user.roomAdmin() == 1);
    setToolTip(model->getOperatorTitle(user.userType(), user.roomAdmin(), user.visitor()));
    // Set before loadHead, because showDefaultHead chooses the picture from this record.
    m_record = user.toEventValue();
    loadHead(user);
}

void UserHead::loadHead(const User &user)
{
    const QString source = user.headImg();
    const QUrl url(source);
    if (source.isEmpty() || !platform::http::isWebUrl(url)) {
        // Remembered here too, so a web picture still on its way no longer matches and cannot
        // replace the default.
        m_headSource = source;
        showDefaultHead();
        return;
    }
    if (source == m_headSource)
        return;
    // Must come before load: a cached picture calls back from inside it and would be dropped if
    // the old address still stood here.
    m_headSource = source;
    m_headName.clear();
    m_headPicture->clear();
    WebPictureLoader::instance().load(
        url, this,
        [this, source](const QImage &picture) {
            if (source != m_headSource)         // the participant has another picture by now
                return;
            if (picture.isNull()) {
                showDefaultHead();
                return;
            }
            m_headName.clear();
            m_headPicture->setPixmap(QPixmap::fromImage(picture));
        },
        {kHeadTimeoutMs, kHeadMaxBytes});
}

void UserHead::showDefaultHead()
{
    m_headName = QvliveModelLocator::defaultHeadImgName(m_record);
    QvliveModelLocator::setDefaultHeadImg(m_headPicture, m_record);
}
