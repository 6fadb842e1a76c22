#pragma once

#include <QString>
#include <stdexcept>

// The one exception type of the data store; the code is SQLite's result
// code (0 when none). Windows let it reach ShowingDbErrors (below); logic
// that can go on without the store catches it where it decides so.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), m_code(code) {}
    int code() const { return m_code; }
    QString message() const { return QString::fromStdString(what()); }

private:
    int m_code;
};

// Runs one step of a window's handler. A DbError ends the step and its
// message goes to `show` (an error box); false then. The windows turn a
// failure of the stores into a message here and nowhere else.
template <class Step, class Show> bool ShowingDbErrors(Step&& step, Show&& show) {
    try {
        step();
        return true;
    } catch (const DbError& e) {
        show(e.message());
        return false;
    }
}
