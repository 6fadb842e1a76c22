#pragma once

#include "checkin/core/httpfront.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

// The fields of one registration as its multipart body streams in: the
// token "t", the "name", and the "photo" written straight to a file, so a
// large upload never sits in memory. Stops the reading as soon as the token
// proves wrong. A photo past its limit is dropped but the body is still read
// (up to twice the limit), so the phone hears why rather than a reset
// connection. The photo file is removed when the form goes, unless it was
// taken away.
class UploadForm : public Checkin::PartSink {
public:
    enum class Problem { None, WrongToken, TooLarge, TooMuchText, CannotWrite };

    UploadForm(const QString& photoFile, qint64 maxPhotoBytes,
               std::function<bool(const QString&)> tokenIsRight);
    ~UploadForm() override;

    bool beginPart(const QString& name, const QString& fileName,
                   const QByteArray& contentType) override;
    bool partData(const char* data, size_t size) override;
    // After the body: ends the last part.
    void finish();

    Problem problem() const { return m_problem; }
    bool hasToken() const { return m_tokenSeen; }
    QByteArray name() const { return m_name; }
    bool hasPhoto() const { return m_photoBytes > 0; }
    qint64 photoBytes() const { return m_photoBytes; }
    QByteArray photoHead() const { return m_head; } // its first bytes
    QString photoFile() const { return m_photoFile; }
    // The caller owns the file from now on (it was moved away).
    void release() { m_photoFile.clear(); }

    static constexpr int kMaxTextBytes = 4096;

private:
    void endPart();
    bool fail(Problem p);

    enum class Part { None, Token, Name, Photo, Other };
    std::function<bool(const QString&)> m_tokenIsRight;
    qint64 m_maxPhotoBytes;
    QString m_photoFile;
    QFile m_file;
    Part m_part = Part::None;
    Problem m_problem = Problem::None;
    QByteArray m_token;
    QByteArray m_name;
    QByteArray m_head;
    bool m_tokenSeen = false;
    bool m_photoSeen = false;
    qint64 m_photoBytes = 0;
    qint64 m_otherBytes = 0;
    qint64 m_dropped = 0;
};
