/*
 * Builds the application's widget style as a proxy over Fusion that changes only how the indicator
 * of a checkable menu item is drawn. Also loads Qt's Japanese base translation into the
 * application. installProgramStyle hands a newly made style to QApplication, which takes ownership
 * of it.
 */
#include "platform/style.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTranslator>

namespace talmo {

namespace {
class ProgramStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the Fusion style it wraps, and draws every element that is
    // not overridden here.
    ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // Fusion draws a check box beside every checkable menu item; a menu shows only the mark.
        if (element == PE_IndicatorCheckBox && qobject_cast<const QMenu *>(widget)) {
            // An unchecked item draws nothing, not even an empty box.
            if (option->state & State_On)
                drawCheckMark(option, painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    static void drawCheckMark(const QStyleOption *option, QPainter *painter)
    {
        // Disabled items use the disabled palette, and a selected item uses the highlighted text
        // colour, so the mark stays visible against the selection.
        const QPalette::ColorGroup group = option->state & State_Enabled ? QPalette::Normal : QPalette::Disabled;
        const QPalette::ColorRole role = option->state & State_Selected ? QPalette::HighlightedText : QPalette::Text;
        const QColor ink = option->palette.color(group, role);
        // Inset two pixels on each side. The tick's three points are fractions of this box, e.g.
        // in a 12 × 12 box the bottom corner is 4.8, 9.84 from its top left.
        const QRectF r = QRectF(option->rect).adjusted(2, 2, -2, -2);
        QPainterPath tick;
        tick.moveTo(r.left() + r.width() * 0.12, r.top() + r.height() * 0.55);
        tick.lineTo(r.left() + r.width() * 0.40, r.top() + r.height() * 0.82);
        tick.lineTo(r.left() + r.width() * 0.90, r.top() + r.height() * 0.18);
        // Saved and restored, so the antialiasing, pen and brush set here do not reach anything
        // Fusion draws next.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The pen is one seventh of the box's height, but never under 1.5 pixels; every box up to
        // 10.5 pixels high gets 1.5.
        painter->setPen(QPen(ink, std::max(1.5, r.height() / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
        painter->restore();
    }
};
} // namespace

QStyle *makeProgramStyle()
{
    return new ProgramStyle;
}

void installProgramStyle()
{
    QApplication::setStyle(makeProgramStyle());
}

bool installJapaneseTranslation()
{
    // The program speaks Japanese whatever the machine's language, so the Japanese file is asked
    // for by name, not by the system locale.
    auto *translator = new QTranslator(qApp);
    // Qt's installed translations folder, where the qtbase_ja file is looked for.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(QStringLiteral("qtbase_ja"), folder) && QCoreApplication::installTranslator(translator))
        return true;
    // On failure the translator is deleted at once, instead of being left parented to qApp unused.
    delete translator;
    return false;
}

} // namespace talmo
