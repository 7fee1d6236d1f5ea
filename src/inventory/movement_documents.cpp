#include "inventory/movement_documents.h"

#include <stdexcept>

namespace inventory {

namespace {
[[noreturn]] void pending() { throw std::logic_error("sin implementar"); }
}  // namespace

std::string movementMark(const MovementKey& key) { return key.codigo + "-" + std::to_string(key.numero); }

std::string movementAuditKey(const MovementKey& key) {
  return key.empresa + "-" + key.sucursal + "-" + std::to_string(key.numero);
}

MovementOptions& movementOptions() {
  static MovementOptions options;
  return options;
}

MovementKey createMovement(const common::SessionContext&, std::string_view) { pending(); }
void reopenMovement(const common::SessionContext&, const MovementKey&) { pending(); }
std::optional<db::Row> movementHeader(const common::SessionContext&, const MovementKey&) { pending(); }
std::vector<db::Row> movementLines(const common::SessionContext&, const MovementKey&) { pending(); }
std::vector<std::string> movementConcepts(const common::SessionContext&, std::string_view) { pending(); }
std::vector<std::string> movementWarehouses(const common::SessionContext&) { pending(); }
MovementOutcome storeMovementHeader(const common::SessionContext&, const MovementKey&, const MovementHeaderChange&,
                                    Modo) {
  pending();
}
MovementOutcome changeMovementState(const common::SessionContext&, const MovementKey&, std::string_view, Modo) {
  pending();
}
bool leaveMovement(const common::SessionContext&, const MovementKey&, Modo) { pending(); }

}  // namespace inventory
