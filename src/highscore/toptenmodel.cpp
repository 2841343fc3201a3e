// SPDX-License-Identifier: MIT
#include "highscore/toptenmodel.h"

using namespace TopTen;

// Serves the score table to Qt views and to code that reads or writes it directly. A write goes
// into m_table first and is then announced with dataChanged, so a view that asks again through
// data() gets the new text. table() returns a copy, so changes to it reach the model only through
// setTable(). rowCount() stays at Ranks, so no row insertion or removal is signalled.
TopTenModel::TopTenModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_table(Ranks)
{
}

QString TopTenModel::cell(int col, int row) const
{
    Q_ASSERT(row >= 0 && row < Ranks && col >= 0 && col < Columns);
    return m_table.at(row).cell(Column(col));
}

void TopTenModel::setCell(int col, int row, const QString &text)
{
    Q_ASSERT(row >= 0 && row < Ranks && col >= 0 && col < Columns);
    m_table[row].setCell(Column(col), text);
    const QModelIndex changed = index(row, col);
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole});
}

Table TopTenModel::table() const
{
    return m_table;
}

void TopTenModel::setTable(const Table &table)
{
    Q_ASSERT(table.size() == Ranks);
    m_table = table;
    // An inserted score moves the rows below it, so the whole grid is announced as one range.
    Q_EMIT dataChanged(index(0, 0), index(Ranks - 1, Columns - 1), {Qt::DisplayRole});
}

void TopTenModel::setColumnHeadings(const QStringList &headings)
{
    m_headings = headings;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, Columns - 1);
}

int TopTenModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Ranks;
}

int TopTenModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant TopTenModel::data(const QModelIndex &index, int role) const
{
    // Foreign or out-of-range indexes are turned away here, because cell() checks its range only
    // by assertion.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.column(), index.row());
}

QVariant TopTenModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section >= 0 && section < Ranks ? QVariant(QString::number(section + 1)) : QVariant();
    // The bound is the list's own size, so no heading is read before setColumnHeadings() has been
    // called.
    return section >= 0 && section < m_headings.size() ? QVariant(m_headings.at(section)) : QVariant();
}

Qt::ItemFlags TopTenModel::flags(const QModelIndex &index) const
{
    // Shown, never selected or edited.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}
