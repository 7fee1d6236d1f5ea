/*
 * Defines the fixed choice lists of the third-party editor as constant vectors of text. Each entry
 * is the exact text written into rows. Editing an entry leaves older rows holding the previous
 * text, so lookups on stored values would stop matching them.
 */
#include "masterdata/third_party_choices.h"

namespace masterdata {

// Role words here feed the Categoria column that otherRolePattern matches with LIKE on "Cliente"
// and "Proveedor".
const std::vector<std::string> kCategoriasTercero = {"Persona", "Proveedor", "Cliente", "Otro"};

const std::vector<std::string> kTiposIdentificacion = {
    "NIT", "RUT", "Cédula de ciudadanía", "Cédula de extranjería", "Tarjeta de identidad", "Pasaporte", "Otro"};

const std::vector<std::string> kSectoresTercero = {
    "Comercial", "Supermercados", "Informática", "Transporte", "Químicos",       "Farmacia",
    "Cacharrería", "Religioso",   "Educación",   "Gobierno",   "Defensa",        "Electrónica",
    "Redes",     "Contable",      "Administrativa", "Producción", "Otro"};

const std::vector<std::string> kFormasPago = {"Efectivo",         "Tarjeta débito/crédito", "Cheque",
                                              "Consignacion",     "Crédito personal",       "Bono"};

const std::vector<std::string> kRegimenesTributarios = {"Régimen común", "Régimen simplificado", "Régimen especial",
                                                        "Gran contribuyente", "Otro"};

const std::vector<std::string> kTarifas = {"Precio público", "Precio crédito", "Precio mayorísta",
                                           "Precio por escala"};

// Days as text, ascending, stored like the other choices.
const std::vector<std::string> kPlazos = {"0", "5", "10", "15", "20", "25", "30", "45", "60", "90", "120", "180"};

}  // namespace masterdata
