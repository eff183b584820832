// Plays the records of a metafile onto a QPainter: the device context (mapping, selected
// objects, colours, modes, clip, current position) with SaveDC/RestoreDC, and one handler per
// record kind. Unknown records and escapes are passed over.
#pragma once

#include "metafile.h"
#include "objects.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <vector>

namespace talmo::wmf {

class Player {
public:
    // frame (logical units) is drawn into target (the painter's coordinates as they stand).
    // clipToTarget off: draw everything, to learn the drawn bounds.
    Player(const Metafile &metafile, QPainter &painter, const QRectF &frame, const QRectF &target,
           bool clipToTarget = true);
    // Plays every record; false and *error set when a record breaks a bound.
    bool run(QString *error);

private:
    struct State {
        QPointF windowOrg, windowExt;
        QPointF viewportOrg, viewportExt;   // in frame units
        int mapMode = 8;                    // MM_ANISOTROPIC: how a picture is played into a box
        Pen pen;
        Brush brush;
        Font font;
        QColor textColor = Qt::black, bkColor = Qt::white;
        int bkMode = 2;                     // OPAQUE
        int textAlign = 0;
        Qt::FillRule fillRule = Qt::OddEvenFill;
        int rop2 = 13;                      // R2_COPYPEN
        QPointF position;
        QRegion clip;                       // in the painter's coordinates
    };

    bool play(const Record &record, const Bytes &p);
    void fail(const QString &reason);

    // Mapping
    QTransform logicalToBase() const;
    void applyTransform();
    QPointF toBase(const QPointF &logical) const { return logicalToBase().map(logical); }
    double scaleX() const;
    double scaleY() const;

    // Objects
    void createObject(Object object);
    void selectObject(int index);
    void deleteObject(int index);
    void applyPen(bool forFill);
    bool applyBrush();          // false: nothing to fill
    void setRasterOp(int rop2);
    QColor ropColor(const QColor &c) const;

    // Drawing
    void strokePath(const QPainterPath &path);
    void fillAndStroke(const QPainterPath &path);
    bool readPoints(const Bytes &p, qsizetype at, int count, QPolygonF *out);
    void polygon(const Bytes &p);
    void polyline(const Bytes &p);
    void polyPolygon(const Bytes &p);
    QRectF readRect(const Bytes &p, qsizetype at) const;  // bottom, right, top, left
    void arcFamily(const Record &r, const Bytes &p);
    void textOut(const Bytes &p);
    void extTextOut(const Bytes &p, qsizetype size);
    void drawText(const QPointF &logical, const QByteArray &bytes, const std::vector<int> &dx,
                  const QRectF *rect, bool opaque, bool clipped);
    void bitmap(const Record &r, const Bytes &p);
    void patBlt(const QRectF &logical, quint32 rop);
    void clipRect(const Bytes &p, bool exclude);
    QRegion initialClip_;
    void setClip(const QRegion &region);

    const Metafile &mf_;
    QPainter &painter_;
    QRectF frame_, target_;
    QTransform base_;           // the painter's transform when play started
    State s_;
    std::vector<State> saved_;
    std::vector<Object> objects_;
    QString error_;
    bool rasterOps_ = false;
};

} // namespace talmo::wmf
