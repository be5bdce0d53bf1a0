#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QtTranslations::QtTranslations(QString folder) : m_folder(std::move(folder)) {}

QtTranslations::~QtTranslations()
{
    use(QString());
}

QString QtTranslations::defaultFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void QtTranslations::use(const QString &code)
{
    // Qt takes translators only once its application object exists.
    if (code == m_requested || !QCoreApplication::instance())
        return;
    m_requested = code;
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
        m_language.clear();
    }
    if (code.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    // "qt_<code>" is the catalogue that brings in those of Qt's modules (qtbase, qtmultimedia, ...).
    if (!translator->load(QLocale(code), QStringLiteral("qt"), QStringLiteral("_"), m_folder))
        return;
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    m_language = code;
}
