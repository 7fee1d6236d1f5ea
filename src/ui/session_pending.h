// ui/session_pending.h — what one event of a session has to tell the browser besides
// property changes. Internal to ui/.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/session.h"

namespace ui {

struct Session::Pending {
  nlohmann::json ops = nlohmann::json::array();
  nlohmann::json cookies = nlohmann::json::array();
  nlohmann::json reply = nlohmann::json::object();
  std::vector<std::string> removed;
  const UploadedFile* upload = nullptr;
  bool endAfter = false;
};

}  // namespace ui
