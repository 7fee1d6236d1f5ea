/*
 * Splits an address at its last colon into host and port, checking the port.
 */
#include "db/settings.h"

#include <charconv>

#include "db/error.h"

namespace db {

void setAddress(Settings& settings, std::string_view address) {
  auto colon = address.rfind(':');
  if (colon == std::string_view::npos) {
    settings.host = std::string(address);
    settings.port = 3306;
    return;
  }
  auto portText = address.substr(colon + 1);
  unsigned port = 0;
  auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  // The whole text after the colon must parse as 1 to 65535: "h:", "h:80x" and "h:0" throw.
  if (ec != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535)
    throw Error("The MySQL address \"" + std::string(address) + "\" has no valid port");
  settings.host = std::string(address.substr(0, colon));
  settings.port = port;
}

}  // namespace db
