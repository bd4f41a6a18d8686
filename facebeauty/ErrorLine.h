#pragma once

#include <exception>

// Writes "ERROR:" and the exception's message ("Unknown exception" when it has none) as one
// line to standard output: how the start call's steps report what they caught.
void PrintErrorLine(const std::exception& error);
