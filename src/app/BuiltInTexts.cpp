#include "app/BuiltInTexts.h"

namespace {

struct Entry {
    const char *key;
    const char *text;
};

const Entry kTexts[] = {
    {"Public_AppTitle", "Online Classroom"},
    {"Public_SystemInfo", "System message"},
    {"Public_Confirm", "OK"},
    {"Public_Cancel", "Cancel"},
    {"Public_Yes", "Yes"},
    {"Public_No", "No"},
    {"Public_Retry", "Retry"},
    {"Public_TrayQuit", "Quit"},
    {"Public_WebConfigFault", "The classroom configuration could not be loaded. Please try again later."},
    {"Public_LangFileFault", "Some language files could not be loaded."},
    {"Public_RequestFault", "The request could not be completed. Please try again."},
};

} // namespace

QString BuiltInTexts::text(const QString &key, const QStringList &args)
{
    for (const Entry &entry : kTexts) {
        if (key == QLatin1String(entry.key)) {
            QString text = QString::fromUtf8(entry.text);
            for (int i = 0; i < args.size(); ++i)
                text.replace(QLatin1Char('{') + QString::number(i) + QLatin1Char('}'), args.at(i));
            return text;
        }
    }
    return QString();
}

QStringList BuiltInTexts::keys()
{
    QStringList keys;
    for (const Entry &entry : kTexts)
        keys << QString::fromLatin1(entry.key);
    return keys;
}
