// Plays the records of a metafile onto a QPainter: the device context (mapping, selected
// objects, colours, modes, clip, current position) with SaveDC/RestoreDC, and one handler per
// record kind. Unknown records and escapes are passed over.
//
// Every play is held to a work budget (budget.h): records, points, clip pieces, pixels filled,
// characters and bitmap pixels are charged as they come, and a file that asks for more than the
// budget is refused as too complex instead of keeping a thumbnail waiting for minutes.
#pragma once

#include "budget.h"
#include "metafile.h"
#include "objects.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <map>
#include <set>
#include <vector>

namespace talmo::wmf {

class Player {
public:
    enum class Mode {
        Draw, // onto a real device, a picture already checked
        DrawAndCheck, // onto a real device, and held to every bound as a check is
        Check, // onto a DryDevice at the frame's size: every bound and the work budget
        Measure, // onto a DryDevice without a frame: only what is drawn where, no clip
    };

    // frame (logical units) is drawn into target (the painter's coordinates as they stand). The
    // play's work is its own (budget.h); its memory and deadline are the decode's.
    Player(const Metafile &metafile, QPainter &painter, const QRectF &frame, const QRectF &target, DecodeBudget &decode,
           Mode mode = Mode::Draw);
    // Plays every record; false and *error set when a record breaks a bound or the budget.
    // Never throws: running out of memory ends the play as a refusal.
    bool run(QString *error);
    // Bounds of what was drawn, in the painter's coordinates (Measure mode).
    QRectF drawnBounds() const { return drawn_; }

private:
    struct State {
        QPointF windowOrg, windowExt;
        QPointF viewportOrg, viewportExt; // in frame units
        int mapMode = 8; // MM_ANISOTROPIC: how a picture is played into a box
        Pen pen;
        Brush brush;
        Font font;
        int palette = -1; // slot of the selected palette; -1 the system's
        QColor textColor = Qt::black, bkColor = Qt::white;
        int bkMode = 2; // OPAQUE
        int textAlign = 0;
        Qt::FillRule fillRule = Qt::OddEvenFill;
        int rop2 = 13; // R2_COPYPEN
        QPointF position;
        QRegion clip; // in the painter's coordinates
    };

    bool play(const Record &record, const Bytes &p);
    void playRecords();
    void fail(const QString &reason);
    bool spend(double units);
    bool drawing() const { return mode_ != Mode::Check && mode_ != Mode::Measure; }

    // Mapping
    QTransform logicalToBase() const;
    void applyTransform();
    double scaleX() const;
    double scaleY() const;
    double referenceScale() const; // painter pixels to reference pixels

    // Objects
    void createObject(Object object);
    void selectObject(int index);
    void deleteObject(int index);
    const std::vector<QRgb> &palette() const;
    void applyPen();
    bool applyBrush(); // false: nothing to fill
    void setRasterOp(int rop2);
    QColor ropColor(const QColor &c) const;
    Brush patternBrush(const Bytes &p);

    // Clip and regions
    void setClip(const QRegion &region);
    void clipRect(const Bytes &p, bool exclude);
    void selectClipRegion(int index);
    void offsetClip(const Bytes &p);
    const Region *regionAt(int index) const;
    const QPainterPath *regionOutline(int index); // null when no region or out of budget
    void regionRecord(quint16 function, const Bytes &p);

    // Drawing: every shape is charged first, then drawn.
    bool chargePath(const QPainterPath &path, bool fill, bool stroke);
    void setSmooth(bool smooth);
    void note(const QRectF &logical);
    void strokePath(const QPainterPath &path);
    void fillAndStroke(const QPainterPath &path);
    void fillRect(const QRectF &logical, const QColor &color);
    bool readPoints(const Bytes &p, qsizetype at, int count, QPolygonF *out);
    void polygon(const Bytes &p);
    void polyline(const Bytes &p);
    void polyPolygon(const Bytes &p);
    QRectF readRect(const Bytes &p, qsizetype at) const; // bottom, right, top, left
    void arcFamily(const Record &r, const Bytes &p);
    void textOut(const Bytes &p);
    void extTextOut(const Bytes &p, qsizetype size);
    struct FontKey {
        QString face;
        int pixelSize, weight;
        bool italic, underline, strikeOut;
        bool operator<(const FontKey &o) const;
    };
    struct CachedFont {
        QFont font;
        QFontMetricsF metrics;
    };
    const CachedFont *fontFor(const FontKey &key, double referenceEm);
    double visibleArea(const QRectF &box) const; // of a box in the painter's coordinates
    void drawText(const QPointF &logical, const QByteArray &bytes, const std::vector<int> &dx, const QRectF *rect,
                  bool opaque, bool clipped);
    void bitmap(const Record &r, const Bytes &p);
    void blit(const QImage &image, bool bottomUp, QRect source, const QRectF &dest, quint32 rop);
    void patBlt(const QRectF &logical, quint32 rop);

    const Metafile &mf_;
    QPainter &painter_;
    QRectF frame_, target_;
    Mode mode_;
    DecodeBudget &decode_; // the decode's memory and deadline
    QTransform base_; // the painter's transform when play started
    bool mappingUsable_ = true; // false while the mapping is degenerate or out of reach
    bool smoothPath_ = true; // whether the last shape charged may be antialiased
    bool smooth_ = true; // the painter's antialiasing as it stands
    State s_;
    std::vector<State> saved_;
    std::vector<Object> objects_;
    std::map<FontKey, CachedFont> fonts_;
    std::set<FontKey> chargedFonts_;
    std::set<int> freeSlots_; // the lowest free slot is the next object's
    qint64 regionRects_ = 0; // rectangles held by region objects
    QRegion initialClip_;
    QRectF drawn_;
    Budget budget_;
    int charges_ = 0; // the deadline is looked at every few charges
    QString error_;
    bool rasterOps_ = false;
};

} // namespace talmo::wmf
