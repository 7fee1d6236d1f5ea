#include "inventory/movement_lines.h"

#include <stdexcept>

namespace inventory {

namespace {
[[noreturn]] void pending() { throw std::logic_error("sin implementar"); }
}  // namespace

CodeCheck lookupMovementCode(const common::SessionContext&, std::string_view, std::string_view) { pending(); }
std::optional<double> movementQuantity(std::string_view) { pending(); }
MovementOutcome addMovementLine(const common::SessionContext&, const MovementKey&, const MovementLineDraft&) {
  pending();
}
MovementOutcome deleteMovementLine(const common::SessionContext&, const MovementKey&, std::int64_t) { pending(); }

}  // namespace inventory
