#pragma once

#include "datastore/mediastore.h"
#include "datastore/rowtablemodel.h"

// The music grid's rows: every column of a playlist entry, by its name.
class TrackModel : public RowTableModel<TrackRow> {
public:
    explicit TrackModel(QObject* parent = nullptr)
        : RowTableModel<TrackRow>({{QStringLiteral("iid"), QStringLiteral("iid"),
                                    [](const TrackRow& r) { return QVariant(r.iid); }},
                                   {QStringLiteral("yypath"), QStringLiteral("yypath"),
                                    [](const TrackRow& r) { return QVariant(r.yypath); }},
                                   {QStringLiteral("wjm"), QStringLiteral("wjm"),
                                    [](const TrackRow& r) { return QVariant(r.wjm); }},
                                   {QStringLiteral("pxid"), QStringLiteral("pxid"),
                                    [](const TrackRow& r) { return QVariant(r.pxid); }}},
                                  parent) {}
};
