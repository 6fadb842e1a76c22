#pragma once

#include "imaging/pictureconverter.h"
#include "imaging/pictureinfo.h"

#include <QObject>
#include <QSize>

#include "imaging/workgroup.h"

namespace Qxconv {

// A previewed source picture: its header facts and its picture fitted to a box.
struct SourcePreview {
    QString path;
    Imaging::PictureInfo info; // sizes upright
    Imaging::Preview preview;
};

// Decodes previews one at a time on the budget's display lane, so a large or hostile picture
// never holds up the window. Only the latest request is delivered.
class PreviewLoader : public QObject {
    Q_OBJECT
public:
    explicit PreviewLoader(QObject* parent = nullptr);
    ~PreviewLoader() override; // waits for a preview being decoded

    void load(const QString& path, const QSize& box);
    void cancel(); // what is being decoded is not delivered
    bool isLoading() const { return m_waitingFor != 0; }

signals:
    void loaded(const Qxconv::SourcePreview& preview);

private:
    Imaging::WorkGroup m_work{Imaging::ThreadBudget::Lane::Display, 1};
    int m_generation = 0;
    int m_waitingFor = 0; // the generation still to be delivered
};

} // namespace Qxconv
