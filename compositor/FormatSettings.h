#pragma once

namespace mattivo {

// The decimal separator of the user's locale settings. It is read once, at the first call,
// which the entry makes at program start, so reals are read and written the same way for
// the whole run.
wchar_t DecimalSeparator();

}  // namespace mattivo
