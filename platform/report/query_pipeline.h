#pragma once
// Pipeline over an engine query: the report opens the query when it is closed (so the
// query's before-open runs) and reads its fetched rows in place.
#include <string>
#include <vector>

#include "data_pipeline.h"

namespace vdb {
class Query;
}

namespace vrep {

class QueryPipeline : public DataPipeline {
public:
    QueryPipeline(QString name, vdb::Query& query);

    vdb::Query& query() const { return m_query; }

    bool active() const override;
    void open() override;
    void close() override;
    int rowCount() const override;
    int currentRow() const override;
    void moveTo(int row) override;
    int fieldCount() const override;
    QString fieldName(int col) const override;
    Value value(int row, int col) const override;

private:
    vdb::Query& m_query;
    // Field names as last read from the query, checked against the query on every use.
    mutable std::vector<std::string> m_names;
    mutable std::vector<QString> m_qnames;
    // Last text read per column: a text equal to it (a client's name on each of its rows)
    // is handed out as the same shared string, so the pages hold it once.
    mutable std::vector<std::string> m_lastText;
    mutable std::vector<QString> m_lastQText;
};

}  // namespace vrep
