#include "datastore/dbtexts.h"

#include <QDir>
#include <sqlite3.h>

namespace DbTexts {

namespace {

QString shown(const QString& file) {
    return QDir::toNativeSeparators(file);
}

} // namespace

QString openFailed(OpenFailure failure, const QString& file, const QString& detail) {
    switch (failure) {
    case OpenFailure::None:
        return QString();
    case OpenFailure::Missing:
        return QStringLiteral("找不到数据库文件“%1”！请确认软件安装完整，数据库文件应在软件"
                              "安装目录下的“dat”目录中。")
            .arg(shown(file));
    case OpenFailure::CannotOpen:
        return QStringLiteral("数据库文件“%1”无法打开，请检查该文件是否有读写权限！")
            .arg(shown(file));
    case OpenFailure::KeyMismatch:
        return QStringLiteral("数据库文件“%1”无法打开：数据库密钥不匹配（或该文件不是抽奖数据库）！"
                              "请检查环境变量 VANTEO_DB_KEY 或安装目录下 vanteo.ini 中的密钥。")
            .arg(shown(file));
    case OpenFailure::Damaged:
        return QStringLiteral("数据库文件“%1”已损坏，无法打开！请用备份的数据库文件替换它。")
            .arg(shown(file));
    case OpenFailure::NotDrawDatabase:
        return QStringLiteral("文件“%1”不是抽奖数据库（缺少数据表 %2），无法打开！")
            .arg(shown(file), detail);
    case OpenFailure::Other:
        break;
    }
    return QStringLiteral("数据库文件“%1”无法打开：%2").arg(shown(file), detail);
}

QString updateFailed(const QString& file, const QString& reason) {
    return QStringLiteral("数据库文件“%1”无法更新：%2").arg(shown(file), reason);
}

QString notWritable(const QString& file) {
    return QStringLiteral("数据库文件“%1”不能写入（文件或它所在的文件夹是只读的），"
                          "抽出的中奖者和所做的设置都无法保存！\n"
                          "请把文件和文件夹设为可写后，再重新启动本软件。")
        .arg(shown(file));
}

QString noConnection() {
    return QStringLiteral(
        "没有打开数据库，无法读取或保存抽奖数据！请检查数据库文件后重新启动本软件。");
}

QString statementFailed(int code, const QString& sqliteText) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("数据库正被其他程序使用，请稍后再试！");
    case SQLITE_READONLY:
        return QStringLiteral("数据库文件是只读的，无法保存！请检查该文件的读写权限。");
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法访问数据库文件，请检查它的读写权限！");
    case SQLITE_IOERR:
        return QStringLiteral("读写数据库文件出错，请检查磁盘！");
    case SQLITE_CORRUPT:
        return QStringLiteral("数据库文件已损坏！请用备份的数据库文件替换它。");
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间已满，无法保存！");
    case SQLITE_NOTADB:
        return QStringLiteral("数据库密钥不匹配（或该文件不是抽奖数据库）！");
    default:
        return sqliteText;
    }
}

} // namespace DbTexts
