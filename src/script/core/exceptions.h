#pragma once
// The engine's exceptions. Script errors (EJThrow, EJSyntaxError) and the two signals that
// must cross native code (abort from the step hook, exit() of the global object) are C++
// exceptions; break, continue and return travel as completion values in the evaluator.

#include <exception>
#include <string>
#include <utility>

#include "script/core/value.h"

namespace scrivel {

class EJException : public std::exception {
 public:
  explicit EJException(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string message_;
};

// The step hook asked to stop the script.
class EJAbort : public EJException {
 public:
  EJAbort() : EJException("script abort") {}
};

// exit(code) of the global object: ends the run without being an error.
class EJExit : public EJException {
 public:
  explicit EJExit(int code) : EJException("exit"), code_(code) {}
  int ExitCode() const noexcept { return code_; }

 private:
  int code_;
};

class EJError : public EJException {
 public:
  using EJException::EJException;
};

// A catchable script error: `catch` sees ErrorName, or ErrorValue for a thrown value.
class EJRuntimeError : public EJError {
 public:
  EJRuntimeError(std::string errorName, std::string message, TJValue value = TJValue())
      : EJError(std::move(message)), errorName_(std::move(errorName)), value_(std::move(value)) {}
  const std::string& ErrorName() const noexcept { return errorName_; }
  const TJValue& ErrorValue() const noexcept { return value_; }

 private:
  std::string errorName_;
  TJValue value_;
};

// Every error raised by the engine, the library and the `throw` statement.
class EJThrow : public EJRuntimeError {
 public:
  using EJRuntimeError::EJRuntimeError;
};

class EJSyntaxError : public EJRuntimeError {
 public:
  EJSyntaxError(int line, std::string message)
      : EJRuntimeError("ESyntaxError", std::move(message)), line_(line) {}
  int Line() const noexcept { return line_; }

 private:
  int line_;
};

}  // namespace scrivel
