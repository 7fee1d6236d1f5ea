/*
 * Runs the listing search dialog. abrir records the target, the document code and the callback.
 * Each search turns the typed text, the date range and the session's user scope into a filter and
 * hands it to that callback. An empty text, or a search whose callback reports no rows, hands
 * nullopt instead, so the listing falls back to its unfiltered rows.
 */
#include "common/TSearchForm.h"

#include <stdexcept>

#include "common/date_text.h"
#include "common/session_context.h"

namespace {
constexpr int kAncho = 680;
constexpr int kAlto = 110;
constexpr int kAltoConFechas = 260;
// Default date range: from this many days before today up to today.
constexpr int kDiasAtras = 5000;
}  // namespace

TSearchForm::TSearchForm(ui::Session& session) : ui::Form(session) {
  setCaption("Diálogo de búsqueda");
  setModal(true);
  layout();
  bBuscar.setBusyText("Buscando datos...");
  bEliminar.setHint("Eliminar búsqueda actual.");
  bFechas.setHint("Establecer filtro por fechas. No aplica para algunas consultas");
  grupoFecha.hide();
  std::chrono::sys_days hoy{common::today()};
  dDesde.setDate(hoy - std::chrono::days(kDiasAtras));
  dHasta.setDate(hoy);
  bBuscar.onClick([this] { bBuscarClick(); });
  eBuscar.onKey(ui::Key::Enter, [this] { bBuscarClick(); });
  bEliminar.onClick([this] { bEliminarClick(); });
  bFechas.onClick([this] { bFechasClick(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

void TSearchForm::layout() {
  setBounds(-1, -1, kAncho, kAlto);
  eBuscar.setBounds(16, 16, 300, 30);
  bBuscar.setBounds(324, 16, 100, 30);
  bEliminar.setBounds(432, 16, 100, 30);
  bFechas.setBounds(540, 16, 100, 30);
  // The date labels and boxes below are placed relative to grupoFecha, their parent.
  grupoFecha.setBounds(16, 62, 624, 140);
  kDesde.setBounds(16, 28, 80, 24);
  dDesde.setBounds(100, 24, 160, 30);
  kHasta.setBounds(16, 72, 80, 24);
  dHasta.setBounds(100, 68, 160, 30);
}

void TSearchForm::abrir(std::string objetivo, std::string titulo, Aplicar aplicar, common::SearchScope scope) {
  if (!common::isSearchTarget(objetivo)) throw std::invalid_argument("no listing searches the target " + objetivo);
  // Compared before the fields are overwritten, so the typed text is cleared only when the target
  // or the document code changes.
  if (objetivo != objetivo_ || scope.documento != documento_) eBuscar.clear();
  objetivo_ = std::move(objetivo);
  documento_ = std::move(scope.documento);
  aplicar_ = std::move(aplicar);
  setCaption(std::move(titulo));
  show();
  eBuscar.focus();
}

void TSearchForm::bBuscarClick() {
  // Barcode markers are stripped and the cleaned text is written back, so the box shows exactly
  // what was searched.
  std::string texto = common::withoutBarcodeMarkers(eBuscar.text());
  if (texto != eBuscar.text()) eBuscar.setText(texto);
  if (texto.empty()) {
    aplicar_(std::nullopt);
    return;
  }
  auto rango = fechas();
  // With unusable dates nothing is applied, and the listing keeps what it shows.
  if (!rango) return;
  auto scope = common::userScope(common::context(session()), documento_);
  if (aplicar_(common::searchFilter(objetivo_, texto, *rango, scope))) return;
  // When the callback reports no rows, the operator is told and the listing goes back to its
  // unfiltered rows.
  ui::error(*this, "No se controntró datos.");
  aplicar_(std::nullopt);
}

// The dates matter only to targets that have a date column.
std::optional<common::DateRange> TSearchForm::fechas() {
  auto desde = dDesde.date();
  auto hasta = dHasta.date();
  if (desde && hasta) return common::DateRange{*desde, *hasta};
  if (!common::searchUsesDates(objetivo_)) return common::DateRange{};
  ui::error(*this, "Las fechas del filtro deben tener la forma dd/mm/aaaa.");
  return std::nullopt;
}

void TSearchForm::bEliminarClick() {
  eBuscar.clear();
  bBuscarClick();
}

void TSearchForm::bFechasClick() {
  grupoFecha.show();
  setSize(kAncho, kAltoConFechas);
  // Both dates are reset to today, replacing the default range with a one-day range.
  dDesde.setDate(common::today());
  dHasta.setDate(common::today());
}
