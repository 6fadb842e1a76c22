#pragma once

#include <QStringList>

class QCoreApplication;

// The suite speaks Simplified Chinese whatever the system's language: the
// default locale becomes zh_CN (calendars, month and day names) and Qt's own
// Chinese catalogue is installed (standard buttons, file dialogs). Called by
// every program's main right after the application object exists. Returns
// false, and the programs go on with Qt's English words, when no catalogue
// was found.
bool UseChineseLanguage(QCoreApplication& app);

// Dates in Qt's file dialogs follow the system locale, which Qt reads from
// the environment once: called by every program's main before the
// application object exists, it asks for Chinese dates unless the
// environment already gives them.
void UseChineseDates();

// Where Qt's catalogues are looked for, in this order: Qt's own translations
// folder, then "translations" beside the program (where a Windows deployment
// puts them).
QStringList QtTranslationFolders();
