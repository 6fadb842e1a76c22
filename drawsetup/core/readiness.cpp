#include "drawsetup/core/readiness.h"

#include "drawsetup/core/drawoptions.h"

#include "datastore/lookstore.h"
#include "datastore/mediastore.h"
#include "datastore/optionsstore.h"
#include "datastore/prizestore.h"
#include "datastore/rosterstore.h"
#include "datastore/startup.h"
#include "drawsetup/core/launcher.h"
#include "imaging/workgroup.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <mutex>

namespace Readiness {

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

bool fileThere(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

QVector<Problem> CheckSetup(DbSession& db, const QString& programDir) {
    QVector<Problem> problems;
    const QString cannotWrite = DatabaseWriteProblem(db);
    if (!cannotWrite.isEmpty())
        problems.push_back({cannotWrite,
                            QStringLiteral("把数据库文件和它所在的文件夹设为可写（例如把安装文件夹"
                                           "复制到硬盘上），再打开抽奖界面。"),
                            true});
    const qint64 people = RosterStore(db).count();
    PrizeStore prizes(db);
    const qint64 winners = prizes.totalWinners();
    if (people == 0)
        problems.push_back({QStringLiteral("名单里还没有人。"),
                            QStringLiteral("在“拍照”或“导入现有照片”页加入参加抽奖的人。")});
    if (prizes.definitions().isEmpty())
        problems.push_back({QStringLiteral("还没有设置奖项。"),
                            QStringLiteral("在“系统参数设置”的“奖项设置”页新增奖项。")});
    else if (winners > people)
        problems.push_back({QStringLiteral("各奖项一共要抽 %1 名中奖者，名单里只有 %2 人。")
                                .arg(winners)
                                .arg(people),
                            QStringLiteral("在“奖项设置”页减少获奖人数，或加入更多的人。")});

    bool found = false;
    const QString background = MediaStore(db).background(&found);
    if (background.isEmpty())
        problems.push_back(
            {QStringLiteral("还没有选择背景图。"), QStringLiteral("在“背景图设置”页选择背景图。")});
    else if (!fileThere(background))
        problems.push_back({QStringLiteral("背景图“%1”不存在。").arg(shown(background)),
                            QStringLiteral("在“背景图设置”页重新选择背景图。")});

    if (const std::optional<Look> look = LookStore(db).load();
        look && !look->zppath.isEmpty() && !fileThere(look->zppath))
        problems.push_back({QStringLiteral("照片背景图“%1”不存在。").arg(shown(look->zppath)),
                            QStringLiteral("在“奖项字体设置”页重新选择照片背景，或清空它。")});

    const std::optional<DrawTiming> options = OptionsStore(db).load();
    if (options) {
        const QStringList range = OptionTexts::outOfRange(options->cjjg, options->gdjg);
        if (!range.isEmpty())
            problems.push_back(
                {range.join('\n'), QStringLiteral("在“其它选项设置”页改成范围内的值并保存。")});
    }
    MediaStore media(db);
    if (options && options->playBackground) {
        const QStringList music = media.playlistPaths();
        QStringList missing;
        for (const QString& path : music)
            if (!fileThere(path))
                missing << shown(path);
        if (music.isEmpty())
            problems.push_back({QStringLiteral("要播放背景音乐，但音乐列表是空的。"),
                                QStringLiteral("在“背景音乐设置”页导入背景音乐，或在“其它选项设置”"
                                               "页取消“是否播放背景音乐”。")});
        else if (!missing.isEmpty())
            problems.push_back({QStringLiteral("以下背景音乐文件不存在：\n") + missing.join('\n'),
                                QStringLiteral("在“背景音乐设置”页删除这些记录后重新导入。")});
    }
    if (options && options->playWinnerSound) {
        const QString sound = media.winnerSound();
        if (!fileThere(sound))
            problems.push_back(
                {sound.isEmpty() ? QStringLiteral("要播放中奖音乐，但还没有选择中奖音乐。")
                                 : QStringLiteral("中奖音乐“%1”不存在。").arg(shown(sound)),
                 QStringLiteral("在“背景音乐设置”页选择中奖音乐，或在“其它选项设置”页取消"
                                "“中奖时是否播放中奖音乐”。")});
    }

    const QString program = Launcher::programPath(programDir, Launcher::kDrawProgram);
    const QFileInfo programInfo(program);
    if (!programInfo.isFile() || !programInfo.isExecutable())
        problems.push_back(
            {QStringLiteral("抽奖界面程序“%1”不存在或不能运行。").arg(shown(program)),
             QStringLiteral("重新安装本软件，或把抽奖程序放回安装文件夹。"), true});
    return problems;
}

QStringList PhotoPaths(DbSession& db) {
    QStringList paths;
    for (const RosterRow& r : RosterStore(db).list())
        paths << r.pzpath;
    return paths;
}

QStringList UnreadablePhotos(const QStringList& paths, const std::atomic<bool>* stop) {
    QStringList unreadable;
    for (const QString& path : paths) {
        if (stop && stop->load())
            break;
        QImageReader reader(path);
        if (!reader.canRead() || !reader.size().isValid())
            unreadable << path;
    }
    return unreadable;
}

QVector<Problem> PhotoProblems(const QStringList& unreadable) {
    if (unreadable.isEmpty())
        return {};
    QStringList listed;
    for (int i = 0; i < unreadable.size() && i < 20; ++i)
        listed << shown(unreadable[i]);
    if (unreadable.size() > 20)
        listed << QStringLiteral("……另有 %1 张").arg(unreadable.size() - 20);
    return {{QStringLiteral("%1 张照片无法读取，抽到时会显示空白：\n").arg(unreadable.size()) +
                 listed.join('\n'),
             QStringLiteral("在“照片查询编辑”页删除这些人后重新拍照或导入。")}};
}

QString Text(const QVector<Problem>& problems) {
    if (problems.isEmpty())
        return kReady;
    QStringList parts;
    int n = 0;
    for (const Problem& p : problems)
        parts << QStringLiteral("%1. %2\n   办法：%3").arg(++n).arg(p.what, p.todo);
    return QStringLiteral("开始抽奖之前，请先处理以下问题：\n") + parts.join(QStringLiteral("\n"));
}

// The photo reads of one check: parts of the roster read in parallel, the
// unreadable ones gathered in roster order. The group is the last member so
// that it is destroyed first: it waits for the running parts, which still use
// the others.
struct Check::Reads {
    explicit Reads(int parts) : found(parts), work(Imaging::ThreadBudget::Lane::Check) {}
    std::atomic<bool> stop{false};
    std::mutex mutex;
    QVector<QStringList> found; // per part
    int left = 0;
    Imaging::WorkGroup work;
};

Check::Check(QObject* parent) : QObject(parent) {
}

Check::~Check() {
    if (m_reads) {
        m_reads->stop = true;
        m_reads->work.cancelPending();
    }
}

void Check::start(DbSession& db, const QString& programDir) {
    if (m_running)
        return;
    m_setup = CheckSetup(db, programDir);
    const QStringList paths = PhotoPaths(db);
    const int parts = std::max(
        1, std::min(int(paths.size()),
                    Imaging::ThreadBudget::shared().threads(Imaging::ThreadBudget::Lane::Check)));
    m_reads = std::make_shared<Reads>(parts);
    m_reads->left = parts;
    m_running = true;
    const qsizetype each = (paths.size() + parts - 1) / parts;
    for (int p = 0; p < parts; ++p) {
        const QStringList part = paths.mid(p * each, each);
        Reads* reads = m_reads.get();
        m_reads->work.start([this, reads, p, part] {
            const QStringList unreadable = UnreadablePhotos(part, &reads->stop);
            std::lock_guard<std::mutex> lock(reads->mutex);
            reads->found[p] = unreadable;
            if (--reads->left == 0)
                QMetaObject::invokeMethod(this, &Check::deliver, Qt::QueuedConnection);
        });
    }
}

void Check::deliver() {
    QStringList unreadable;
    for (const QStringList& part : m_reads->found)
        unreadable += part;
    m_running = false;
    // The photos come first: they are what the draw shows.
    QVector<Problem> all = PhotoProblems(unreadable);
    all += m_setup;
    emit finished(all);
}

} // namespace Readiness
