#pragma once
// Date edit: a masked "dd/mm/yyyy" line edit that may be empty (empty: no date), with a
// calendar drop-down (the button at the right, F4 or Alt+Down). An impossible or
// incomplete date typed by the user is refused with a beep when editing finishes, and the
// previous value comes back.
#include <QDate>
#include <QLineEdit>
#include <optional>

class QAction;
class QCalendarWidget;
class QFrame;

namespace vui {

class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    ~DateEdit() override;

    // The date shown: the text being typed when it already is a valid date (or blank),
    // otherwise the last accepted value.
    std::optional<QDate> date() const;
    // An invalid QDate or nullopt clears the edit. Emits dateChanged when it changes.
    void setDate(std::optional<QDate> date);
    void clear();
    bool isEmpty() const { return !date().has_value(); }

    // As the engine counts dates: days since 1899-12-30.
    std::optional<double> engineDays() const;
    void setEngineDays(std::optional<double> days);  // the fraction (time of day) is dropped
    static double toEngineDays(const QDate& date);
    static QDate fromEngineDays(double days);

    // Parses "dd/mm/yyyy" (blanks allowed only when the whole text is blank): nullopt for an
    // incomplete or impossible date; `blank` tells the empty case.
    static std::optional<QDate> parse(const QString& text, bool* blank = nullptr);

    // Checks and takes the typed text, as on leaving the field. False (after a beep, with
    // the old value restored) when the text is not a date.
    bool commit();

    void showCalendar();
    void hideCalendar();
    bool calendarVisible() const;
    QCalendarWidget* calendar() const { return m_calendar; }

signals:
    // A null QDate: the edit became empty.
    void dateChanged(const QDate& date);
    // The typed text was not a date: the edit beeped and shows the previous value again.
    void inputRejected(const QString& typed);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showValue();
    void accept(std::optional<QDate> value);
    void calendarChosen(const QDate& date);

    std::optional<QDate> m_value;
    QAction* m_dropAction = nullptr;
    QFrame* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

}  // namespace vui
