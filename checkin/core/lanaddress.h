#pragma once

#include <QString>
#include <QStringList>

// The addresses phones can reach this machine at.
namespace LanAddress {

// IPv4 addresses of the network interfaces that are up, those of private
// networks (10.x, 172.16-31.x, 192.168.x) first, the loopback 127.0.0.1 last.
QStringList Candidates();

// The first candidate that is not the loopback; 127.0.0.1 when there is none.
QString Default();

} // namespace LanAddress
