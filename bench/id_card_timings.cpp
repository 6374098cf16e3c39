#include "id_card_timings.h"

#include "idcard/pcsc_reader.h"
#include "support/virtual_id_card.h"
#include "timing.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace vt::bench {

int TimeIdCardRead(int iterations)
{
    test::PcscStack stack;
    if (const QString failure = stack.start(); !failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    for (const auto& [name, atr] : {std::pair{"ATR 3B 67", test::AtrNeedingP2One()},
                                    std::pair{"other ATR", test::AtrNeedingP2Zero()}}) {
        test::VirtualCard card(stack.port(), test::ImageOf(test::IdCardFixture(), atr));
        double slowest = 0;
        try {
            // Waits for the daemon to see the card, once, uncounted.
            ReadIdCardFromReader({5000, {}, IdCardPhoto::Skip});
            const double median = MedianMilliseconds(iterations, [&] {
                QElapsedTimer timer;
                timer.start();
                ReadIdCardFromReader({0, {}, IdCardPhoto::Read});
                slowest = std::max(slowest, double(timer.nsecsElapsed()) / 1e6);
            });
            std::printf("id card read, %s, photo included: median %.1f ms, slowest %.1f ms (%s one second)\n",
                        name, median, slowest, slowest < 1000 ? "under" : "OVER");
            if (slowest >= 1000)
                return 1;
        } catch (const IdCardError& error) {
            std::fprintf(stderr, "%s\n", qPrintable(error.text()));
            return 1;
        }
    }
    return 0;
}

} // namespace vt::bench
