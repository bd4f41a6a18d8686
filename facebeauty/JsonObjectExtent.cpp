/*
 * Follows brackets and strings byte by byte, resuming where the previous call stopped.
 */
#include "JsonObjectExtent.h"

#include <cstring>

namespace {

// What JSON may hold outside strings: white space, punctuation, numbers and the letters of
// true, false and null.
bool MayStandOutsideStrings(char c) {
    // The '\0' test is needed because strchr also matches the string's terminator.
    return c != '\0' && std::strchr(" \t\r\n{}[]:,\"0123456789+-.eEtrufalsn", c) != nullptr;
}

}  // namespace

void JsonObjectExtent::scan(const char* object, int available) {
    for (; m_scanned < available && m_length == 0 && !m_broken; ++m_scanned) {
        const char c = object[m_scanned];
        if (m_inString) {
            if (m_escaped) {
                m_escaped = false;
            } else if (c == '\\') {
                m_escaped = true;
            } else if (c == '"') {
                m_inString = false;
            }
            continue;
        }
        if (!MayStandOutsideStrings(c)) {
            m_broken = true;
        } else if (c == '"') {
            m_inString = true;
        } else if (c == '{' || c == '[') {
            ++m_depth;
        } else if ((c == '}' || c == ']') && --m_depth == 0) {
            m_length = m_scanned + 1;
        }
    }
}
