// Exceptions for fatal conditions only; loaders report failures instead of throwing.
#pragma once

#include <stdexcept>
#include <string>

namespace karvossa {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 protected:
  std::string message_;
};

// Keeps the SDL error text current at construction beside the message; what() is the message alone, and a
// report of the failure shows the message, ": " and sdlError().
class SDLException : public Exception {
 public:
  explicit SDLException(const std::string& message);
  const std::string& sdlError() const { return sdlError_; }

 private:
  std::string sdlError_;
};

}  // namespace karvossa
