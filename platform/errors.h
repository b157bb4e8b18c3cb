// The one exception family of the program: every file, conversion and range failure is one of
// these, and its message names the file or the value that was wrong.
#pragma once

#include <stdexcept>
#include <string>

class EPlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that could not be opened or read.
class EFileOpenError : public EPlatformError {
 public:
  using EPlatformError::EPlatformError;
};

// A file that could not be created or written.
class EFileCreateError : public EPlatformError {
 public:
  using EPlatformError::EPlatformError;
};

// A data-file name that would lead outside the data folder, or that cannot be stored on disk.
class EDataNameError : public EPlatformError {
 public:
  using EPlatformError::EPlatformError;
};

// Text that is not a number (or flag) where one is expected.
class EConvertError : public EPlatformError {
 public:
  using EPlatformError::EPlatformError;
};

// A value that does not fit its type or its allowed range.
class ERangeError : public EPlatformError {
 public:
  using EPlatformError::EPlatformError;
};

// A line or entry asked for beyond the end of a list.
class EListIndexError : public EPlatformError {
 public:
  using EPlatformError::EPlatformError;
};

// A stream that ends before the bytes asked for.
class EStreamReadError : public EPlatformError {
 public:
  using EPlatformError::EPlatformError;
};
