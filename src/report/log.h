// report/log.h — the warnings of one run (skipped objects, unknown names, script errors) and
// the blank template variables it read without the screen's answer. Each distinct entry is kept
// once so a template error on every row does not flood it.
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

  void unanswered(const std::string& variable) {
    if (seenUnanswered_.insert(variable).second) unanswered_.push_back(variable);
  }
  const std::vector<std::string>& unansweredVariables() const { return unanswered_; }

private:
  std::vector<std::string> warnings_, unanswered_;
  std::unordered_set<std::string> seen_, seenUnanswered_;
};

}  // namespace report
