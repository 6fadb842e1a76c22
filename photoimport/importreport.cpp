/*
 * Turns an ImportSummary into the text shown after a batch import. Summarize writes a heading
 * (cancelled or finished), then one section for each kind of outcome that is present. It uses
 * SameContentLine for files whose content is already in the roster and PlainReason for failure
 * reasons. All same-content lines go into the details, while the main text shows at most
 * kSameContentInText of them. The flags in Text tell the caller whether to show an error and
 * whether to offer the import-anyway button; SameContentFiles lists the files that button imports.
 */
#include "photoimport/importreport.h"

#include "installpaths/paths.h"

#include <QDir>

namespace ImportReport {

QString PlainReason(const QString& reason) {
    // Matches, ignoring case, substrings that signal too little memory or too large a picture; any
    // match replaces the whole reason with one fixed message.
    for (const char* tooLarge : {"cache resources exhausted", "memory allocation failed",
                                 "width or height exceeds limit", "pixel cache"}) {
        if (reason.contains(QLatin1String(tooLarge), Qt::CaseInsensitive))
            return QStringLiteral("照片太大，本机内存不够处理；请选较小的转换尺寸");
    }
    return reason;
}

QString SameContentLine(const SameContent& same) {
    const QString file = Paths::fileNamePart(same.source);
    // With no matched path the line names only the file, not whom it equals.
    if (same.matchedPath.isEmpty())
        return QStringLiteral("%1：与名单中的一张照片相同").arg(file);
    // An entry with an empty name is shown with a fixed placeholder word.
    const QString who = same.matchedName.isEmpty() ? QStringLiteral("无名") : same.matchedName;
    // The person first, then the file they came from in this batch, or their photo.
    if (!same.matchedSource.isEmpty())
        return QStringLiteral("%1：与本次导入的 %2（%3）照片相同")
            .arg(file, who, Paths::fileNamePart(same.matchedSource));
    return QStringLiteral("%1：与名单中的 %2（%3）照片相同")
        .arg(file, who, Paths::fileNamePart(same.matchedPath));
}

QStringList SameContentFiles(const ImportSummary& s) {
    QStringList files;
    for (const SameContent& same : s.sameContent)
        files << same.source;
    return files;
}

Text Summarize(const ImportSummary& s) {
    QStringList lines;
    // For a cancelled batch, total - handled counts the files never reached: with 10 selected and
    // 4 handled, 6 are reported as not processed.
    if (s.cancelled)
        lines << QStringLiteral(
                     "导入已取消：选择了 %1 个文件，取消前导入 %2 张，其余 %3 个文件没有处理。")
                     .arg(s.total)
                     .arg(s.imported)
                     .arg(s.total - s.handled);
    else
        lines << QStringLiteral("导入完成：选择了 %1 个文件，导入 %2 张。")
                     .arg(s.total)
                     .arg(s.imported);
    QStringList details;
    if (!s.sameContent.isEmpty()) {
        lines << QStringLiteral("已在名单中 %1 张（同样的照片），没有重复导入：")
                     .arg(s.sameContent.size());
        for (const SameContent& same : s.sameContent)
            details << SameContentLine(same);
        // With 8 such files and a limit of 5, five lines appear here and the next line reports 3
        // more; the details keep all 8.
        for (int i = 0; i < details.size() && i < kSameContentInText; ++i)
            lines << QStringLiteral("  ") + details[i];
        if (details.size() > kSameContentInText)
            lines << QStringLiteral("  ……另有 %1 张，见详细信息。")
                         .arg(details.size() - kSameContentInText);
        lines << QStringLiteral("如果他们是不同的人，请点“%1”，把他们作为新的人员导入。")
                     .arg(kImportAnyway);
    }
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
    Text t;
    t.text = lines.join(QLatin1Char('\n'));
    t.details = details.join(QLatin1Char('\n'));
    // offerAnyway depends on same-content files alone; problems counts unreadable files, files not
    // written and a database error, but not duplicates, same names or skipped non-pictures.
    t.offerAnyway = !s.sameContent.isEmpty();
    t.problems = !s.unreadable.isEmpty() || !s.notWritten.isEmpty() || !s.error.isEmpty();
    return t;
}

} // namespace ImportReport
