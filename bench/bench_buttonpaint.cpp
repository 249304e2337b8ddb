// SPDX-License-Identifier: GPL-3.0-or-later
// Forced repaints of a 100 x 30 button with a caption, for each style, and a
// repeated request for the look already drawn.
// Usage: bench_buttonpaint [repaints=2000]

#include "BenchSupport.h"
#include "controls/button/ButtonRenderer.h"

#include <QElapsedTimer>
#include <QGuiApplication>

using namespace BenchSupport;

// Times forced repaints one style at a time, then the cheap path where the wanted look is already
// on the button. Each style gets a renderer of its own, sized and with its colours computed before
// the clock starts, so only PaintButton is measured. The application object comes first because
// the fonts used here need it.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 2000;
    print(QStringLiteral("button paint: 100x30, caption \"Convert\", %1 forced repaints per style").arg(n));
    double worst = 0;
    for (int type = 1; type <= 14; ++type) {
        ButtonProperties props;
        props.ButtonType = type;
        props.ColorScheme = 2;
        props.BackColor = ColorMath::rgb(212, 208, 200);
        props.Caption = QStringLiteral("Convert");
        props.Font = QFont(QStringLiteral("Arial"));
        props.Font.setPointSizeF(8.25);
        ButtonRenderer r(props);
        r.setClientSize(100, 30);
        r.ComputeColors();
        // Five rounds give five averages, and the median drops a round disturbed by other load. A
        // round of 2000 repaints taking 20 ms counts as 20,000,000 / 1e3 / 2000 = 10 us.
        QList<double> us;
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < n; ++i)
                r.PaintButton(i % 2 ? ButtonRenderer::Down : ButtonRenderer::Up, true);
            us << clock.nsecsElapsed() / 1e3 / n;
        }
        const double m = median(us);
        worst = qMax(worst, m);
        print(QStringLiteral("  style %1: median %2 us per repaint").arg(type, 2).arg(m, 0, 'f', 1));
    }
    ButtonProperties props;
    props.Caption = QStringLiteral("Convert");
    ButtonRenderer r(props);
    r.setClientSize(100, 30);
    r.ComputeColors();
    // This forced paint puts the Up look in place, so the unforced requests in the loop ask for
    // what is already drawn.
    r.PaintButton(ButtonRenderer::Up, true);
    QElapsedTimer clock;
    clock.start();
    int repaints = 0;
    // A hundred times as many requests as repaints, 200,000 by default, since a single one may be
    // too short to time. The count of true results shows whether painting got into the figure.
    for (int i = 0; i < n * 100; ++i)
        repaints += r.PaintButton(ButtonRenderer::Up, false) ? 1 : 0;
    print(QStringLiteral("  repeated request for the same look: %1 ns each, %2 repaints")
              .arg(clock.nsecsElapsed() / double(n * 100), 0, 'f', 1)
              .arg(repaints));
    print(QStringLiteral("  slowest style: %1 us (%2 of a millisecond)")
              .arg(worst, 0, 'f', 1)
              .arg(worst / 1000, 0, 'f', 3));
    return 0;
}
