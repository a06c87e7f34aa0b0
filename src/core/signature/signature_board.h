#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace orv {

// One stroke of the pen: its colour, width and the points it went through.
struct SignatureStroke
{
    QColor color;
    double width = 3;
    QList<QPointF> points;

    // The area the stroke covers, pen width included.
    QRectF bounds() const;
};

// The drawing of a signature pad, free of any screen: the strokes with an undo history,
// the pen style of the next stroke and the export as PNG. Undone strokes stay in the
// history until a new stroke replaces them or the board is cleared.
class SignatureBoard : public QObject
{
    Q_OBJECT
public:
    explicit SignatureBoard(QColor penColor = QColor(0xFF1B2A4A), double penWidth = 3,
                            QObject *parent = nullptr);

    QColor penColor() const { return m_penColor; }
    double penWidth() const { return m_penWidth; }
    // Apply to later strokes only.
    void setPenColor(const QColor &color);
    void setPenWidth(double width);

    // A stroke starts, grows and ends. A new stroke drops the undone ones.
    void beginStroke(QPointF point);
    void extendStroke(QPointF point);
    void endStroke();
    bool isDrawing() const { return m_drawing; }

    // The strokes on the board now (the undone ones left out), oldest first.
    QList<SignatureStroke> visibleStrokes() const { return m_history.mid(0, m_position); }
    int visibleCount() const { return m_position; }
    const SignatureStroke &stroke(int index) const { return m_history.at(index); }
    int historyLength() const { return int(m_history.size()); }

    bool hasSignature() const { return !m_history.isEmpty(); }
    bool canUndo() const { return m_position > 0 && !m_drawing; }
    bool canRedo() const { return m_position < m_history.size() && !m_drawing; }
    void undo();
    void redo();
    void clear();

    // Draws strokes [from, to) of the visible ones with round caps and joins.
    void paintStrokes(QPainter &painter, int from, int to) const;
    static void paintStroke(QPainter &painter, const SignatureStroke &stroke);
    // The background box of `size` with the visible strokes as PNG bytes; empty when the
    // size is empty or the image cannot be encoded.
    QByteArray toPng(const QSizeF &size, const QColor &background) const;

signals:
    // After a stroke began or ended, an undo, a redo, a clear or a change of the pen.
    void changed();
    // The current stroke grew by the segment inside `area`.
    void strokeExtended(const QRectF &area);

private:
    QColor m_penColor;
    double m_penWidth;
    QList<SignatureStroke> m_history;
    int m_position = 0;
    bool m_drawing = false;
};

} // namespace orv
