/*
 * Adapts WinnerRow records to a RowTableModel grid of six columns. Each column is named by the
 * record field it shows and read through a lambda that wraps that field in a QVariant.
 */
#pragma once

#include "datastore/rowtablemodel.h"
#include "datastore/winnerstore.h"

// The winners grid's rows: every column of a winner record, by its name.
class WinnerRowsModel : public RowTableModel<WinnerRow> {
public:
    // Each entry pairs the field's name, given twice, with a lambda that reads that field from a
    // row; another column is one more entry of the same shape.
    explicit WinnerRowsModel(QObject* parent = nullptr)
        : RowTableModel<WinnerRow>({{QStringLiteral("iid"), QStringLiteral("iid"),
                                     [](const WinnerRow& r) { return QVariant(r.iid); }},
                                    {QStringLiteral("mc"), QStringLiteral("mc"),
                                     [](const WinnerRow& r) { return QVariant(r.mc); }},
                                    {QStringLiteral("xm"), QStringLiteral("xm"),
                                     [](const WinnerRow& r) { return QVariant(r.xm); }},
                                    {QStringLiteral("pzpath"), QStringLiteral("pzpath"),
                                     [](const WinnerRow& r) { return QVariant(r.pzpath); }},
                                    {QStringLiteral("zxnr"), QStringLiteral("zxnr"),
                                     [](const WinnerRow& r) { return QVariant(r.zxnr); }},
                                    {QStringLiteral("pxid"), QStringLiteral("pxid"),
                                     [](const WinnerRow& r) { return QVariant(r.pxid); }}},
                                   parent) {}
};
