/*
 * Implements element geometry and style setters and the data side of DBText, DBCalc and SubReport.
 * Setters return the element so calls can be chained. DBText and DBCalc use their own pipeline or
 * the owning report's, and throw ReportError when there is none. DBText formats the field at the
 * current row, while DBCalc adds that field to a running sum that it formats on request.
 */
#include "element.h"

#include "band.h"
#include "data_pipeline.h"
#include "display_format.h"
#include "report.h"
#include "report_error.h"

namespace vrep {

Element& Element::setGeometry(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    return *this;
}

Element& Element::setFont(const FontSpec& font)
{
    m_font = font;
    return *this;
}

Element& Element::setFont(const QString& family, double size, bool bold, bool italic)
{
    m_font = FontSpec{family, size, bold, italic};
    return *this;
}

Element& Element::setAlignment(Align a)
{
    m_align = a;
    return *this;
}

namespace {

DataPipeline* pipelineOf(DataPipeline* own, const Element& e)
{
    // Own pipeline first, then the pipeline of the report owning the band; null when the element
    // has no band or the band no report.
    if (own)
        return own;
    if (e.band() && e.band()->report())
        return e.band()->report()->pipeline();
    return nullptr;
}

[[noreturn]] void noPipeline(const Element& e)
{
    throw ReportError(
        QStringLiteral("O elemento \"%1\" não tem um pipeline de dados.").arg(e.name()));
}

}  // namespace

DataPipeline* DBText::effectivePipeline() const
{
    return pipelineOf(m_pipeline, *this);
}

QString DBText::currentText() const
{
    DataPipeline* p = effectivePipeline();
    if (!p)
        noPipeline(*this);
    return formatValue(m_format, p->fieldValue(m_field, m_cacheCol));
}

DataPipeline* DBCalc::effectivePipeline() const
{
    return pipelineOf(m_pipeline, *this);
}

void DBCalc::accumulate()
{
    DataPipeline* p = effectivePipeline();
    if (!p)
        noPipeline(*this);
    // The sum keeps growing until reset() is called.
    m_value += p->fieldValue(m_field, m_cacheCol).toDouble();
}

QString DBCalc::currentText() const
{
    // The sum is wrapped as a Number, so a date format prints it as a day count and an empty
    // format prints it plainly.
    return formatValue(m_format, Value::number(m_value));
}

SubReport::SubReport(QString name)
    : Element(ElementKind::SubReport, std::move(name)), m_report(std::make_unique<ChildReport>(this))
{
    // The child report is created with this element as its parent and takes the element's name.
    m_report->setName(this->name());
}

SubReport::~SubReport() = default;

}  // namespace vrep
