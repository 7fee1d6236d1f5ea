/*
 * Holds the fixed word tables that demo data is built from and exposes each one as a read-only
 * span. It also provides mailName, which turns a name into lower-case ASCII for e-mail addresses.
 * All tables are constexpr arrays in an unnamed namespace, so the spans the accessors return point
 * into static storage and stay valid for the whole program. Product lines refer to shared
 * presentation lists, so lines with the same packaging reuse one array.
 */
#include "demo/word_lists.h"

#include <cctype>

#include "common/text_case.h"

namespace demo {

namespace {

using sv = std::string_view;

// Presentation lists shared by many product lines. Each ProductLine refers to one of these arrays
// through a span, so the arrays must outlive kLines, and static constexpr storage ensures that.
constexpr sv kGramos[] = {"250 g", "500 g", "1 kg"};
constexpr sv kKilos[] = {"500 g", "1 kg", "2.5 kg", "5 kg"};
constexpr sv kLitros[] = {"250 ml", "400 ml", "1 L", "3 L"};
constexpr sv kBotellas[] = {"350 ml", "600 ml", "1.5 L"};
constexpr sv kLatas[] = {"170 g", "354 g"};
constexpr sv kPaquetes[] = {"x 6", "x 12", "x 24"};
constexpr sv kAseo[] = {"500 ml", "1 L", "2 L", "1 kg"};
constexpr sv kPersonal[] = {"90 g", "200 ml", "400 ml"};
// A one-element list holding empty text, so lines sold as a single unit still have exactly one
// presentation, with no size suffix.
constexpr sv kUnidad[] = {""};
constexpr sv kFerreteria[] = {"x unidad", "x 10", "x 50"};

// One row per product line, grouped by grupo. In every row costoMinimo is at most costoMaximo, and
// the five Kit rows carry 0 and 0. The tipo column covers all nine kinds, but line is set per row
// and is not derived from tipo. The two Producto de alquiler rows, Componente venta and
// Ingrediente venta are Stocked, while Componente no venta and Ingrediente no venta are NoStock.
// Only the six Electrodomésticos rows use Line::Serial.
constexpr ProductLine kLines[] = {
    {"Arroz blanco", "Granos y abarrotes", "Excluido", "Producto terminado", Line::Stocked, kKilos, 1900, 2600},
    {"Fríjol cargamanto", "Granos y abarrotes", "Excluido", "Producto terminado", Line::Stocked, kGramos, 3200, 4800},
    {"Lenteja", "Granos y abarrotes", "Excluido", "Producto terminado", Line::Stocked, kGramos, 2100, 3000},
    {"Garbanzo", "Granos y abarrotes", "Excluido", "Producto terminado", Line::Stocked, kGramos, 2600, 3600},
    {"Azúcar blanca", "Granos y abarrotes", "5", "Producto terminado", Line::Stocked, kKilos, 2200, 3100},
    {"Panela redonda", "Granos y abarrotes", "Excluido", "Producto terminado", Line::Stocked, kGramos, 1800, 2700},
    {"Sal refinada", "Granos y abarrotes", "Excluido", "Producto terminado", Line::Stocked, kKilos, 900, 1400},
    {"Harina de trigo", "Granos y abarrotes", "5", "Producto terminado", Line::Stocked, kKilos, 1700, 2500},
    {"Pasta spaghetti", "Granos y abarrotes", "5", "Producto terminado", Line::Stocked, kGramos, 1500, 2300},
    {"Café molido tostado", "Granos y abarrotes", "5", "Producto terminado", Line::Stocked, kGramos, 5200, 8900},
    {"Chocolate de mesa", "Granos y abarrotes", "5", "Producto terminado", Line::Stocked, kGramos, 3900, 6200},
    {"Avena en hojuelas", "Granos y abarrotes", "5", "Producto terminado", Line::Stocked, kGramos, 2100, 3300},
    {"Aceite de girasol", "Aceites y grasas", "5", "Producto terminado", Line::Stocked, kLitros, 3800, 6100},
    {"Aceite de soya", "Aceites y grasas", "5", "Producto terminado", Line::Stocked, kLitros, 3500, 5600},
    {"Margarina con sal", "Aceites y grasas", "19", "Producto terminado", Line::Stocked, kGramos, 2300, 3900},
    {"Leche entera UHT", "Lácteos", "Excento", "Producto terminado", Line::Stocked, kLitros, 1500, 2600},
    {"Leche deslactosada", "Lácteos", "Excento", "Producto terminado", Line::Stocked, kLitros, 1700, 2900},
    {"Queso campesino", "Lácteos", "Excento", "Producto terminado", Line::Stocked, kGramos, 6200, 9800},
    {"Yogur de fresa", "Lácteos", "19", "Producto terminado", Line::Stocked, kBotellas, 1400, 2400},
    {"Kumis tradicional", "Lácteos", "19", "Producto terminado", Line::Stocked, kBotellas, 1300, 2200},
    {"Mantequilla", "Lácteos", "19", "Producto terminado", Line::Stocked, kGramos, 4100, 6900},
    {"Huevos AA", "Lácteos", "Excluido", "Producto terminado", Line::Stocked, kPaquetes, 3000, 4200},
    {"Gaseosa cola", "Bebidas", "19", "Producto terminado", Line::Stocked, kBotellas, 1100, 1900},
    {"Gaseosa naranja", "Bebidas", "19", "Producto terminado", Line::Stocked, kBotellas, 1100, 1900},
    {"Agua sin gas", "Bebidas", "19", "Producto terminado", Line::Stocked, kBotellas, 700, 1300},
    {"Jugo de mango", "Bebidas", "19", "Producto terminado", Line::Stocked, kBotellas, 1300, 2100},
    {"Té helado de limón", "Bebidas", "19", "Producto terminado", Line::Stocked, kBotellas, 1400, 2300},
    {"Bebida energizante", "Bebidas", "19", "Producto terminado", Line::Stocked, kBotellas, 2100, 3400},
    {"Atún en aceite", "Enlatados", "19", "Producto terminado", Line::Stocked, kLatas, 3200, 5400},
    {"Sardinas en salsa de tomate", "Enlatados", "19", "Producto terminado", Line::Stocked, kLatas, 2900, 4300},
    {"Maíz tierno", "Enlatados", "19", "Producto terminado", Line::Stocked, kLatas, 2400, 3600},
    {"Salchichas en lata", "Enlatados", "19", "Producto terminado", Line::Stocked, kLatas, 2600, 3900},
    {"Papas fritas de limón", "Pasabocas y dulces", "19", "Producto terminado", Line::Stocked, kGramos, 1200, 2600},
    {"Galletas de soda", "Pasabocas y dulces", "19", "Producto terminado", Line::Stocked, kPaquetes, 1800, 3200},
    {"Bocadillo veleño", "Pasabocas y dulces", "5", "Producto terminado", Line::Stocked, kPaquetes, 2500, 4200},
    {"Chocolatina con maní", "Pasabocas y dulces", "19", "Producto terminado", Line::Stocked, kPaquetes, 900, 1700},
    {"Maní salado", "Pasabocas y dulces", "19", "Producto terminado", Line::Stocked, kGramos, 1600, 2800},
    {"Arequipe", "Pasabocas y dulces", "19", "Producto terminado", Line::Stocked, kGramos, 2700, 4500},
    {"Detergente en polvo", "Aseo hogar", "19", "Producto terminado", Line::Stocked, kAseo, 3900, 7600},
    {"Jabón de barra para ropa", "Aseo hogar", "19", "Producto terminado", Line::Stocked, kPaquetes, 1600, 2900},
    {"Lavaloza en crema", "Aseo hogar", "19", "Producto terminado", Line::Stocked, kAseo, 2400, 4300},
    {"Blanqueador", "Aseo hogar", "19", "Producto terminado", Line::Stocked, kAseo, 1800, 3400},
    {"Limpiapisos lavanda", "Aseo hogar", "19", "Producto terminado", Line::Stocked, kAseo, 2100, 3900},
    {"Papel higiénico doble hoja", "Aseo hogar", "19", "Producto terminado", Line::Stocked, kPaquetes, 4200, 9800},
    {"Crema dental", "Cuidado personal", "19", "Producto terminado", Line::Stocked, kPersonal, 2600, 4900},
    {"Champú anticaspa", "Cuidado personal", "19", "Producto terminado", Line::Stocked, kPersonal, 5400, 9900},
    {"Jabón de tocador", "Cuidado personal", "19", "Producto terminado", Line::Stocked, kPaquetes, 1500, 2700},
    {"Desodorante en barra", "Cuidado personal", "19", "Producto terminado", Line::Stocked, kPersonal, 6100, 9900},
    {"Toallas higiénicas", "Cuidado personal", "Excento", "Producto terminado", Line::Stocked, kPaquetes, 2900, 5600},
    {"Tornillo drywall 6 x 1", "Ferretería", "19", "Producto terminado", Line::Stocked, kFerreteria, 40, 90},
    {"Cinta aislante", "Ferretería", "19", "Producto terminado", Line::Stocked, kFerreteria, 1800, 3200},
    {"Bombillo LED 9 W", "Ferretería", "19", "Producto terminado", Line::Stocked, kFerreteria, 3100, 5200},
    {"Soldadura PVC", "Ferretería", "19", "Producto terminado", Line::Stocked, kLitros, 4800, 8800},
    {"Brocha de 2 pulgadas", "Ferretería", "19", "Producto terminado", Line::Stocked, kFerreteria, 2200, 3900},
    {"Cuaderno cuadriculado 100 hojas", "Papelería", "Excluido", "Producto terminado", Line::Stocked, kUnidad, 2400, 4100},
    {"Lapicero tinta negra", "Papelería", "19", "Producto terminado", Line::Stocked, kPaquetes, 500, 900},
    {"Resma papel carta", "Papelería", "19", "Producto terminado", Line::Stocked, kUnidad, 14500, 19800},
    {"Marcador borrable", "Papelería", "19", "Producto terminado", Line::Stocked, kPaquetes, 1700, 2900},
    {"Licuadora 3 velocidades", "Electrodomésticos", "19", "Producto terminado", Line::Serial, kUnidad, 89000, 159000},
    {"Plancha a vapor", "Electrodomésticos", "19", "Producto terminado", Line::Serial, kUnidad, 59000, 119000},
    {"Olla arrocera 1.8 L", "Electrodomésticos", "19", "Producto terminado", Line::Serial, kUnidad, 79000, 139000},
    {"Ventilador de pie", "Electrodomésticos", "19", "Producto terminado", Line::Serial, kUnidad, 99000, 189000},
    {"Televisor LED 43 pulgadas", "Electrodomésticos", "19", "Producto terminado", Line::Serial, kUnidad, 990000, 1490000},
    {"Celular gama media", "Electrodomésticos", "19", "Producto terminado", Line::Serial, kUnidad, 590000, 990000},
    {"Ancheta navideña", "Kits y combos", "19", "Producto fabricado", Line::Kit, kUnidad, 0, 0},
    {"Kit escolar básico", "Kits y combos", "19", "Producto fabricado", Line::Kit, kUnidad, 0, 0},
    {"Combo desayuno", "Kits y combos", "5", "Producto fabricado", Line::Kit, kUnidad, 0, 0},
    {"Mercado básico familiar", "Kits y combos", "5", "Producto fabricado", Line::Kit, kUnidad, 0, 0},
    {"Kit de aseo hogar", "Kits y combos", "19", "Producto fabricado", Line::Kit, kUnidad, 0, 0},
    {"Servicio de domicilio", "Servicios", "19", "Servicio", Line::NoStock, kUnidad, 2500, 4000},
    {"Instalación eléctrica por hora", "Servicios", "19", "Servicio", Line::NoStock, kUnidad, 25000, 45000},
    {"Mantenimiento preventivo", "Servicios", "19", "Servicio", Line::NoStock, kUnidad, 40000, 90000},
    {"Tarjeta regalo", "Servicios", "Excluido", "Intangible", Line::NoStock, kUnidad, 20000, 100000},
    {"Garantía extendida un año", "Servicios", "19", "Intangible", Line::NoStock, kUnidad, 30000, 80000},
    {"Alquiler de andamio por día", "Alquiler de equipos", "19", "Producto de alquiler", Line::Stocked, kUnidad, 12000, 20000},
    {"Alquiler de hidrolavadora por día", "Alquiler de equipos", "19", "Producto de alquiler", Line::Stocked, kUnidad, 25000, 40000},
    {"Caja de cartón corrugado", "Insumos", "19", "Componente no venta", Line::NoStock, kUnidad, 800, 1900},
    {"Bolsa de regalo", "Insumos", "19", "Componente venta", Line::Stocked, kUnidad, 900, 2100},
    {"Harina de maíz precocida", "Insumos", "5", "Ingrediente venta", Line::Stocked, kGramos, 1600, 2600},
    {"Levadura seca", "Insumos", "5", "Ingrediente no venta", Line::NoStock, kGramos, 2100, 3900},
};

// Sixteen brand names, all well under 20 characters; the longest, Valle Verde and Santa Clara,
// have 11.
constexpr sv kBrands[] = {"La Sabana", "Don Tomás", "Montecampo", "Doña Rosa", "El Vergel", "Cafetal",
                          "Valle Verde", "Andina", "Mi Tierra", "Santa Clara", "Los Andes", "Altiplano",
                          "Río Claro", "Buen Día", "La Cosecha", "Cordillera"};
// Ten manufacturers, closer to the 20-character limit. Manufacturas Boyacá has 19 characters but
// 20 bytes in UTF-8, so a longer name, or one with another accented letter, may not fit where the
// limit is counted in bytes.
constexpr sv kManufacturers[] = {"Alimentos del Cauca", "Industrias Nariño", "Procesadora Andina",
                                 "Lácteos del Norte", "Grupo La Pradera", "Fábrica El Roble",
                                 "Químicos Orquídea", "Electro Caribe", "Manufacturas Boyacá",
                                 "Empaques Quimbaya"};

// Thirty given names, many of them two words, so one entry may already carry two given names. With
// the thirty surnames below there are 900 pairs of one given name and one surname. Óscar is why
// kPlain also lists capital accented vowels.
constexpr sv kFirstNames[] = {"Juan Carlos", "María Fernanda", "Luis Alberto", "Ana María", "Carlos Andrés",
                              "Diana Marcela", "Jorge Iván", "Paula Andrea", "Andrés Felipe", "Claudia Patricia",
                              "Jhon Jairo", "Luz Dary", "Santiago", "Valentina", "Sebastián", "Daniela",
                              "Óscar Eduardo", "Martha Lucía", "Hernán Darío", "Sandra Milena", "Camilo", "Natalia",
                              "Julián David", "Gloria Inés", "Fabio Nelson", "Yolanda", "Wilson", "Liliana",
                              "Germán", "Adriana"};
constexpr sv kSurnames[] = {"Gómez", "Rodríguez", "Martínez", "García", "López", "Hernández", "González",
                            "Pérez", "Sánchez", "Ramírez", "Torres", "Díaz", "Vargas", "Moreno", "Rojas",
                            "Jiménez", "Restrepo", "Castaño", "Ospina", "Cárdenas", "Zapata", "Muñoz",
                            "Quintero", "Londoño", "Arango", "Valencia", "Mejía", "Salazar", "Patiño", "Arbeláez"};
// Fourteen business kinds and the eighteen proper names below allow 252 distinct kind-and-name
// pairs.
constexpr sv kBusinessKinds[] = {"Distribuciones", "Comercializadora", "Inversiones", "Ferretería",
                                 "Supermercado", "Droguería", "Panadería", "Minimercado", "Agropecuaria",
                                 "Transportes", "Construcciones", "Papelería", "Almacén", "Surtidora"};
constexpr sv kBusinessNames[] = {"El Progreso", "La Esperanza", "San José", "Los Almendros", "Santa Fe",
                                 "El Porvenir", "La Ceiba", "Villa Real", "El Triunfo", "Buenavista",
                                 "Las Palmas", "Monteverde", "La Estrella", "El Samán", "Guayacanes",
                                 "La Fortuna", "El Edén", "Sol de Oriente"};
// Legal-form suffixes. If a name carrying one passes through mailName, the ampersand, dots and
// blanks are all dropped, so both S.A.S. and SAS become sas.
constexpr sv kLegalForms[] = {"S.A.S.", "SAS", "Ltda.", "& Cía. S.A.S.", "S.A."};
// Address words: five street kinds, seventeen neighbourhoods and five zones.
constexpr sv kStreetKinds[] = {"Calle", "Carrera", "Avenida", "Transversal", "Diagonal"};
constexpr sv kNeighbourhoods[] = {"Centro", "El Poblado", "Laureles", "Chapinero", "Cedritos", "San Fernando",
                                  "Granada", "El Prado", "Manga", "Cabecera", "La Floresta", "Belén",
                                  "Santa Mónica", "Versalles", "El Recreo", "Los Alpes", "La Castellana"};
constexpr sv kZones[] = {"Norte", "Sur", "Centro", "Oriente", "Occidente"};
constexpr sv kSectors[] = {"Comercial", "Supermercados", "Informática", "Transporte", "Farmacia",
                           "Cacharrería", "Educación", "Producción", "Otro"};

// Replacement pairs for mailName; each key is an accented letter stored as a multi-byte UTF-8
// string. Capital accented letters map straight to lower case because tolower works on single
// bytes and cannot lower a two-byte letter. For example, Ñ becomes n, not N.
constexpr std::pair<sv, sv> kPlain[] = {{"á", "a"}, {"é", "e"}, {"í", "i"}, {"ó", "o"}, {"ú", "u"},
                                        {"Á", "a"}, {"É", "e"}, {"Í", "i"}, {"Ó", "o"}, {"Ú", "u"},
                                        {"ñ", "n"}, {"Ñ", "n"}, {"ü", "u"}, {"Ü", "u"}};

}  // namespace

// Each accessor returns a span over its constexpr array. The size comes from the array itself, so
// adding an entry needs no change here.
std::span<const ProductLine> productLines() { return kLines; }
std::span<const sv> brands() { return kBrands; }
std::span<const sv> manufacturers() { return kManufacturers; }
std::span<const sv> firstNames() { return kFirstNames; }
std::span<const sv> surnames() { return kSurnames; }
std::span<const sv> businessKinds() { return kBusinessKinds; }
std::span<const sv> businessNames() { return kBusinessNames; }
std::span<const sv> legalForms() { return kLegalForms; }
std::span<const sv> streetKinds() { return kStreetKinds; }
std::span<const sv> neighbourhoods() { return kNeighbourhoods; }
std::span<const sv> zones() { return kZones; }
std::span<const sv> sectors() { return kSectors; }

// mapLetters receives kPlain and a fallback. The fallback keeps a byte only when it is an ASCII
// letter or digit in the default C locale, and it lowers that byte. Blanks, dots, hyphens and any
// accented byte that kPlain does not map are therefore dropped. For example, "Martha Lucía"
// becomes "marthalucia" and "Doña Rosa" becomes "donarosa".
std::string mailName(std::string_view text) {
  return common::mapLetters(text, kPlain, [](std::string& out, char c) {
    // The cast to unsigned char keeps UTF-8 bytes, which are negative as plain char on many
    // platforms, within the range that std::isalnum and std::tolower accept.
    auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte)) out += static_cast<char>(std::tolower(byte));
  });
}

}  // namespace demo
