#pragma once

#include <QString>
#include <stdexcept>

// The one exception type of the data store. Window code catches it and shows
// what() in an error box; the code is SQLite's result code (0 when none).
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), m_code(code) {}
    int code() const { return m_code; }
    QString message() const { return QString::fromStdString(what()); }

private:
    int m_code;
};
