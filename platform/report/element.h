#pragma once
// Report elements: every element has a name, a position and size in mm inside its band, a
// visible switch, a font, a colour and an alignment (used by the kinds that print text).
#include <QColor>
#include <QImage>
#include <QString>
#include <memory>

#include "document.h"
#include "text_metrics.h"
#include "value.h"

namespace vrep {

class Band;
class ChildReport;
class DataPipeline;
class Group;
class Report;

enum class ElementKind {
    Label,
    DBText,
    DBCalc,
    SystemVar,
    Line,
    Shape,
    Image,
    CheckBox,
    SubReport,
};

class Element {
public:
    Element(ElementKind kind, QString name) : m_kind(kind), m_name(std::move(name)) {}
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    ElementKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    Band* band() const { return m_band; }

    double left() const { return m_left; }
    double top() const { return m_top; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    Element& setGeometry(double left, double top, double width, double height);
    void setLeft(double v) { m_left = v; }
    void setTop(double v) { m_top = v; }
    void setWidth(double v) { m_width = v; }
    void setHeight(double v) { m_height = v; }

    bool visible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    const FontSpec& font() const { return m_font; }
    Element& setFont(const FontSpec& font);
    Element& setFont(const QString& family, double size, bool bold = false, bool italic = false);
    QColor color() const { return m_color; }
    void setColor(const QColor& c) { m_color = c; }
    Align alignment() const { return m_align; }
    Element& setAlignment(Align a);
    // Auto-size: the element's width follows its text (a right-aligned element keeps its
    // right edge). Word wrap: the text breaks into lines inside the width. Stretch: the
    // element grows downwards to show all its lines.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }

    // The text a text-printing element shows now; empty for the other kinds.
    virtual QString currentText() const { return QString(); }

private:
    friend class Band;
    ElementKind m_kind;
    QString m_name;
    Band* m_band = nullptr;
    double m_left = 0, m_top = 0, m_width = 20, m_height = 4;
    bool m_visible = true;
    int m_tag = 0;
    FontSpec m_font;
    QColor m_color = Qt::black;
    Align m_align = Align::Left;
    bool m_autoSize = false;
    bool m_wordWrap = false;
    bool m_stretch = false;
};

// Fixed or print-time text.
class Label : public Element {
public:
    explicit Label(QString name) : Element(ElementKind::Label, std::move(name)) {}
    const QString& text() const { return m_text; }
    Label& setText(const QString& t)
    {
        m_text = t;
        return *this;
    }
    QString currentText() const override { return m_text; }

private:
    QString m_text;
};

// One field of a pipeline at its current row, through a display format.
class DBText : public Element {
public:
    explicit DBText(QString name) : Element(ElementKind::DBText, std::move(name)) {}
    DataPipeline* pipeline() const { return m_pipeline; }
    const QString& fieldName() const { return m_field; }
    const QString& displayFormat() const { return m_format; }
    // A null pipeline means the pipeline of the report that owns the band.
    DBText& setData(DataPipeline* pipeline, const QString& field)
    {
        m_pipeline = pipeline;
        m_field = field;
        return *this;
    }
    DBText& setField(const QString& field)
    {
        m_field = field;
        return *this;
    }
    DBText& setDisplayFormat(const QString& f)
    {
        m_format = f;
        return *this;
    }
    // Throws ReportError when the field does not exist.
    QString currentText() const override;
    DataPipeline* effectivePipeline() const;

private:
    DataPipeline* m_pipeline = nullptr;
    QString m_field;
    QString m_format;
    mutable int m_cacheCol = -1;
};

// Sum of a field over the rows of a group (reset when the group breaks) or of the whole
// report (no reset group).
class DBCalc : public Element {
public:
    explicit DBCalc(QString name) : Element(ElementKind::DBCalc, std::move(name)) {}
    DataPipeline* pipeline() const { return m_pipeline; }
    const QString& fieldName() const { return m_field; }
    const QString& displayFormat() const { return m_format; }
    Group* resetGroup() const { return m_resetGroup; }
    DBCalc& setData(DataPipeline* pipeline, const QString& field)
    {
        m_pipeline = pipeline;
        m_field = field;
        return *this;
    }
    DBCalc& setField(const QString& field)
    {
        m_field = field;
        return *this;
    }
    DBCalc& setDisplayFormat(const QString& f)
    {
        m_format = f;
        return *this;
    }
    DBCalc& setResetGroup(Group* g)
    {
        m_resetGroup = g;
        return *this;
    }
    double value() const { return m_value; }
    void reset() { m_value = 0; }
    void accumulate();  // adds the field at the pipeline's current row (null adds 0)
    QString currentText() const override;
    DataPipeline* effectivePipeline() const;

private:
    DataPipeline* m_pipeline = nullptr;
    QString m_field;
    QString m_format;
    Group* m_resetGroup = nullptr;
    double m_value = 0;
    int m_cacheCol = -1;
};

// Print date-time, or the page number, page count or page description.
class SystemVar : public Element {
public:
    enum class Variable { PrintDateTime, PageNumber, PageCount, PageDescription };
    explicit SystemVar(QString name) : Element(ElementKind::SystemVar, std::move(name)) {}
    Variable variable() const { return m_var; }
    SystemVar& setVariable(Variable v)
    {
        m_var = v;
        return *this;
    }
    const QString& displayFormat() const { return m_format; }
    SystemVar& setDisplayFormat(const QString& f)
    {
        m_format = f;
        return *this;
    }
    // Wording of the page description: %1 is the page, %2 the page count.
    const QString& pageDescription() const { return m_pageDescription; }
    void setPageDescription(const QString& pattern) { m_pageDescription = pattern; }

private:
    Variable m_var = Variable::PrintDateTime;
    QString m_format = QStringLiteral("dd/mm/yyyy hh:mm");
    QString m_pageDescription = QStringLiteral("Página %1 de %2");
};

class Line : public Element {
public:
    // Which edge of the element's frame the line follows.
    enum class Position { Top, Bottom, Left, Right };
    explicit Line(QString name) : Element(ElementKind::Line, std::move(name)) {}
    Position position() const { return m_position; }
    Line& setPosition(Position p)
    {
        m_position = p;
        return *this;
    }
    double weight() const { return m_weight; }  // points
    Line& setWeight(double pt)
    {
        m_weight = pt;
        return *this;
    }

private:
    Position m_position = Position::Top;
    double m_weight = 0.75;
};

// Filled rectangle.
class Shape : public Element {
public:
    explicit Shape(QString name) : Element(ElementKind::Shape, std::move(name)) {}
    QColor brushColor() const { return m_brush; }
    Shape& setBrushColor(const QColor& c)
    {
        m_brush = c;
        return *this;
    }
    bool border() const { return m_border; }
    Shape& setBorder(bool on)
    {
        m_border = on;
        return *this;
    }

private:
    QColor m_brush = Qt::white;
    bool m_border = true;
};

class Image : public Element {
public:
    explicit Image(QString name) : Element(ElementKind::Image, std::move(name)) {}
    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& img) { m_picture = img; }
    void clearPicture() { m_picture = QImage(); }
    // Stretched: the picture fills the frame; otherwise it keeps its proportions.
    bool stretchPicture() const { return m_stretchPicture; }
    void setStretchPicture(bool on) { m_stretchPicture = on; }

private:
    QImage m_picture;
    bool m_stretchPicture = true;
};

// Check-box element: a small box, ticked or not.
class TmyCheckBox : public Element {
public:
    explicit TmyCheckBox(QString name) : Element(ElementKind::CheckBox, std::move(name)) {}
    bool checked() const { return m_checked; }
    void setChecked(bool on) { m_checked = on; }

private:
    bool m_checked = false;
};

// A child report printed inside a band; its output grows with its rows and moves what lies
// below it in the band.
class SubReport : public Element {
public:
    explicit SubReport(QString name);
    ~SubReport() override;
    ChildReport& report() { return *m_report; }
    const ChildReport& report() const { return *m_report; }

private:
    std::unique_ptr<ChildReport> m_report;
};

}  // namespace vrep
