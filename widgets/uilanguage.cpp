/*
 * Switches programs to Simplified Chinese. Before the application exists, it points the date
 * locale in the environment at zh_CN. Afterwards, it sets the default QLocale and installs the
 * first Qt catalogue it finds.
 */
#include "widgets/uilanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcLanguage, "vanteo.language", QtWarningMsg)

QStringList QtTranslationFolders() {
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
}

void UseChineseDates() {
    // LC_ALL wins over LC_TIME wherever it is set.
    const char* variable = qEnvironmentVariableIsEmpty("LC_ALL") ? "LC_TIME" : "LC_ALL";
    // LANG counts only when the chosen variable is unset: with LANG=de_DE and no LC_ALL or
    // LC_TIME, LC_TIME becomes zh_CN.UTF-8.
    const QString set = qEnvironmentVariable(variable, qEnvironmentVariable("LANG"));
    if (!set.startsWith(QLatin1String("zh")))
        qputenv(variable, "zh_CN.UTF-8");
}

bool UseChineseLanguage(QCoreApplication& app) {
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    QLocale::setDefault(chinese);
    // "qt" names every module's catalogue at once; "qtbase" alone still gives
    // the buttons and dialogs where only that one is deployed.
    for (const QString& folder : QtTranslationFolders()) {
        for (const char* catalogue : {"qt", "qtbase"}) {
            auto* translator = new QTranslator(&app);
            if (translator->load(chinese, QLatin1String(catalogue), QStringLiteral("_"), folder) &&
                QCoreApplication::installTranslator(translator)) {
                qCDebug(lcLanguage) << "Qt's texts from" << translator->filePath();
                // The first catalogue installed ends the search, so "qt" in Qt's folder wins over
                // every later candidate.
                return true;
            }
            // A translator that failed to load or install is freed before the next try.
            delete translator;
        }
    }
    qCWarning(lcLanguage) << "no Chinese catalogue of Qt in" << QtTranslationFolders();
    return false;
}
