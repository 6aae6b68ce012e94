#pragma once
// The error raised when a resource file cannot be read or decoded: an archive that
// is damaged or gone, a loose file that cannot be read, a corrupt picture. The
// message names the file and says what is wrong with it. Like all game text it is
// Shift-JIS, so that it can go to the developer log as it is.

#include <stdexcept>
#include <string>

class TResourceError : public std::runtime_error {
  public:
    explicit TResourceError(const std::string& message) : std::runtime_error(message) {}
};
