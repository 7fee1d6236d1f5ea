// support/at_once.h — actions released together, one thread each: what sessions do at the
// same moment.
//
//   auto results = vq::test::atOnce(10, [&](int i) { return pay(i).message; });
//   // results[i]: what action i returned, or "threw: <what>" when it threw
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vq::test {

std::vector<std::string> atOnce(int count, const std::function<std::string(int)>& action);

}  // namespace vq::test
