/*
 * Holds the text what() returns: the ANSI form of empty text, which copies carry along.
 */
#include "Exception.h"

#include "StringUtils.h"

namespace Utils {

Exception::Exception() : m_message(WideToAnsiString(L"")) {}

Exception::Exception(const Exception& other) : std::exception(other), m_message(other.m_message) {}

Exception& Exception::operator=(const Exception& other) = default;

Exception::~Exception() = default;

// Points into m_message, so it is valid only while this object lives.
const char* Exception::what() const noexcept { return m_message.c_str(); }

}  // namespace Utils
