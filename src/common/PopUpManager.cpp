#include "common/PopUpManager.h"

#include <QEvent>

QPointer<QWidget> PopUpManager::s_application;

namespace {
constexpr const char *kBlocker = "classroomModalBlocker";
constexpr const char *kIsPopUp = "classroomIsPopUp";

// Keeps a modal blocker the size of the view it covers.
class BlockerSizer : public QObject
{
public:
    BlockerSizer(QWidget *blocker, QWidget *host) : QObject(blocker), m_blocker(blocker) { host->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && m_blocker->parentWidget())
            m_blocker->setGeometry(m_blocker->parentWidget()->rect());
        return false;
    }

private:
    QWidget *m_blocker;
};
} // namespace

void PopUpManager::setApplication(QWidget *root)
{
    s_application = root;
}

QWidget *PopUpManager::application()
{
    return s_application.data();
}

void PopUpManager::addPopUp(QWidget *popup, QWidget *parent, bool modal)
{
    QWidget *host = parent ? parent->window() : application();
    if (!popup)
        return;
    popup->setProperty(kIsPopUp, true);
    if (!host) {
        // Without an application view the pop-up becomes a window of its own.
        popup->setParent(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        popup->show();
        return;
    }
    if (modal) {
        auto *blocker = new QWidget(host);
        blocker->setObjectName(kBlocker);
        blocker->setGeometry(host->rect());
        new BlockerSizer(blocker, host);
        blocker->show();
        QObject::connect(popup, &QObject::destroyed, blocker, &QObject::deleteLater);
        popup->setProperty(kBlocker, QVariant::fromValue<QObject *>(blocker));
    }
    popup->setParent(host);
    popup->show();
    popup->raise();
}

void PopUpManager::removePopUp(QWidget *popup)
{
    if (!popup)
        return;
    if (auto *blocker = qobject_cast<QWidget *>(popup->property(kBlocker).value<QObject *>()))
        blocker->deleteLater();
    popup->setProperty(kBlocker, QVariant());
    popup->setProperty(kIsPopUp, false);
    popup->hide();
}

void PopUpManager::bringToFront(QWidget *popup)
{
    if (!popup)
        return;
    if (auto *blocker = qobject_cast<QWidget *>(popup->property(kBlocker).value<QObject *>()))
        blocker->raise();
    popup->raise();
}

void PopUpManager::centerPopUp(QWidget *popup)
{
    if (!popup || !popup->parentWidget())
        return;
    const QSize area = popup->parentWidget()->size();
    popup->move((area.width() - popup->width()) / 2, (area.height() - popup->height()) / 2);
}

bool PopUpManager::isPopUp(const QWidget *popup)
{
    return popup && popup->property(kIsPopUp).toBool();
}
