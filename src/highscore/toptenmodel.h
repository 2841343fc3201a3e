// SPDX-License-Identifier: MIT
#pragma once

#include "highscore/topten.h"

#include <QAbstractTableModel>
#include <QStringList>

// The Top 10 while the program runs: the one copy of the table, which the
// store loads and saves, the score entry changes and the Top 10 window's
// grid shows. Columns are TopTen::Column, row 0 is rank 1; every cell is text.
class TopTenModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Ten rows of empty cells until a table is loaded.
    explicit TopTenModel(QObject *parent = nullptr);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    TopTen::Table table() const;
    void setTable(const TopTen::Table &table);

    // What assistive technology reads above the columns; the rows are read by rank.
    void setColumnHeadings(const QStringList &headings);

    // The score entry put a new score at row.
    void markEntered(int row) { Q_EMIT rowEntered(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    void rowEntered(int row);

private:
    TopTen::Table m_table;
    QStringList m_headings;
};
