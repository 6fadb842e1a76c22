#pragma once

#include <QString>
#include <QStringList>

// The open dialogs' file filters, written as "description|patterns|..."
// pairs with patterns separated by ";", and their form for a Qt file dialog.
namespace DialogFilters {

// The picture dialog of the look pages (shared with the photo import).
inline const QString kPictures = QStringLiteral(
    "All (*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.gif;*.jpg;*.png;*.jpeg;*.bmp;*.ico;*.emf;"
    "*.wmf|GIF Image (*.gif)|*.gif|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|"
    "Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles "
    "(*.wmf)|*.wmf|png|*.png|tif|*.tif");

// The photo import's dialog: the picture types the import takes, TIFF among
// those it shows first (a camera or scanner often gives TIFF).
inline const QString kImportPictures = QStringLiteral(
    "All (*.gif;*.jpg;*.jpeg;*.bmp;*.png;*.tif)|*.gif;*.jpg;*.png;*.jpeg;*.bmp;*.tif|GIF Image "
    "(*.gif)|*.gif|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps "
    "(*.bmp)|*.bmp|png|*.png|tif|*.tif");

// The music dialog of the music page, and its title.
inline const QString kMusic = QStringLiteral(
    "音乐格式文件|*.mp3;*.mid;*.wav;*.wma;*.ogg;*.m4a;*.flac|mid (*.mid)|*.mid|wav(*.wav)|*.wav|"
    "mp3(*.mp3)|*.mp3|wma(*.wma)|*.wma|ogg(*.ogg)|*.ogg|m4a(*.m4a)|*.m4a|flac(*.flac)|*.flac");
inline const QString kMusicTitle = QStringLiteral("导入音乐窗口----Tavro电子相册");

// One Qt name filter per pair: the description, followed by its patterns in
// parentheses unless the description already ends with exactly those.
QStringList toNameFilters(const QString& pairs);

} // namespace DialogFilters
