#pragma once

#include <optional>
#include <string>
#include <utility>

namespace romimage {

// What kind of failure an error is, for the code that must react to it; the
// user reads the message.
enum class ErrorCode {
    Failed,        // a failure with nothing more specific to say
    Unreadable,    // a file could not be opened or read
    Unwritable,    // a file could not be created or written
    NotAnImage,    // the file's size or layout is not that of an image
    OutOfRange,    // a position, length or value lies outside what is allowed
    Damaged,       // the data read is not what its format allows
    Refused,       // the request is well formed but would lose or corrupt data
    InvalidInput,  // what the user typed or chose cannot be used
    ReadOnly,      // the file may only be read
    NeedsMove,     // the data outgrew their place; moving them elsewhere would take them
    Conflict,      // the user and another program changed the same record: the
                   // message is the question to ask before writing the user's
};

// The failure side of a Result: its kind and a message fit to show the user
// as it stands.
struct Error {
    Error(std::string text, ErrorCode kind = ErrorCode::Failed)
        : message(std::move(text)), code(kind) {}
    std::string message;
    ErrorCode code;
};

// A value or an error. (GCC 12 has std::expected, but clang 14, which builds
// the fuzz targets, cannot compile it.)
template <class T>
class Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error failure) : error_(std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }

    // The error's message; empty when the result holds a value.
    const std::string& error() const { return error_.message; }
    ErrorCode code() const { return error_.code; }
    const Error& failure() const { return error_; }

  private:
    std::optional<T> value_;
    Error error_{std::string()};
};

template <>
class Result<void> {
  public:
    Result() = default;
    Result(Error failure) : failed_(true), error_(std::move(failure)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_.message; }
    ErrorCode code() const { return error_.code; }
    const Error& failure() const { return error_; }

  private:
    bool failed_ = false;
    Error error_{std::string()};
};

using Status = Result<void>;

}  // namespace romimage
