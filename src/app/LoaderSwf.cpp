/*
 * Passes the lookup to EmbedUtil and returns a miss as null after logging a warning.
 */
#include "app/LoaderSwf.h"

#include "assets/EmbedUtil.h"

#include <QDebug>

const AssetImage *LoaderSwf::getClass(const QString &name) const
{
    const AssetImage *image = EmbedUtil::find(name);
    if (!image)
        qWarning().noquote() << "resource" << name << "does not exist";
    return image;
}
