#pragma once
// CSV rendering of query results for velto-db: a header row, numbers with "." as the
// decimal point, dates "dd/mm/yyyy" (with " hh:mm:ss" when not midnight), nulls empty.
#include <ostream>
#include <string>

namespace vdb {
class Query;
}

namespace velto::tool {

std::string csvField(const std::string& text);  // quoted when it holds , " or a line break
std::string formatNumber(double v);             // up to 15 significant digits, "." decimal
void writeCsv(vdb::Query& q, std::ostream& out);

}  // namespace velto::tool
