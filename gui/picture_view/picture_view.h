// A picture drawn from SVG (a circuit, a decision diagram) in a scrolling
// view: zoomed with Ctrl+wheel, Ctrl+= (or Ctrl++), Ctrl+- and Ctrl+0 (as
// large as fits the view), scrolled with the bars and the wheel. Where there
// is no picture it shows a message instead. Positions over the picture are
// told as fractions of its width and height, so that a window can find what
// lies there in its own layout's coordinates.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QScrollArea>
#include <QString>

#include <optional>

class QPainter;
class QSvgRenderer;

class TPictureView : public QScrollArea {
    Q_OBJECT

public:
    explicit TPictureView(QWidget *parent = nullptr);
    ~TPictureView() override;

    // Shows SVG at 100 % or, where it is larger than the view, as large as
    // fits; false (and the message "The picture cannot be shown.") when Qt
    // cannot read it.
    bool SetSvg(const QByteArray &svg);
    // No picture: TEXT in its place.
    void ShowMessage(const QString &text);
    bool HasPicture() const { return !svg_.isEmpty(); }
    const QByteArray &Svg() const { return svg_; }
    const QString &Message() const { return message_; }

    // The picture's own size (its SVG units as pixels) and the scale it is
    // shown at.
    QSizeF PictureSize() const;
    double Zoom() const { return zoom_; }
    void SetZoom(double zoom);
    void ZoomIn();
    void ZoomOut();
    void ZoomToFit();

    // The whole picture at SCALE on white, as PNG and the clipboard take it.
    QImage Image(double scale = 2) const;

    // Where the canvas point POS lies over the picture, as fractions of its
    // width and height (0 to 1 inside), and back.
    QPointF FractionAt(const QPoint &pos) const;
    QPoint CanvasPoint(const QPointF &fraction) const;
    QWidget *Canvas() const { return canvas_; }
    // Paints the picture, or the message, on the canvas.
    void PaintCanvas(QPainter &painter) const;

    static constexpr double MinZoom = 0.05;
    static constexpr double MaxZoom = 8;

signals:
    void ZoomChanged(double zoom);
    // The pointer over the picture (its fraction), or off it (nothing).
    void Hovered(std::optional<QPointF> fraction);
    void Clicked(QPointF fraction);

protected:
    void wheelEvent(QWheelEvent *event) override;
    // A picture shown as large as fits stays so while the view is resized,
    // until the user zooms.
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createShortcuts();
    void resizeCanvas();
    double FitZoom() const;
    void applyZoom(double zoom);
    void fit(double limit);

    QWidget *canvas_ = nullptr;
    QString message_;
    QSvgRenderer *renderer_ = nullptr;
    QByteArray svg_;
    double zoom_ = 1;
    bool fitted_ = false;  // shown as large as fits, not zoomed since
    double fitLimit_ = 1;  // the largest zoom fitting goes to
};
