/*
 * Maps eleven fixed grid columns onto fields of an engine query and keeps each row's tick in its
 * own vector, so ticking never writes to the query. setQuery only swaps the query and empties the
 * rows; reload must follow once the query is open, to count its rows and seed the ticks from the
 * tick field. Each text getter checks that the query is open and that the field lies inside its
 * field list, and returns an empty string otherwise. A binding left over from another query
 * therefore shows blanks instead of failing.
 */
#include "lookup_check_model.h"

#include "db/engine_error.h"
#include "db/query.h"

namespace lookup {

LookupCheckModel::LookupCheckModel(QObject* parent) : QAbstractTableModel(parent) {}

void LookupCheckModel::setQuery(vdb::Query* query)
{
    // The reset brackets the change so attached views drop their rows; the row count stays zero
    // until reload runs.
    beginResetModel();
    m_query = query;
    m_linhas = 0;
    m_ticks.clear();
    endResetModel();
}

void LookupCheckModel::bindColumn(int column, int field)
{
    if (column < 0 || column >= kColunas)
        throw vdb::EngineError("A consulta tem colunas demais para esta pesquisa: no máximo " +
                               std::to_string(kColunas - 1) + " além da seleção.");
    m_campos[column] = field;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void LookupCheckModel::clearBindings()
{
    // Leaves every column unbound, with ticks and the active flag both off; captions go back to
    // null, so headers fall back to field names.
    m_campos.fill(-1);
    m_titulos.fill(QString());
    m_campoTick = -1;
    m_campoAtivo = -1;
    emit headerDataChanged(Qt::Horizontal, 0, kColunas - 1);
}

void LookupCheckModel::setCaption(int column, const QString& caption)
{
    if (column < 0 || column >= kColunas)
        return;
    m_titulos[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void LookupCheckModel::reload()
{
    beginResetModel();
    const bool aberta = m_query && m_query->active();
    m_linhas = aberta ? m_query->recordCount() : 0;
    // fill with a size both resizes and zeroes, so every row reads as unticked when the tick field
    // is missing or out of range.
    m_ticks.fill(0, m_linhas);
    if (aberta && m_campoTick >= 0 && m_campoTick < m_query->fieldCount()) {
        // Exact text match: "1" ticks the row, while "0", "", "true" or " 1" do not.
        for (int r = 0; r < m_linhas; ++r)
            m_ticks[r] = m_query->cellText(r, m_campoTick) == "1" ? 1 : 0;
    }
    endResetModel();
}

int LookupCheckModel::tick(int row) const
{
    return row >= 0 && row < m_ticks.size() ? m_ticks.at(row) : 0;
}

void LookupCheckModel::setTick(int row, int value)
{
    if (row < 0 || row >= m_ticks.size())
        return;
    // Any non-zero value stores 1; only the tick cell is announced, and only for its check state.
    m_ticks[row] = value != 0 ? 1 : 0;
    const QModelIndex i = index(row, kColunaTick);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

QString LookupCheckModel::activeText(int row) const
{
    if (!m_query || !m_query->active() || m_campoAtivo < 0 || row < 0 || row >= m_linhas ||
        m_campoAtivo >= m_query->fieldCount())
        return QString();
    return QString::fromStdString(m_query->cellText(row, m_campoAtivo));
}

QString LookupCheckModel::cellText(int row, int column) const
{
    const int campo = boundField(column);
    if (!m_query || !m_query->active() || campo < 0 || campo >= m_query->fieldCount() ||
        row < 0 || row >= m_linhas)
        return QString();
    return QString::fromStdString(m_query->cellText(row, campo));
}

int LookupCheckModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_linhas;
}

int LookupCheckModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColunas;
}

QVariant LookupCheckModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    if (column == kColunaTick) {
        // Without a tick field this column returns no check state, so the view draws no box there.
        if (role == Qt::CheckStateRole && m_campoTick >= 0)
            return tick(row) ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    }
    if (role == Qt::DisplayRole)
        return cellText(row, column);
    return QVariant();
}

bool LookupCheckModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != kColunaTick || role != Qt::CheckStateRole ||
        m_campoTick < 0)
        return false;
    // Qt::Checked is 2; Qt::PartiallyChecked (1) and Qt::Unchecked both clear the tick.
    setTick(index.row(), value.toInt() == Qt::Checked ? 1 : 0);
    return true;
}

QVariant LookupCheckModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColunas)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    // isNull, not isEmpty: setCaption with an empty string gives a blank title, while a null
    // caption falls back to the bound field's name.
    if (!m_titulos.at(section).isNull())
        return m_titulos.at(section);
    const int campo = boundField(section);
    if (m_query && m_query->active() && campo >= 0 && campo < m_query->fieldCount())
        return QString::fromStdString(m_query->field(campo).fieldName());
    return QString();
}

Qt::ItemFlags LookupCheckModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == kColunaTick && m_campoTick >= 0)
        f |= Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
    return f;
}

}  // namespace lookup
