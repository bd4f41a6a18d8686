/*
 * Writes a caught exception to standard output as one line that starts with "ERROR:".
 */
#include "ErrorLine.h"

#include <iostream>

void PrintErrorLine(const std::exception& error) {
    const char* const text = error.what();
    std::cout << "ERROR:" << (text != nullptr && *text != '\0' ? text : "Unknown exception") << std::endl;
}
