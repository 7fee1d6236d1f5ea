// demo/new_password.h — passwords a person reads off the console and types once.
#pragma once
#include <string>

namespace demo {

// Fourteen characters drawn from the system's random source, without look-alikes (0/O, 1/l/I).
// Throws std::runtime_error when the random source fails.
std::string newPassword();

}  // namespace demo
