#pragma once
#include <exception>
#include <string>

namespace Utils {

// Thrown when the system refuses a pipe or a process; the message is always empty.
class Exception : public std::exception {
public:
    Exception();
    Exception(const Exception& other);
    Exception& operator=(const Exception& other);
    ~Exception() override;
    const char* what() const noexcept override;

private:
    std::string m_message;
};

}  // namespace Utils
