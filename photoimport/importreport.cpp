#include "photoimport/importreport.h"

#include "installpaths/paths.h"

#include <QDir>

namespace ImportReport {

QString PlainReason(const QString& reason) {
    for (const char* tooLarge : {"cache resources exhausted", "memory allocation failed",
                                 "width or height exceeds limit", "pixel cache"}) {
        if (reason.contains(QLatin1String(tooLarge), Qt::CaseInsensitive))
            return QStringLiteral("照片太大，本机内存不够处理；请选较小的转换尺寸");
    }
    return reason;
}

Text Summarize(const ImportSummary& s) {
    QStringList lines;
    lines
        << QStringLiteral("导入完成：选择了 %1 个文件，导入 %2 张。").arg(s.total).arg(s.imported);
    if (s.alreadyThere > 0)
        lines
            << QStringLiteral("已在名单中 %1 张（同样的照片），没有重复导入。").arg(s.alreadyThere);
    if (!s.sameNameImported.isEmpty()) {
        lines << QStringLiteral("以下照片已导入，但名单里已有同名的人，请核对姓名：");
        for (const ImportFile::Outcome& o : s.sameNameImported)
            lines << QStringLiteral("  %1（姓名：%2）").arg(Paths::fileNamePart(o.source), o.xm);
    }
    if (!s.sameNameSkipped.isEmpty()) {
        lines << QStringLiteral(
            "以下照片没有导入：照片文件夹里已有同名的另一张照片，请改名后再导入：");
        for (const ImportFile::Outcome& o : s.sameNameSkipped)
            lines << QStringLiteral("  %1（已有：%2）")
                         .arg(Paths::fileNamePart(o.source), QDir::toNativeSeparators(o.pzpath));
    }
    if (!s.unreadable.isEmpty()) {
        lines << kUnreadable;
        for (const ImportFile::Outcome& o : s.unreadable)
            lines << QStringLiteral("  %1：%2")
                         .arg(Paths::fileNamePart(o.source), PlainReason(o.reason));
    }
    if (!s.notWritten.isEmpty()) {
        lines << kNotWritten;
        for (const ImportFile::Outcome& o : s.notWritten)
            lines << QStringLiteral("  %1：%2")
                         .arg(Paths::fileNamePart(o.source), PlainReason(o.reason));
    }
    if (s.notPictures > 0)
        lines << QStringLiteral("不是照片的文件 %1 个，已跳过。").arg(s.notPictures);
    if (!s.error.isEmpty())
        lines << QStringLiteral("数据库出错，导入在此中止：%1").arg(s.error);
    if (s.cancelled)
        lines << QStringLiteral("导入已取消，其余文件没有处理。");
    Text t;
    t.text = lines.join(QLatin1Char('\n'));
    t.problems = !s.unreadable.isEmpty() || !s.notWritten.isEmpty() || !s.error.isEmpty();
    return t;
}

} // namespace ImportReport
