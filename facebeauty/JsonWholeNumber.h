#pragma once

#include <QJsonValue>

// A JSON number with a whole value within the int range; 0 for anything else (a fraction,
// a text, null, a missing member).
int JsonWholeNumber(const QJsonValue& value);
