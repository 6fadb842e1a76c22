/*
 * Defines the import log category; by default only warnings and worse show.
 */
#include "photoimport/importlog.h"

Q_LOGGING_CATEGORY(lcImport, "vanteo.import", QtWarningMsg)
