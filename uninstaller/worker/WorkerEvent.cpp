#include "WorkerEvent.h"

int ProgressPercent(double fraction) {
    // Held within the bar's range first: a wild value (or NaN) from the worker must not
    // overflow the conversion.
    if (!(fraction > 0.0)) return 0;
    if (fraction >= 1.0) return 100;
    return static_cast<int>(fraction * 100.0);
}
