#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace testsupport {

// Saves a picture of `widget` as <build tree>/pictures/<name>.png for people to look at. View
// tests call it for each main state of a view; nothing compares the pictures.
inline bool savePicture(QWidget *widget, const QString &name)
{
    const QString dir = QStringLiteral(CLASSROOM_PICTURES_DIR);
    QDir().mkpath(dir);
    return widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace testsupport
