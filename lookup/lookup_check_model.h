#pragma once
// Table model of the multi-select lookup: eleven fixed columns, each bound to a field of an
// engine query (or to none), a tick column whose values live only here (the query's rows are
// never written), and the active-flag value of each row for the drawing of inactive rows.
#include <QAbstractTableModel>
#include <QString>
#include <QVector>

namespace vdb {
class Query;
}

namespace lookup {

class LookupCheckModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColunas = 11;
    static constexpr int kColunaTick = 0;

    explicit LookupCheckModel(QObject* parent = nullptr);

    void setQuery(vdb::Query* query);
    vdb::Query* query() const { return m_query; }

    // Grid column -> field of the query (-1: none). Throws vdb::EngineError for a column
    // outside the grid.
    void bindColumn(int column, int field);
    void clearBindings();
    int boundField(int column) const { return m_campos.value(column, -1); }
    // Field that feeds the ticks (-1: no ticks) and field of the active flag (-1: none).
    void setTickField(int field) { m_campoTick = field; }
    int tickField() const { return m_campoTick; }
    void setActiveField(int field) { m_campoAtivo = field; }
    int activeField() const { return m_campoAtivo; }
    void setCaption(int column, const QString& caption);  // null text: the field's name

    // Re-reads the rows after the query opened or closed; the ticks start from the tick
    // field's values ("1" ticked, anything else not).
    void reload();

    int tick(int row) const;  // 1 or 0
    void setTick(int row, int value);
    QString activeText(int row) const;  // text of the active flag ("" without one)
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    vdb::Query* m_query = nullptr;
    QVector<int> m_campos = QVector<int>(kColunas, -1);
    QVector<QString> m_titulos = QVector<QString>(kColunas);
    int m_campoTick = -1;
    int m_campoAtivo = -1;
    int m_linhas = 0;
    QVector<int> m_ticks;
};

}  // namespace lookup
