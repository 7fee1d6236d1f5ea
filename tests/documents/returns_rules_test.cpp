/*
 * Exercises the return rules under one shared session context: a return crosses one registered
 * document, takes lines of its products up to the quantities it holds, and moves stock as the
 * crossed type dictates. The helpers chain in the order the rules need: document creates and fills
 * a sale or purchase, returnOf creates a return and crosses it, give adds a line typed as text,
 * and setState changes the return's state in edit mode. Voiding a return undoes its stock and
 * frees the document; restoring redoes both. Further tests cover deletion, number reuse, the
 * settlement kind and eight clerks crossing one invoice at once.
 */
#include <set>

#include "common/permissions.h"
#include "documents/return_rules.h"
#include "inventory/reconstruction.h"
#include "rules_fixture.h"
#include "support/at_once.h"

using documents::CrossingTrigger;
using documents::DocumentKey;
using documents::ReturnKey;
using documents::ReturnRefusal;

namespace {

// Refusal text for a document another live return already crosses; the holding return's number
// follows it, so tests compare by concatenation or by prefix.
constexpr const char* kAsociado = "El documento digitado ya esta asociado a la Devolución No.";

class ReturnRulesTest : public DocumentRulesTest {
 protected:
  // A registered document of `tipo` with one line per quantity, all of the PLU.
  DocumentKey document(const std::string& tipo, const std::string& plu, std::initializer_list<double> cantidades) {
    // One line per quantity, so {3, 4} gives two lines of the same Plu.
    DocumentKey key = documents::create(ctx, tipo);
    for (double c : cantidades) add(key, plu, c);
    return key;
  }
  // A new return crossing the document.
  ReturnKey returnOf(const DocumentKey& doc) {
    ReturnKey key = documents::createReturn(ctx);
    // EXPECT rather than ASSERT: a failed crossing is reported and the key is still returned.
    auto r = cross(key, doc);
    EXPECT_TRUE(r.outcome) << r.outcome.message;
    return key;
  }
  documents::CrossingCheck cross(const ReturnKey& key, const DocumentKey& doc) {
    // Behaves as if the number were typed on a return being created.
    return documents::chooseCrossing(ctx, key, doc.documento, std::to_string(doc.numero), CrossingTrigger::Numero,
                                     documents::Modo::Creando);
  }
  documents::ReturnOutcome give(const ReturnKey& key, const std::string& codigo, const std::string& cantidad) {
    // The quantity goes in as typed text, decimal comma included, so its parsing is part of each
    // check.
    return documents::addReturnLine(ctx, key, {.codigo = codigo, .cantidad = cantidad});
  }
  // Dereferences the header, so it suits only a return that still exists; deleted returns are
  // checked with returnHeader itself.
  db::Row returnHead(const ReturnKey& key) { return *documents::returnHeader(ctx, key); }
  std::size_t returnLineCount(const ReturnKey& key) { return documents::returnLines(ctx, key).size(); }
  std::string state(const ReturnKey& key) { return returnHead(key).text("Estado"); }
  documents::ReturnOutcome setState(const ReturnKey& key, const char* estado) {
    return documents::changeReturnState(ctx, key, estado, documents::Modo::Editando);
  }
};

// The return brought the goods back already; voiding the invoice too would bring them back
// twice.
TEST_F(ReturnRulesTest, AnInvoiceIsVoidedOnlyOnceItsReturnIsVoided) {
  addProduct({.plu = "P1", .stock = 10});
  // 10 in stock less 5 sold leaves 5; returning 2 brings P1 to 7.
  DocumentKey factura = document("FV", "P1", {5});
  ReturnKey key = returnOf(factura);
  ASSERT_TRUE(give(key, "P1", "2"));
  auto r = documents::changeState(ctx, factura, "Anulada", documents::Modo::Editando);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.message, "Este documento tiene la devolución No. " + std::to_string(key.numero) +
                           " registrada; anule primero la devolución.");
  EXPECT_EQ(head(factura).text("Estado"), "Registrada");
  EXPECT_EQ(product("P1"), 7);

  // Voiding the return takes its 2 back out, to 5, and voiding the invoice then returns all 5, to
  // 10.
  ASSERT_TRUE(setState(key, "Anulada"));
  ASSERT_TRUE(documents::changeState(ctx, factura, "Anulada", documents::Modo::Editando));
  EXPECT_EQ(product("P1", "Stock"), 10);
}

TEST_F(ReturnRulesTest, ALineMovesStockByTheCrossedTypeAndVoidAndRestoreUndoAndRedoIt) {
  struct Case {
    const char* tipo;
    double afterDocument, afterReturn;
  } cases[] = {{"FV", 5, 7}, {"RV", 5, 7}, {"FC", 15, 13}, {"RC", 15, 13}};
  // Sales take 5 of 10 and a customer return of 2 gives 7; purchases add 5 to reach 15, and
  // returning 2 to the supplier leaves 13. Both the column product() reads by default and Stock
  // move alike.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tipo);
    const std::string plu = std::string("P") + c.tipo;
    addProduct({.plu = plu, .stock = 10});
    ReturnKey key = returnOf(document(c.tipo, plu, {5}));
    EXPECT_EQ(returnHead(key).text("Concepto"),
              c.tipo[1] == 'V' ? "Devolución de cliente" : "Devolución a proveedor");
    auto r = give(key, plu, "2");
    ASSERT_TRUE(r) << r.message;
    EXPECT_EQ(product(plu), c.afterReturn);
    EXPECT_EQ(product(plu, "Stock"), c.afterReturn);
    EXPECT_EQ(returnHead(key).number("Total"), 200);
    ASSERT_TRUE(setState(key, "Anulada"));
    EXPECT_EQ(state(key), "Anulada");  // stored with its stock effect
    EXPECT_EQ(product(plu), c.afterDocument);
    ASSERT_TRUE(setState(key, "Anulada"));  // the same state again moves nothing
    EXPECT_EQ(product(plu, "Stock"), c.afterDocument);
    // Restoring redoes the return's movement.
    ASSERT_TRUE(setState(key, "Registrada"));
    EXPECT_EQ(product(plu), c.afterReturn);
    EXPECT_EQ(product(plu, "Stock"), c.afterReturn);
  }
}

// The same product entered twice returned twice what was sold.
TEST_F(ReturnRulesTest, QuantitiesCountEveryLineOfThePluOnBothSides) {
  addProduct({.plu = "P1", .stock = 20});
  ReturnKey key = returnOf(document("FV", "P1", {3, 4}));
  struct Step {
    const char* cantidad;
    bool accepted;
  } steps[] = {{"7,5", false}, {"4", true}, {"4", false}, {"3", true}, {"0,01", false}};
  // Seven units were sold over two lines of 3 and 4. 7,5 is over 7; 4 fits; another 4 would make
  // 8; 3 reaches exactly 7; and 0,01 more is over again.
  for (const Step& s : steps) {
    // Lowercase p1 still finds P1, and the stored line keeps the Plu's own case.
    auto r = give(key, "p1", s.cantidad);
    EXPECT_EQ(static_cast<bool>(r), s.accepted) << s.cantidad << ": " << r.message;
    if (!s.accepted) {
      EXPECT_EQ(r.message, "La cantidad a devolver no puede ser mayor a la cantidad del documento");
    }
  }
  EXPECT_EQ(returnLineCount(key), 2u);
  EXPECT_EQ(product("P1"), 20 - 7 + 7);
  EXPECT_EQ(documents::returnLines(ctx, key).front().text("Codigo"), "P1");
}

TEST_F(ReturnRulesTest, CodesAndQuantitiesThatNameNothingStoreNothing) {
  addProduct({.plu = "P1", .stock = 20});
  set("UPDATE productos SET CodigoBarras = '7701234567890' WHERE Plu = 'P1'");
  ReturnKey key = returnOf(document("FV", "P1", {5}));
  struct Case {
    const char* codigo;
    const char* cantidad;
    ReturnRefusal refusal;
    const char* message;
  } cases[] = {
      {"7701234567890", "1", ReturnRefusal::Codigo,
       "No se encontró productos con este código en el documento a devolver"},
      {"P1", "dos", ReturnRefusal::Cantidad, "Digite una cantidad válida."},
      {"P1", "", ReturnRefusal::Cantidad, "Digite una cantidad válida."},
      {"P1", "0", ReturnRefusal::Cantidad, "Digite una cantidad mayor que cero."},
      {"P1", "-1", ReturnRefusal::Cantidad, "Digite una cantidad mayor que cero."},
  };
  // The barcode belongs to P1, yet the crossed line is not found by it, only by p1. Text and empty
  // quantities are invalid; 0 and -1 are not above zero.
  for (const Case& c : cases) {
    auto r = give(key, c.codigo, c.cantidad);
    EXPECT_EQ(r.refusal, c.refusal) << c.codigo << " " << c.cantidad;
    EXPECT_EQ(r.message, c.message);
  }
  auto found = documents::lookupCrossedLine(ctx, key, "7701234567890");
  EXPECT_EQ(found.outcome.refusal, ReturnRefusal::Codigo);
  found = documents::lookupCrossedLine(ctx, key, "p1");
  ASSERT_TRUE(found.outcome) << found.outcome.message;
  // CantidadDocumento carries the sold quantity, here the 5 of the one line.
  EXPECT_EQ(found.linea->number("CantidadDocumento"), 5);
  EXPECT_EQ(returnLineCount(key), 0u);
  // Nothing stored and nothing returned: 20 less the 5 sold.
  EXPECT_EQ(product("P1"), 15);
}

TEST_F(ReturnRulesTest, OnlyARegisteredDocumentWithLinesCanBeCrossed) {
  addProduct({.plu = "P1", .stock = 20});
  DocumentKey anulada = document("FV", "P1", {1});
  ASSERT_TRUE(documents::changeState(ctx, anulada, "Anulada", documents::Modo::Editando));
  DocumentKey vacia = documents::create(ctx, "FV");
  ReturnKey key = documents::createReturn(ctx);
  struct Case {
    std::string tipo, numero;
    ReturnRefusal refusal;
    std::string message;
  } cases[] = {
      {"Seleccione", "1", ReturnRefusal::Tipo, "Seleccione el tipo de documento a devolver"},
      {"FV", "", ReturnRefusal::Numero, "Digite el numero de documento a devolver"},
      {"FV", "0", ReturnRefusal::Numero, "Digite el numero de documento a devolver"},
      {"FV", "uno", ReturnRefusal::Numero, "Digite el numero de documento a devolver"},
      {"FV", "999", ReturnRefusal::Numero, "El documento ingresado no existe"},
      {"FC", std::to_string(anulada.numero), ReturnRefusal::Numero, "El documento ingresado no existe"},
      {"FV", std::to_string(anulada.numero), ReturnRefusal::Numero,
       "El documento ingresado se encuentra anulado, por lo tanto no es posible hacer una devolución"},
      {"FV", std::to_string(vacia.numero), ReturnRefusal::Numero,
       "El documento ingresado no contiene productos para devolver"},
  };
  // Type Seleccione counts as no type. Empty, zero and non-numeric numbers share one message. An
  // FV number asked for as FC is not found, so the type is part of the lookup. A voided FV and one
  // without lines are refused apart.
  for (const Case& c : cases) {
    auto r = documents::chooseCrossing(ctx, key, c.tipo, c.numero, CrossingTrigger::Numero, documents::Modo::Creando);
    EXPECT_EQ(r.outcome.refusal, c.refusal) << c.tipo << " " << c.numero;
    EXPECT_EQ(r.outcome.message, c.message);
    EXPECT_EQ(returnHead(key).integer("NumeroDocumentoCruce"), 0) << "a failed number is not stored";
  }
  // Choosing the type alone keeps it, with its concept, for the number still to come.
  auto r = documents::chooseCrossing(ctx, key, "FC", "", CrossingTrigger::Tipo, documents::Modo::Creando);
  EXPECT_EQ(r.outcome.refusal, ReturnRefusal::Numero);
  EXPECT_EQ(returnHead(key).text("TipoDocumentoCruce"), "FC");
  EXPECT_EQ(returnHead(key).text("Concepto"), "Devolución a proveedor");
}

TEST_F(ReturnRulesTest, ADocumentIsReturnedByOneLiveReturnOnly) {
  addProduct({.plu = "P1", .stock = 20});
  DocumentKey fv = document("FV", "P1", {5});
  ReturnKey primera = returnOf(fv);
  ASSERT_TRUE(give(primera, "P1", "1"));
  ReturnKey segunda = documents::createReturn(ctx);
  auto r = cross(segunda, fv);
  // The second return is told which return holds the document, and its typed number is cleared.
  EXPECT_EQ(r.outcome.message, kAsociado + std::to_string(primera.numero));
  EXPECT_TRUE(r.numeroVaciado);
  EXPECT_EQ(returnHead(segunda).integer("NumeroDocumentoCruce"), 0);

  // A voided return no longer holds the document; restoring it then would return it twice.
  ASSERT_TRUE(setState(primera, "Anulada"));
  ASSERT_TRUE(cross(segunda, fv).outcome);
  ASSERT_TRUE(give(segunda, "P1", "2"));
  auto restaurar = setState(primera, "Registrada");
  EXPECT_EQ(restaurar.message, kAsociado + std::to_string(segunda.numero));
  EXPECT_EQ(state(primera), "Anulada");
  // 20 - 5 sold, with the first return's 1 undone by voiding and the second's 2 returned: 17.
  EXPECT_EQ(product("P1"), 17);
}

// Lines of a voided document could still be entered once it was crossed.
TEST_F(ReturnRulesTest, TheCrossedDocumentIsCheckedAgainAtEveryLine) {
  addProduct({.plu = "P1", .stock = 20});
  DocumentKey fv = document("FV", "P1", {5});
  ReturnKey key = returnOf(fv);
  ASSERT_TRUE(documents::changeState(ctx, fv, "Anulada", documents::Modo::Editando));
  auto r = give(key, "P1", "1");
  // The line is refused with the crossing message, as the document's state is read again.
  EXPECT_EQ(r.message, "El documento ingresado se encuentra anulado, por lo tanto no es posible hacer una devolución");
  EXPECT_EQ(documents::lookupCrossedLine(ctx, key, "P1").outcome.refusal, ReturnRefusal::Numero);
  EXPECT_EQ(returnLineCount(key), 0u);
  // Voiding the invoice gave its 5 back and no line was returned: 20.
  EXPECT_EQ(product("P1"), 20);
}

// Lines and deletions of a voided return moved its stock a second time.
TEST_F(ReturnRulesTest, AVoidedReturnTakesNoLinesAndGivesNoneBack) {
  addProduct({.plu = "P1", .stock = 20});
  ReturnKey key = returnOf(document("FV", "P1", {5}));
  ASSERT_TRUE(give(key, "P1", "2"));
  ASSERT_TRUE(setState(key, "Anulada"));
  // A voided return refuses new lines and line deletions alike.
  EXPECT_EQ(give(key, "P1", "1").refusal, ReturnRefusal::Anulada);
  auto id = documents::returnLines(ctx, key).front().integer("Id");
  EXPECT_EQ(documents::deleteReturnLine(ctx, key, id).refusal, ReturnRefusal::Anulada);
  EXPECT_EQ(returnLineCount(key), 1u);
  // 20 - 5 sold + 2 returned - 2 undone by voiding = 15.
  EXPECT_EQ(product("P1"), 15);
  ASSERT_TRUE(setState(key, "Registrada"));
  // Restored to 17, deleting the line takes the 2 back out to 15 and empties the total; an audit
  // row records the deletion.
  ASSERT_TRUE(documents::deleteReturnLine(ctx, key, id));
  EXPECT_EQ(product("P1"), 15);
  EXPECT_EQ(returnHead(key).number("Total"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'ELIMINA PRODUCTO DE DEVOLUCIÓN' AND "
                  "RegistroAfectado = 'P1-Producto P1'"),
            1);
}

// The lines would no longer be of the document the return crosses.
TEST_F(ReturnRulesTest, TheCrossedDocumentStaysWhileTheReturnHoldsItsLines) {
  addProduct({.plu = "P1", .stock = 20});
  DocumentKey fv1 = document("FV", "P1", {5});
  DocumentKey fv2 = document("FV", "P1", {5});
  ReturnKey key = returnOf(fv1);
  ASSERT_TRUE(give(key, "P1", "1"));
  // Another document while a line is held is refused with Datos, and the crossing stays on fv1.
  auto r = cross(key, fv2);
  EXPECT_EQ(r.outcome.refusal, ReturnRefusal::Datos);
  EXPECT_EQ(returnHead(key).integer("NumeroDocumentoCruce"), fv1.numero);
  EXPECT_TRUE(cross(key, fv1).outcome) << "the same document again is fine";
}

// A returned kit went back into the kit, which the reconstruction never counted.
TEST_F(ReturnRulesTest, AReturnedCompositeMovesItsComponentsAsTheReconstructionReadsThem) {
  addProduct({.plu = "KIT"});
  addProduct({.plu = "A"});
  addProduct({.plu = "B"});
  addComponent("KIT", "A", 2);
  addComponent("KIT", "B", 0.5);
  ReturnKey key = returnOf(document("FV", "KIT", {3}));
  ASSERT_TRUE(give(key, "KIT", "2"));
  // Three kits sold took 6 of A and 1.5 of B; returning 2 kits puts back 4 and 1, leaving -2 and
  // -0.5, while the kit itself stays at 0.
  EXPECT_EQ(product("A"), -2);
  EXPECT_EQ(product("B"), -0.5);
  EXPECT_EQ(product("KIT"), 0);
  // Rebuilding stock from the documents lands on the same figures, in both the default column and
  // Stock.
  ASSERT_EQ(inventory::reconstruct(db(), inventory::reconstructionScope(ctx, {"Todos", "Todos"})),
            inventory::Reconstruction::Done);
  for (auto [plu, expected] : {std::pair{"A", -2.0}, {"B", -0.5}, {"KIT", 0.0}}) {
    EXPECT_EQ(product(plu), expected) << plu;
    EXPECT_EQ(product(plu, "Stock"), expected) << plu;
  }
}

TEST_F(ReturnRulesTest, TheSettlementKindIsTheOneFormThatPaidItAllElseEmpty) {
  struct Case {
    const char* columns;
    const char* kind;
  } cases[] = {
      {"100 AS Efectivo, 0 AS Credito, 0 AS Cheque, 0 AS Tarjeta, 0 AS Consignacion, 0 AS Bono", "Efectivo"},
      {"0 AS Efectivo, 100 AS Credito, 0 AS Cheque, 0 AS Tarjeta, 0 AS Consignacion, 0 AS Bono", "Credito"},
      {"0 AS Efectivo, 0 AS Credito, 100 AS Cheque, 0 AS Tarjeta, 0 AS Consignacion, 0 AS Bono", "Efectivo"},
      {"0 AS Efectivo, 0 AS Credito, 0 AS Cheque, 0 AS Tarjeta, 0 AS Consignacion, 100 AS Bono", "Efectivo"},
      {"50 AS Efectivo, 50 AS Credito, 0 AS Cheque, 0 AS Tarjeta, 0 AS Consignacion, 0 AS Bono", ""},
      {"99.999 AS Efectivo, 0 AS Credito, 0 AS Cheque, 0 AS Tarjeta, 0 AS Consignacion, 0 AS Bono", "Efectivo"},
  };
  // Against a total of 100, cash, cheque or bonus alone read as Efectivo and credit alone as
  // Credito; a split reads as empty, and 99.999 of cash is still Efectivo, so a small gap from the
  // total is tolerated.
  for (const Case& c : cases)
    EXPECT_EQ(documents::settlementKind(db().query(std::string("SELECT 100 AS Total, ") + c.columns).one()), c.kind)
        << c.columns;
}

TEST_F(ReturnRulesTest, AReturnLeftEmptyGivesItsNumberToTheNextOne) {
  addProduct({.plu = "P1", .stock = 20});
  DocumentKey fv = document("FV", "P1", {5});
  ReturnKey vacia = returnOf(fv);
  ReturnKey llena = documents::createReturn(ctx);
  // Numbers are handed out in sequence even while a return is still empty.
  EXPECT_EQ(llena.numero, vacia.numero + 1);
  ASSERT_TRUE(documents::leaveReturn(ctx, vacia, documents::Modo::Creando));
  // Leaving the crossed but empty return succeeds and keeps it Iniciada; a return with a line
  // cannot be left.
  EXPECT_EQ(state(vacia), "Iniciada");
  // An abandoned return holds no document either.
  ASSERT_TRUE(cross(llena, fv).outcome);
  ASSERT_TRUE(give(llena, "P1", "1"));
  EXPECT_FALSE(documents::leaveReturn(ctx, llena, documents::Modo::Creando));

  ReturnKey reusada = documents::createReturn(ctx);
  // The left-behind number comes back first, registered and with its crossing cleared, and only
  // then does the sequence go on past llena.
  EXPECT_EQ(reusada.numero, vacia.numero);
  db::Row h = returnHead(reusada);
  EXPECT_EQ(h.text("Estado"), "Registrada");
  EXPECT_EQ(h.text("TipoDocumentoCruce"), "");
  EXPECT_EQ(h.integer("NumeroDocumentoCruce"), 0);
  EXPECT_EQ(documents::createReturn(ctx).numero, llena.numero + 1);
}

// Deleting needed no permission, and left the returned stock and the posted entry behind.
TEST_F(ReturnRulesTest, DeletingNeedsThePermissionAndOnlyTakesWhatHoldsNoStockOrEntry) {
  addProduct({.plu = "P1", .stock = 20});
  ReturnKey viva = returnOf(document("FV", "P1", {5}));
  ASSERT_TRUE(give(viva, "P1", "2"));
  ReturnKey anulada = returnOf(document("FV", "P1", {5}));
  ASSERT_TRUE(give(anulada, "P1", "1"));
  ASSERT_TRUE(setState(anulada, "Anulada"));
  ReturnKey vacia = documents::createReturn(ctx);
  ReturnKey contabilizada = documents::createReturn(ctx);
  set("UPDATE devoluciones_maestro SET Contabilizado = 1, Estado = 'Anulada' WHERE Numero = " +
      std::to_string(contabilizada.numero));

  common::SessionContext sinPermiso = ctx;
  // Permissions are a string of flag characters indexed from 1, so the flag of EditarDevoluciones
  // sits at its number less one.
  sinPermiso.vPermisos[perm::EditarDevoluciones - 1] = '0';
  EXPECT_EQ(documents::deleteReturn(sinPermiso, vacia).refusal, ReturnRefusal::Permiso);

  // A registered return with lines still holds stock; a posted return is refused even though
  // voided.
  EXPECT_EQ(documents::deleteReturn(ctx, viva).message,
            "La devolución " + std::to_string(viva.numero) +
                " tiene movimientos de inventario; anúlela primero para poder eliminarla.");
  EXPECT_EQ(documents::deleteReturn(ctx, contabilizada).message,
            "La devolución " + std::to_string(contabilizada.numero) + " tiene asiento contable; no se puede eliminar.");
  ASSERT_TRUE(documents::deleteReturn(ctx, anulada));
  ASSERT_TRUE(documents::deleteReturn(ctx, vacia));
  EXPECT_FALSE(documents::returnHeader(ctx, anulada));
  EXPECT_FALSE(documents::returnHeader(ctx, vacia));
  EXPECT_EQ(returnLineCount(anulada), 0u);
  EXPECT_EQ(returnLineCount(viva), 1u);
  // Two sales of 5 take 10; viva's 2 stay returned, and the voided return's 1 was already undone:
  // 12.
  EXPECT_EQ(product("P1"), 20 - 10 + 2);
  // Only the two deletions that went through are audited.
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'ELIMINA DEVOLUCIÓN'"), 2);
}

// Eight clerks return the same invoice at the same moment: one return crosses it, the others
// are told which, and no two returns share a number.
TEST_F(ReturnRulesTest, ClerksReturningOneInvoiceAtOnceGetOneReturnAndDistinctNumbers) {
  constexpr int kClerks = 8;
  addProduct({.plu = "P1", .stock = 100});
  DocumentKey fv = document("FV", "P1", {5});
  std::vector<common::SessionContext> clerks;
  for (int i = 0; i < kClerks; ++i) {
    std::string n = "c" + std::to_string(i);
    addUser({.numero = id(n), .correo = correo(n)});
    clerks.push_back(common::context(login(correo(n), "Clave-1").session()));
  }
  std::vector<ReturnKey> keys(kClerks);
  // atOnce runs the lambda for indexes 0 to 7 together; each writes only its own slot of keys and
  // returns an empty string when creating, crossing and returning all 5 succeed.
  auto outcomes = vq::test::atOnce(kClerks, [&](int i) {
    keys[i] = documents::createReturn(clerks[i]);
    auto r = documents::chooseCrossing(clerks[i], keys[i], "FV", std::to_string(fv.numero), CrossingTrigger::Numero,
                                       documents::Modo::Creando);
    // A line that fails after a successful crossing also counts as a failure.
    if (r.outcome) r.outcome = documents::addReturnLine(clerks[i], keys[i], {.codigo = "P1", .cantidad = "5"});
    return r.outcome ? std::string() : r.outcome.message;
  });
  std::set<long long> numbers;
  for (const ReturnKey& k : keys) numbers.insert(k.numero);
  // Eight distinct numbers mean no two creations took the same one.
  EXPECT_EQ(numbers.size(), std::size_t{kClerks});
  int crossed = 0;
  for (const std::string& o : outcomes) {
    if (o.empty()) ++crossed;
    else EXPECT_EQ(o.rfind(kAsociado, 0), 0u) << o;
  }
  EXPECT_EQ(crossed, 1);
  // One return of all 5 units: 100 - 5 + 5.
  EXPECT_EQ(product("P1"), 100);
}

}  // namespace
