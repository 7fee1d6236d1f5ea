// report/log.h — the warnings of one run (skipped objects, unknown names, script errors).
// Each distinct warning is kept once so a template error on every row does not flood it.
#pragma once
#include <string>
#include <unordered_set>
#include <vector>

namespace report {

class Log {
public:
  void warn(std::string message) {
    if (seen_.insert(message).second) warnings_.push_back(std::move(message));
  }
  const std::vector<std::string>& warnings() const { return warnings_; }

private:
  std::vector<std::string> warnings_;
  std::unordered_set<std::string> seen_;
};

}  // namespace report
