// The colour window: 80 swatches and a colour chart; the picked colour goes to the sheet or to the
// headings and the album title. Made afresh at every opening and unloaded after every pick.
#pragma once

#include "platform/controls.h"
#include "workspace/app_form.h"

#include <cstdint>

namespace talmo {

class Form4 : public AppForm {
    Q_OBJECT
public:
    static constexpr int kNumber = 4;
    explicit Form4(App &app);

    // Public variables: the last press on the chart, in its twips, rounded to whole numbers.
    std::int16_t xc = 0;
    std::int16_t yc = 0;

    ControlArray<Label> Labelx; // the swatches; [0] designed, the others made by the load
    PictureBox *Picture1; // the colour chart

    void Form_Load() override;

    void Picture1_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    void Picture1_Click();
    void Labelx_Click(int index);
    void Form_Click();

    // Shows the window, not modal; when it shows already, brings it forward.
    void showColourWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Label *newSwatch(int index, double left, double top, const QColor &color);
    // Writes text on the window at x, y (twips), where it stays.
    void print(double x, double y, const QString &text);
    // Hands the colour to the sheet or the headings, then unloads the window.
    void pick(const QColor &color);
    // Whether a release on watched completes a click that started there.
    bool completesClick(QObject *watched, QEvent *event);
    QObject *pressedOn_ = nullptr;
    bool shownOnce_ = false;
};

} // namespace talmo
