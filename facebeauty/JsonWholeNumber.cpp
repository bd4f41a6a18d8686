/*
 * Converts a JSON value to an int only when the conversion is exact.
 */
#include "JsonWholeNumber.h"

int JsonWholeNumber(const QJsonValue& value) {
    if (!value.isDouble()) {
        return 0;
    }
    const double number = value.toDouble();
    // Written as a negation so that NaN also fails; the bounds keep the cast defined.
    if (!(number >= -2147483648.0 && number <= 2147483647.0)) {
        return 0;
    }
    const int whole = static_cast<int>(number);
    return whole == number ? whole : 0;
}
