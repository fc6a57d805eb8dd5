/*
 * Presents the rows of a vdb::Query as a read-only Qt table model with display-formatted text.
 * rebuild derives the column list from the designed GridColumns or, when none are given, from
 * every query field, skipping hidden fields, and takes a snapshot of the row count. refresh wraps
 * rebuild in a model reset, and each setter calls refresh. cellText reads one cell according to
 * its field type. It formats numbers with the configured separators and an optional
 * positive;negative;zero pattern, and dates as day counts from a fixed epoch. data and headerData
 * serve these texts, alignments and titles to views.
 */
#include "query_model.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>

#include "db/query.h"
#include "db/variant.h"

namespace vui {

namespace {

// Day 0 of the engine's date values; day 1 is 31/12/1899, and the fraction of a day is the time of
// day.
const QDate kEngineEpoch(1899, 12, 30);

bool isNumeric(vdb::FieldType t)
{
    return t == vdb::FieldType::Integer || t == vdb::FieldType::Float;
}

QChar decimalSeparator()
{
    return QLatin1Char(vdb::formatSettings().decimalSeparator);
}

QChar thousandSeparator()
{
    return QLatin1Char(vdb::formatSettings().thousandSeparator);
}

// Inserts a separator before every group of three digits counted from the right; with ',' as the
// separator, 1234567 gives 1,234,567 and 123 stays as is.
QString groupThousands(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += thousandSeparator();
        out += digits.at(i);
    }
    return out;
}

// One section of a number format, split into literal text around the digit pattern.
struct Pattern {
    QString prefix, suffix;
    bool hasDigits = false;
    bool grouping = false;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
};

// For example, for $ #,##0.00 the prefix is the dollar sign and space, the suffix is empty,
// grouping is on, minInt is 1, and minDec and maxDec are both 2.
Pattern parseSection(const QString& section)
{
    Pattern p;
    // Literal text: quoted parts, and anything outside the first..last placeholder span.
    qsizetype first = -1, last = -1;
    bool quoted = false;
    QChar quote;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        // Placeholders inside quotes are literal text and do not extend the digit span.
        if (quoted) {
            if (c == quote)
                quoted = false;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quoted = true;
            quote = c;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',')
            || c == QLatin1Char('.')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    auto literal = [](const QString& s) {
        QString out;
        for (QChar c : s)
            if (c != QLatin1Char('"') && c != QLatin1Char('\''))
                out += c;
        return out;
    };
    // A section without any placeholder is all literal text, and hasDigits stays false, so no
    // number is printed.
    if (first < 0) {
        p.prefix = literal(section);
        return p;
    }
    p.prefix = literal(section.left(first));
    p.suffix = literal(section.mid(last + 1));
    const QString body = section.mid(first, last - first + 1);
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? body : body.left(dot);
    const QString decPart = dot < 0 ? QString() : body.mid(dot + 1);
    // A ',' anywhere in the integer part turns grouping on; its position does not set the group
    // size.
    p.grouping = intPart.contains(QLatin1Char(','));
    p.minInt = static_cast<int>(intPart.count(QLatin1Char('0')));
    p.minDec = static_cast<int>(decPart.count(QLatin1Char('0')));
    p.maxDec = p.minDec + static_cast<int>(decPart.count(QLatin1Char('#')));
    // A section made only of separators, such as a lone '.', has no digits.
    p.hasDigits = intPart.contains(QLatin1Char('0')) || intPart.contains(QLatin1Char('#'))
                  || p.maxDec > 0;
    return p;
}

// Digits of |value| with `decimals` places, trailing optional zeros dropped.
QString fixedDigits(double value, const Pattern& p, bool* allZero)
{
    // Rounds to maxDec places first, so every later decision uses the rounded value.
    QString s = QString::number(std::fabs(value), 'f', p.maxDec);
    qsizetype dot = s.indexOf(QLatin1Char('.'));
    QString intDigits = dot < 0 ? s : s.left(dot);
    QString decDigits = dot < 0 ? QString() : s.mid(dot + 1);
    // Trailing zeros beyond minDec fill optional '#' places and are dropped: 2.50 with 0.0#
    // becomes 2.5.
    while (decDigits.size() > p.minDec && decDigits.endsWith(QLatin1Char('0')))
        decDigits.chop(1);
    *allZero = std::none_of(s.cbegin(), s.cend(), [](QChar c) {
        return c >= QLatin1Char('1') && c <= QLatin1Char('9');
    });
    // With no mandatory integer digit, 0.5 with #.## shows .5 after the decimal separator.
    if (intDigits == QLatin1String("0") && p.minInt == 0)
        intDigits.clear();
    while (intDigits.size() < p.minInt)
        intDigits.prepend(QLatin1Char('0'));
    QString out = p.grouping ? groupThousands(intDigits) : intDigits;
    if (!decDigits.isEmpty())
        out += decimalSeparator() + decDigits;
    // When both parts are empty, as for 0 with #, a single 0 is shown.
    if (out.isEmpty())
        out = QStringLiteral("0");
    return out;
}

}  // namespace

QueryModel::QueryModel(QObject* parent) : QAbstractTableModel(parent) {}

QueryModel::~QueryModel() = default;

void QueryModel::setQuery(vdb::Query* query)
{
    m_query = query;
    refresh();
}

void QueryModel::setColumns(const QList<GridColumn>& columns)
{
    m_designed = columns;
    refresh();
}

void QueryModel::setFieldHidden(const QString& fieldName, bool hidden)
{
    const QString key = fieldName.toUpper();
    // Names are compared uppercased, so hiding ignores case; an unchanged state skips the model
    // reset.
    if (hidden == m_hidden.contains(key))
        return;
    if (hidden)
        m_hidden.insert(key);
    else
        m_hidden.remove(key);
    refresh();
}

bool QueryModel::isFieldHidden(const QString& fieldName) const
{
    return m_hidden.contains(fieldName.toUpper());
}

void QueryModel::refresh()
{
    // The reset brackets tell attached views to drop every cached index and reread all rows and
    // columns.
    beginResetModel();
    rebuild();
    endResetModel();
}

void QueryModel::rebuild()
{
    m_columns.clear();
    m_rows = 0;
    // A closed or absent query still yields the designed columns, with field index -1 and no rows.
    const bool open = m_query && m_query->active();
    auto indexOf = [&](const QString& name) -> int {
        if (!open)
            return -1;
        vdb::Field* f = m_query->findField(name.toStdString());
        return f ? f->index() : -1;
    };
    auto alignmentFor = [&](int fieldIndex, Qt::Alignment designed) -> Qt::Alignment {
        // A nonzero designed alignment wins; otherwise numbers align right and everything else
        // aligns left.
        if (designed)
            return designed;
        if (fieldIndex >= 0 && isNumeric(m_query->field(fieldIndex).dataType()))
            return Qt::AlignRight | Qt::AlignVCenter;
        return Qt::AlignLeft | Qt::AlignVCenter;
    };
    // Designed columns take precedence, and fields that are not designed are not shown.
    if (!m_designed.isEmpty()) {
        for (const GridColumn& g : m_designed) {
            if (!g.visible || isFieldHidden(g.fieldName))
                continue;
            Column c;
            c.fieldName = g.fieldName;
            c.title = g.title.isEmpty() ? g.fieldName : g.title;
            c.fieldIndex = indexOf(g.fieldName);
            c.width = g.width;
            c.format = g.displayFormat;
            c.alignment = alignmentFor(c.fieldIndex, g.alignment);
            m_columns.append(c);
        }
    } else if (open) {
        for (int i = 0; i < m_query->fieldCount(); ++i) {
            const QString name = QString::fromStdString(m_query->field(i).fieldName());
            if (isFieldHidden(name))
                continue;
            Column c;
            c.fieldName = name;
            c.title = name;
            c.fieldIndex = i;
            c.alignment = alignmentFor(i, {});
            m_columns.append(c);
        }
    }
    // The row count is taken now; cellText checks the live count again in case the records have
    // changed since.
    if (open)
        m_rows = m_query->recordCount();
}

QString QueryModel::fieldName(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column).fieldName
                                                     : QString();
}

int QueryModel::fieldIndex(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column).fieldIndex : -1;
}

int QueryModel::columnWidth(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column).width : 0;
}

int QueryModel::columnOf(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).fieldName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QString QueryModel::formatDate(double days)
{
    // The day count is floored, so the time fraction never moves the date; -0.25 shows 29/12/1899.
    return kEngineEpoch.addDays(static_cast<qint64>(std::floor(days)))
        .toString(QStringLiteral("dd/MM/yyyy"));
}

QString QueryModel::formatDateTime(double days)
{
    qint64 day = static_cast<qint64>(std::floor(days));
    // The fraction is rounded to whole seconds, and a round-up to 86400 carries into the next day.
    // So 1.5 gives 31/12/1899 12:00:00, while a fraction just under 1 gives the next date with no
    // time.
    qint64 secs = std::llround((days - static_cast<double>(day)) * 86400.0);
    if (secs >= 86400) {
        ++day;
        secs -= 86400;
    }
    const QDate date = kEngineEpoch.addDays(day);
    QString text = date.toString(QStringLiteral("dd/MM/yyyy"));
    // Values at exactly midnight show the date alone.
    if (secs != 0)
        text += QTime(0, 0).addSecs(static_cast<int>(secs)).toString(QStringLiteral(" hh:mm:ss"));
    return text;
}

QString QueryModel::formatFloat(double value, const QString& format)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NAN")
                                 : (value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    if (format.isEmpty()) {
        // Without a format, up to 15 significant digits are shown. In exponent notation only the
        // decimal point is swapped; otherwise the integer part is grouped, so with ',' grouping
        // 1234567.5 gives 1,234,567.5.
        QString s = QString::number(value, 'g', 15);
        if (s.contains(QLatin1Char('e'))) {
            s.replace(QLatin1Char('.'), decimalSeparator());
            return s;
        }
        const bool negative = s.startsWith(QLatin1Char('-'));
        if (negative)
            s.remove(0, 1);
        const qsizetype dot = s.indexOf(QLatin1Char('.'));
        QString out = groupThousands(dot < 0 ? s : s.left(dot));
        if (dot >= 0)
            out += decimalSeparator() + s.mid(dot + 1);
        return negative ? QLatin1Char('-') + out : out;
    }
    // Split on ';' outside quotes.
    QStringList sections;
    {
        QString cur;
        bool quoted = false;
        QChar quote;
        for (QChar c : format) {
            if (quoted) {
                if (c == quote)
                    quoted = false;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quoted = true;
                quote = c;
            } else if (c == QLatin1Char(';')) {
                sections.append(cur);
                cur.clear();
                continue;
            }
            cur += c;
        }
        sections.append(cur);
    }
    const Pattern positive = parseSection(sections.at(0));
    bool allZero = false;
    // The positive section's rounding decides whether the value counts as zero, even when another
    // section is used afterwards.
    const QString digits = fixedDigits(value, positive, &allZero);
    // An empty or absent zero section falls back to the positive one.
    if (allZero && sections.size() >= 3 && !sections.at(2).isEmpty()) {
        const Pattern zero = parseSection(sections.at(2));
        bool dummy = false;
        return zero.prefix + (zero.hasDigits ? fixedDigits(0.0, zero, &dummy) : QString())
               + zero.suffix;
    }
    // For example, 0.00;(0.00) with -3 gives (3.00), since fixedDigits works on the absolute
    // value.
    if (value < 0 && !allZero && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        // The negative section writes its own sign.
        const Pattern negative = parseSection(sections.at(1));
        bool dummy = false;
        return negative.prefix
               + (negative.hasDigits ? fixedDigits(value, negative, &dummy) : QString())
               + negative.suffix;
    }
    // A value that rounds to zero shows no minus sign.
    const QString sign = (value < 0 && !allZero) ? QStringLiteral("-") : QString();
    // A positive section without placeholders prints only its literal text and ignores the value.
    if (!positive.hasDigits)
        return positive.prefix + positive.suffix;
    return positive.prefix + sign + digits + positive.suffix;
}

QString QueryModel::cellText(int row, int column) const
{
    // m_rows is the count taken at the last rebuild and recordCount is the live one; a row must
    // fall within both.
    if (!m_query || !m_query->active() || row < 0 || row >= m_rows
        || row >= m_query->recordCount() || column < 0 || column >= m_columns.size())
        return QString();
    const Column& c = m_columns.at(column);
    // Designed columns whose field was not found keep index -1 and show blank.
    if (c.fieldIndex < 0 || c.fieldIndex >= m_query->fieldCount())
        return QString();
    try {
        const int f = c.fieldIndex;
        if (m_query->cellIsNull(row, f))
            return QString();
        switch (m_query->field(f).dataType()) {
        case vdb::FieldType::Integer:
            // A format on an integer field goes through the float formatter; without one, the
            // plain ungrouped decimal number is shown.
            if (!c.format.isEmpty())
                return formatFloat(static_cast<double>(m_query->cellInt(row, f)), c.format);
            return QString::number(m_query->cellInt(row, f));
        case vdb::FieldType::Float:
            return formatFloat(m_query->cellDouble(row, f), c.format);
        case vdb::FieldType::Date:
            return formatDate(m_query->cellDateTime(row, f));
        case vdb::FieldType::DateTime:
            return formatDateTime(m_query->cellDateTime(row, f));
        case vdb::FieldType::Blob:
            return QStringLiteral("(BLOB)");
        case vdb::FieldType::String:
        case vdb::FieldType::Unknown:
            break;
        }
        // Strings and unknown types fall through to the engine's own text conversion.
        return QString::fromStdString(m_query->cellText(row, f));
    } catch (const std::exception& e) {
        // Painting must never throw: the cell shows nothing, the log says why.
        qWarning("DataGrid: cell %d,%d: %s", row, column, e.what());
        return QString();
    }
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // Returns the alignment chosen in rebuild; columns beyond the list get no alignment.
        if (index.column() < m_columns.size())
            return QVariant::fromValue(m_columns.at(index.column()).alignment);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns.size()) {
        if (role == Qt::DisplayRole)
            return m_columns.at(section).title;
        return QVariant();
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QVariant();
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;  // read-only
}

}  // namespace vui
