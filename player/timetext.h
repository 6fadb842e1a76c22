#pragma once

#include <QString>

// HH:MM:SS.FF from a count of frames of 1/25 second (HH may grow past 99).
QString FramesToTimeText(quint32 frames);
