#include "datastore/drawlogentry.h"

#include <QCryptographicHash>
#include <QStringList>

#include <algorithm>

const QString DrawLogEntry::kNoHash = QString(64, QLatin1Char('0'));

namespace {

void addField(QByteArray& out, const QByteArray& utf8) {
    out += QByteArray::number(utf8.size());
    out += ':';
    out += utf8;
    out += '\n';
}

QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

QByteArray DrawLogEntry::canonicalBytes() const {
    QByteArray out;
    addField(out, QByteArray::number(seq));
    addField(out, at.toUtf8());
    addField(out, event.toUtf8());
    addField(out, prize.toUtf8());
    addField(out, QByteArray::number(tpid));
    addField(out, name.toUtf8());
    addField(out, QByteArray::number(eligible));
    addField(out, eligibleSha256.toUtf8());
    addField(out, detail.toUtf8());
    addField(out, program.toUtf8());
    addField(out, prev.toUtf8());
    return out;
}

QString DrawLogEntry::computeHash() const {
    return sha256Hex(canonicalBytes());
}

QString DrawLogEntry::numbersDigest(QVector<qint64> numbers) {
    std::sort(numbers.begin(), numbers.end());
    QByteArray text;
    text.reserve(numbers.size() * 6);
    for (int i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += ',';
        text += QByteArray::number(numbers[i]);
    }
    return sha256Hex(text);
}
