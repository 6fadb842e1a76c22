#include "checkin/core/lanaddress.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace LanAddress {
namespace {

bool isPrivate(const QHostAddress& a) {
    return a.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8) ||
           a.isInSubnet(QHostAddress(QStringLiteral("172.16.0.0")), 12) ||
           a.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16);
}

} // namespace

QStringList Candidates() {
    QStringList privateOnes;
    QStringList others;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            const QHostAddress a = e.ip();
            // IPv6 addresses are left out, as are loopback and link-local (169.254.x.x) ones,
            // which phones on the venue network could not use.
            if (a.protocol() != QAbstractSocket::IPv4Protocol || a.isLoopback() || a.isLinkLocal())
                continue;
            (isPrivate(a) ? privateOnes : others) << a.toString();
        }
    }
    // Duplicates are dropped within each list, keeping the first order seen; the loopback appended
    // afterwards means the result is never empty.
    privateOnes.removeDuplicates();
    others.removeDuplicates();
    return privateOnes + others + QStringList{QStringLiteral("127.0.0.1")};
}

QString Default() {
    return Candidates().first();
}

} // namespace LanAddress
