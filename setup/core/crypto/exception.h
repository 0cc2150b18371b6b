// Base of the setup program's own exceptions: a message text and nothing
// else. what() gives the text, "" when there is none; copies copy the text.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  Exception() = default;
  explicit Exception(const char* message) : m_message(message ? message : "") {}
  explicit Exception(std::string message) : m_message(std::move(message)) {}

  const char* what() const noexcept override { return m_message.c_str(); }

 protected:
  void SetMessage(std::string message) { m_message = std::move(message); }

 private:
  std::string m_message;
};
