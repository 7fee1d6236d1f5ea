-- Triggers of a company database. They keep manager.usuarios, where the login looks
-- users up, in step with the usuarios of this database, and each document's running sums
-- (documentos_totales) in step with its lines.
-- Each trigger is dropped and created again so that a start brings older databases
-- up to date.
--
-- The copy records DATABASE(), the database the trigger belongs to, and the company row
-- gets the same value: a user row can never send its login to the database of another
-- account.
-- An e-mail or identification number already used by any account makes the insert fail
-- instead of overwriting the login of that account.

DELIMITER $$

DROP TRIGGER IF EXISTS usuarios_before_insert$$
CREATE TRIGGER usuarios_before_insert BEFORE INSERT ON usuarios FOR EACH ROW
  SET NEW.BaseDeDatos = DATABASE()$$

DROP TRIGGER IF EXISTS usuarios_after_insert$$
CREATE TRIGGER usuarios_after_insert AFTER INSERT ON usuarios FOR EACH ROW
  INSERT INTO manager.usuarios
    (Cargo, NumeroIdentificacion, Nombre, Direccion, Barrio, Ciudad, TelefonoFijo,
     TelefonoMovil, CorreoElectronico, Clave, Perfil, BaseDeDatos, Activo, Empresa,
     Sucursal, Alta)
  VALUES
    (NEW.Cargo, NEW.NumeroIdentificacion, NEW.Nombre, NEW.Direccion, NEW.Barrio, NEW.Ciudad,
     NEW.TelefonoFijo, NEW.TelefonoMovil, NEW.CorreoElectronico, NEW.Clave, NEW.Perfil,
     DATABASE(), NEW.Activo, NEW.Empresa, NEW.Sucursal, NEW.Alta)$$

DROP TRIGGER IF EXISTS usuarios_before_update$$
CREATE TRIGGER usuarios_before_update BEFORE UPDATE ON usuarios FOR EACH ROW
  SET NEW.BaseDeDatos = DATABASE()$$

-- A new password or e-mail ends the remembered logins and pending resets of the old one.
DROP TRIGGER IF EXISTS usuarios_after_update$$
CREATE TRIGGER usuarios_after_update AFTER UPDATE ON usuarios FOR EACH ROW
BEGIN
  IF NOT (BINARY NEW.Clave <=> BINARY OLD.Clave)
     OR NOT (BINARY NEW.CorreoElectronico <=> BINARY OLD.CorreoElectronico) THEN
    DELETE s FROM manager.sesiones_recordadas s
      JOIN manager.usuarios u ON u.Id = s.Usuario
      WHERE u.BaseDeDatos = DATABASE() AND u.NumeroIdentificacion = OLD.NumeroIdentificacion;
    DELETE r FROM manager.restablecimientos_clave r
      JOIN manager.usuarios u ON u.Id = r.Usuario
      WHERE u.BaseDeDatos = DATABASE() AND u.NumeroIdentificacion = OLD.NumeroIdentificacion;
  END IF;
  UPDATE manager.usuarios SET
      Cargo = NEW.Cargo, NumeroIdentificacion = NEW.NumeroIdentificacion, Nombre = NEW.Nombre,
      Direccion = NEW.Direccion, Barrio = NEW.Barrio, Ciudad = NEW.Ciudad,
      TelefonoFijo = NEW.TelefonoFijo, TelefonoMovil = NEW.TelefonoMovil,
      CorreoElectronico = NEW.CorreoElectronico, Clave = NEW.Clave, Perfil = NEW.Perfil,
      Activo = NEW.Activo, Empresa = NEW.Empresa, Sucursal = NEW.Sucursal, Alta = NEW.Alta
    WHERE BaseDeDatos = DATABASE() AND NumeroIdentificacion = OLD.NumeroIdentificacion;
END$$

DROP TRIGGER IF EXISTS usuarios_after_delete$$
CREATE TRIGGER usuarios_after_delete AFTER DELETE ON usuarios FOR EACH ROW
  DELETE FROM manager.usuarios
    WHERE BaseDeDatos = DATABASE() AND NumeroIdentificacion = OLD.NumeroIdentificacion$$

-- Whatever writes a line (editor, conversion, import, a deleted document), the sums follow.
DROP TRIGGER IF EXISTS documentos_detalle_after_insert$$
CREATE TRIGGER documentos_detalle_after_insert AFTER INSERT ON documentos_detalle FOR EACH ROW
  CALL suma_linea_documento(1, NEW.Empresa, NEW.Sucursal, NEW.Documento, NEW.Numero, NEW.Precio,
                            NEW.PrecioConDescuento, NEW.Cantidad, NEW.Iva, NEW.IpoConsumo, NEW.CostoGravado,
                            NEW.CostoExcento, NEW.CostoExcluido, NEW.CostoIva, NEW.Costo)$$

DROP TRIGGER IF EXISTS documentos_detalle_after_delete$$
CREATE TRIGGER documentos_detalle_after_delete AFTER DELETE ON documentos_detalle FOR EACH ROW
  CALL suma_linea_documento(-1, OLD.Empresa, OLD.Sucursal, OLD.Documento, OLD.Numero, OLD.Precio,
                            OLD.PrecioConDescuento, OLD.Cantidad, OLD.Iva, OLD.IpoConsumo, OLD.CostoGravado,
                            OLD.CostoExcento, OLD.CostoExcluido, OLD.CostoIva, OLD.Costo)$$

DROP TRIGGER IF EXISTS documentos_detalle_after_update$$
CREATE TRIGGER documentos_detalle_after_update AFTER UPDATE ON documentos_detalle FOR EACH ROW
BEGIN
  CALL suma_linea_documento(-1, OLD.Empresa, OLD.Sucursal, OLD.Documento, OLD.Numero, OLD.Precio,
                            OLD.PrecioConDescuento, OLD.Cantidad, OLD.Iva, OLD.IpoConsumo, OLD.CostoGravado,
                            OLD.CostoExcento, OLD.CostoExcluido, OLD.CostoIva, OLD.Costo);
  CALL suma_linea_documento(1, NEW.Empresa, NEW.Sucursal, NEW.Documento, NEW.Numero, NEW.Precio,
                            NEW.PrecioConDescuento, NEW.Cantidad, NEW.Iva, NEW.IpoConsumo, NEW.CostoGravado,
                            NEW.CostoExcento, NEW.CostoExcluido, NEW.CostoIva, NEW.Costo);
END$$

DELIMITER ;
