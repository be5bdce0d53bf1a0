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
    // Numbers, sizes, dates and the names of file types follow the program's language, whether
    // or not Qt has words of its own for it; a code Qt knows no locale for leaves the machine's.
    const QLocale wanted(code);
    QLocale::setDefault(code.isEmpty() || wanted.language() == QLocale::C ? m_machineLocale : wanted);
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
        m_language.clear();
    }
    if (code.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    // "qt_<code>" is the catalogue that brings in those of Qt's modules (qtbase, qtmultimedia, ...).
    if (!translator->load(wanted, QStringLiteral("qt"), QStringLiteral("_"), m_folder))
        return;
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    m_language = code;
}
