#pragma once
// Bands hold elements and run their before-print and after-print events; groups break on a
// field and own a header and a footer band.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "element.h"

namespace vrep {

enum class BandKind { Header, Title, GroupHeader, Detail, GroupFooter, Summary, Footer };

class Band {
public:
    Band(BandKind kind, Report* report, Group* group = nullptr)
        : m_kind(kind), m_report(report), m_group(group)
    {
    }
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind() const { return m_kind; }
    Report* report() const { return m_report; }
    Group* group() const { return m_group; }
    const QString& name() const { return m_name; }
    Band& setName(const QString& n)
    {
        m_name = n;
        return *this;
    }
    double height() const { return m_height; }  // mm
    Band& setHeight(double mm)
    {
        m_height = mm;
        return *this;
    }
    bool visible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }
    // A stretching band grows to hold its stretched elements and child reports, and gives
    // up the room of a child report that is hidden.
    bool stretch() const { return m_stretch; }
    Band& setStretch(bool on)
    {
        m_stretch = on;
        return *this;
    }

    // beforePrint runs before the band is laid out (a handler may change texts, visibility
    // and the band itself); afterPrint runs after every beforePrint, also when the band
    // ended up hidden.
    std::function<void()> beforePrint;
    std::function<void()> afterPrint;

    template <class T>
    T& add(const QString& name, double left = 0, double top = 0, double width = 20,
           double height = 4)
    {
        auto e = std::make_unique<T>(name);
        T& ref = *e;
        ref.setGeometry(left, top, width, height);
        ref.m_band = this;
        m_elements.push_back(std::move(e));
        return ref;
    }
    const std::vector<std::unique_ptr<Element>>& elements() const { return m_elements; }
    Element* find(const QString& name) const;

private:
    BandKind m_kind;
    Report* m_report;
    Group* m_group;
    QString m_name;
    double m_height = 0;
    bool m_visible = true;
    bool m_stretch = false;
    std::vector<std::unique_ptr<Element>> m_elements;
};

class Group {
public:
    Group(Report* report, QString name, QString breakField)
        : m_name(std::move(name)),
          m_breakField(std::move(breakField)),
          m_header(BandKind::GroupHeader, report, this),
          m_footer(BandKind::GroupFooter, report, this)
    {
    }
    const QString& name() const { return m_name; }
    const QString& breakField() const { return m_breakField; }
    void setBreakField(const QString& f) { m_breakField = f; }
    Band& header() { return m_header; }
    Band& footer() { return m_footer; }
    // Keep together: a group that would start on a page where it does not fit but fits on
    // a fresh page starts on a new page.
    bool keepTogether() const { return m_keepTogether; }
    Group& setKeepTogether(bool on)
    {
        m_keepTogether = on;
        return *this;
    }
    // Reprint the header at the top of each following page the group continues on.
    bool reprintOnSubsequentPage() const { return m_reprint; }
    Group& setReprintOnSubsequentPage(bool on)
    {
        m_reprint = on;
        return *this;
    }

private:
    QString m_name;
    QString m_breakField;
    Band m_header;
    Band m_footer;
    bool m_keepTogether = false;
    bool m_reprint = true;
};

}  // namespace vrep
