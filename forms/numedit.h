#pragma once
// Single-line edit for numbers. While focused it edits the plain number (fixed notation, no
// thousands separators); without the focus it paints the value with thousands separators and
// a fixed number of decimals. Typed keys are filtered to digits, one decimal separator and a
// sign toggle; the number of decimals is limited while typing; an optional range is checked
// when the focus leaves. The separators are the application's (vdb::formatSettings()).
#include <functional>

#include <QLineEdit>

class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(int Decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(double MaxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double MinValue READ minValue WRITE setMinValue)
    Q_PROPERTY(bool ShowSeparator READ showSeparator WRITE setShowSeparator)
    Q_PROPERTY(double Value READ value WRITE setValue)

public:
    explicit TNumEdit(QWidget* parent = nullptr);
    ~TNumEdit() override;

    // Reads the number from the text: digits and the first decimal separator count, every
    // other character is skipped; a leading "-" negates. Never fails.
    double value() const;
    // The text becomes x in fixed notation with decimals() decimals, selected when focused.
    void setValue(double x);

    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);  // 0..255; rewrites the text from the current value

    // Horizontal alignment (left, right or centre) in the edit and in the painted value.
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);

    double maxValue() const { return m_maxValue; }
    void setMaxValue(double v) { m_maxValue = v; }
    double minValue() const { return m_minValue; }
    void setMinValue(double v) { m_minValue = v; }
    // True when both bounds are 0 (no range) or the value lies inside them.
    bool inRange() const;

    bool showSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool on);

    // What the control paints when it does not have the focus.
    QString formattedText() const;
    // The value in plain fixed notation, as the text holds it while editing.
    QString fixedText(double x) const;

    // Runs first for every typed character; may change it or set it to QChar() (dropped).
    std::function<void(TNumEdit& sender, QChar& key)> OnKeyPress;
    // Raised when the focus leaves with a value outside the range (also as outOfRange()).
    std::function<void(TNumEdit& sender)> OnOutOfRange;

signals:
    void entered();                 // the focus entered (after the text was rewritten)
    void exited();                  // the focus left with an acceptable value
    void outOfRange(TNumEdit* sender);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Sounds the default beep for a rejected key or value.
    virtual void beep();

private:
    int caretPos() const;  // start of the selection, else the cursor position
    bool wholeTextSelected() const;
    // Runs the key filter on a typed character; returns the character the edit receives
    // (QChar() when it is dropped).
    QChar filterKey(QChar key);
    bool fitsWidth(const QString& text) const;
    void pasteLimited();  // pastes what fits into the visible width
    void insertTyped(QChar key);  // what the filter let through

    int m_decimals = 2;
    double m_maxValue = 0;
    double m_minValue = 0;
    bool m_showSeparator = true;
    bool m_hasFocus = false;      // between our own focus-in and focus-out
    bool m_selectOnClick = false; // the focus came with the mouse press being handled
};
