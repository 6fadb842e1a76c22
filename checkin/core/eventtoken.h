#pragma once

#include <QString>

class DbSession;

// The event's secret: a random text every phone request must carry (it is
// in the check-in code). One per installation, kept until replaced.
namespace EventToken {

// 128 random bits as 22 URL-safe characters.
QString Generate();

// The stored token; a new one is made and stored when there is none or when
// renew is set. Throws DbError.
QString Ensure(DbSession& db, bool renew = false);

// Compares in time that does not depend on where the texts differ.
bool Matches(const QString& given, const QString& expected);

} // namespace EventToken
