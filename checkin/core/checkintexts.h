/*
 * Holds every text the check-in shows phones and the organiser as shared constants; the ones with
 * a %1 are filled in with an argument (the name limit, or the stored number), and tooLarge builds
 * its text from the byte limit it is given.
 */
#pragma once

#include <QString>

// What the check-in tells phones and the organiser, in the program's words.
namespace CheckinTexts {

inline const QString kWrongToken = QStringLiteral("二维码已失效，请重新扫描现场的签到二维码");
inline const QString kNoName = QStringLiteral("请填写姓名");
inline const QString kNameTooLong = QStringLiteral("姓名太长了，请不要超过 %1 个字");
inline const QString kNameUnreadable = QStringLiteral("姓名里有无法识别的字符，请重新填写");
inline const QString kNameInvisible = QStringLiteral("姓名里没有看得见的字，请重新填写");
inline const QString kNoPhoto = QStringLiteral("请先拍照或选择一张照片");
inline const QString kNotAPicture =
    QStringLiteral("无法识别这张照片，请换一张照片（JPG、PNG 或 HEIC）再试");
inline const QString kTooManyPixels = QStringLiteral("这张照片的像素太多了，请换一张照片");
inline QString tooLarge(qint64 maxPhotoBytes) {
    return QStringLiteral("照片太大了（不能超过 %1 MB），请换一张照片")
        .arg(maxPhotoBytes / (1024 * 1024));
}
inline const QString kNotAForm = QStringLiteral("提交的内容不完整，请重新提交");
inline const QString kAlreadyHere = QStringLiteral("这部手机已经签到过了（照片号 %1）");
inline const QString kTooOften = QStringLiteral("提交太频繁了，请稍后再试");
inline const QString kBusy = QStringLiteral("系统繁忙，请稍后再试");
inline const QString kFailed = QStringLiteral("保存失败，请稍后再试");
inline const QString kNotFound = QStringLiteral("没有这个页面");

} // namespace CheckinTexts
