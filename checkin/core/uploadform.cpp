/*
 * Collects a multipart upload part by part. The token part "t" is checked when it ends, the name
 * is gathered, and the first "photo" part is written straight to photoFile while its first bytes
 * are kept in m_head. The first problem stops the reading, except for an oversized photo, whose
 * remaining bytes are read and dropped. beginPart ends the previous part, so finish is needed to
 * end the last one. The destructor deletes the photo file.
 */
#include "checkin/core/uploadform.h"

#include "imaging/picturesniff.h"

UploadForm::UploadForm(const QString& photoFile, qint64 maxPhotoBytes,
                       std::function<bool(const QString&)> tokenIsRight)
    : m_tokenIsRight(std::move(tokenIsRight)), m_maxPhotoBytes(maxPhotoBytes),
      m_photoFile(photoFile) {
}

UploadForm::~UploadForm() {
    m_file.close();
    if (!m_photoFile.isEmpty())
        QFile::remove(m_photoFile);
}

bool UploadForm::fail(Problem p) {
    // Only the first problem is kept; later failures still close the file and return false.
    if (m_problem == Problem::None)
        m_problem = p;
    m_file.close();
    return false;
}

void UploadForm::endPart() {
    if (m_part == Part::Token) {
        m_tokenSeen = true;
        // The token is judged only once its part is complete, since its bytes may arrive over
        // several partData calls.
        if (!m_tokenIsRight(QString::fromUtf8(m_token)))
            fail(Problem::WrongToken);
    } else if (m_part == Part::Photo) {
        m_file.close();
    }
    m_part = Part::None;
}

bool UploadForm::beginPart(const QString& name, const QString&, const QByteArray&) {
    if (m_problem == Problem::TooLarge)
        return true; // read on and drop
    endPart();
    if (m_problem != Problem::None)
        return false;
    // A second "t" or "photo" part is treated as Other and ignored, while a second "name" replaces
    // the first.
    if (name == QLatin1String("t") && !m_tokenSeen) {
        m_part = Part::Token;
    } else if (name == QLatin1String("name")) {
        m_part = Part::Name;
        m_name.clear();
    } else if (name == QLatin1String("photo") && !m_photoSeen) {
        m_part = Part::Photo;
        m_photoSeen = true;
        m_file.setFileName(m_photoFile);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(Problem::CannotWrite);
    } else {
        m_part = Part::Other;
    }
    return true;
}

bool UploadForm::partData(const char* data, size_t size) {
    if (m_problem == Problem::TooLarge) {
        // The rest of the body is read and dropped, so the answer arrives.
        m_dropped += qint64(size);
        // Dropping goes on only for up to maxPhotoBytes more bytes. For example, with a 10 MB
        // limit, about 10 MB past the limit is read before false stops the reading.
        return m_dropped <= m_maxPhotoBytes;
    }
    if (m_problem != Problem::None)
        return false;
    switch (m_part) {
    case Part::Token:
    case Part::Name: {
        QByteArray& text = m_part == Part::Token ? m_token : m_name;
        if (text.size() + qint64(size) > kMaxTextBytes)
            return fail(Problem::TooMuchText);
        text.append(data, qsizetype(size));
        return true;
    }
    case Part::Photo:
        m_photoBytes += qint64(size);
        if (m_photoBytes > m_maxPhotoBytes) {
            m_problem = Problem::TooLarge;
            m_file.close();
            m_file.remove();
            return true;
        }
        if (m_head.size() < PictureSniff::kHeadBytes)
            m_head.append(data, std::min<qsizetype>(qsizetype(size),
                                                    PictureSniff::kHeadBytes - m_head.size()));
        if (m_file.write(data, qint64(size)) != qint64(size))
            return fail(Problem::CannotWrite);
        return true;
    case Part::Other:
        m_otherBytes += qint64(size);
        // Unknown fields may total 16 times kMaxTextBytes before the upload fails with
        // TooMuchText.
        return m_otherBytes <= 16 * kMaxTextBytes || fail(Problem::TooMuchText);
    case Part::None:
        return true;
    }
    return true;
}

void UploadForm::finish() {
    endPart();
}
