#pragma once

#include "app/Lang.h"
#include "support/SourceTree.h"

#include <QFile>

namespace testsupport {

// Makes a shipped language current, as for a user who picked it: views bound to the language
// tables show its texts at once. Picture tests use it to save a view in each shipped language.
inline bool useShippedLanguage(const QString &code)
{
    QFile file(assetsDir() + QStringLiteral("/lang/%1/%1.xml").arg(code));
    if (!file.open(QIODevice::ReadOnly) || !Lang::getInstance()->addLang(file.readAll()))
        return false;
    Lang::getInstance()->changeLan(code);
    return true;
}

} // namespace testsupport
