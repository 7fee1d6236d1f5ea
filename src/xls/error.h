// xls/error.h — the one exception type of the spreadsheet writers: a file that could not be
// created or written (disk full, folder gone). The text names the file.
#pragma once
#include <stdexcept>
#include <string>

namespace xls {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace xls
