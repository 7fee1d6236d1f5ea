// report/error.h — the failure a printing screen shows: missing template, unreadable file,
// failed query. Everything milder is a warning in the run log and the object is skipped.
#pragma once
#include <stdexcept>
#include <string>

namespace report {

class Error : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace report
