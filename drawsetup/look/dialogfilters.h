#pragma once

#include <QString>
#include <QStringList>

// The open dialogs' file filters, written as "description|patterns|..."
// pairs with patterns separated by ";", and their form for a Qt file dialog.
namespace DialogFilters {

// The picture dialog of the look pages.
inline const QString kPictures = QStringLiteral(
    "所有图片|*.gif;*.jpg;*.jpeg;*.png;*.bmp;*.ico;*.emf;*.wmf;*.tif|GIF 图片|*.gif|"
    "JPEG 图片|*.jpg;*.jpeg|PNG 图片|*.png|位图|*.bmp|图标|*.ico|增强型图元文件|*.emf|"
    "图元文件|*.wmf|TIFF 图片|*.tif");

// The photo import's dialog: the picture types the import takes, and every
// file (the import knows a picture by its content, not by its name).
inline const QString kImportPictures = QStringLiteral(
    "所有图片|*.gif;*.jpg;*.jpeg;*.png;*.bmp;*.tif;*.tiff|GIF 图片|*.gif|JPEG 图片|*.jpg;*.jpeg|"
    "PNG 图片|*.png|位图|*.bmp|TIFF 图片|*.tif;*.tiff|所有文件|*");

// The music dialog of the music page, and its title.
inline const QString kMusic = QStringLiteral(
    "音乐格式文件|*.mp3;*.mid;*.wav;*.wma;*.ogg;*.m4a;*.flac|mid (*.mid)|*.mid|wav(*.wav)|*.wav|"
    "mp3(*.mp3)|*.mp3|wma(*.wma)|*.wma|ogg(*.ogg)|*.ogg|m4a(*.m4a)|*.m4a|flac(*.flac)|*.flac");
inline const QString kMusicTitle = QStringLiteral("导入音乐窗口----Tavro电子相册");

// One Qt name filter per pair: the description, followed by its patterns in
// parentheses unless the description already ends with exactly those.
QStringList toNameFilters(const QString& pairs);

} // namespace DialogFilters
