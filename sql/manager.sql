-- Global database manager: the login copy of every user of every account, the operator
-- notices, and the tokens of remembered logins and password resets.
-- Run with manager as the default database. Every statement may run again on each start.

-- Login copy of the users of each company database, written only by the triggers of
-- triggers.sql. BaseDeDatos is the company database the row came from.
-- Clave holds an argon2id hash, never the password itself.
CREATE TABLE IF NOT EXISTS usuarios (
  Id INT NOT NULL AUTO_INCREMENT,
  Cargo VARCHAR(20) NOT NULL DEFAULT '',
  NumeroIdentificacion VARCHAR(20) NOT NULL,
  Nombre VARCHAR(50) NOT NULL DEFAULT '',
  Direccion VARCHAR(50) NOT NULL DEFAULT '',
  Barrio VARCHAR(20) NOT NULL DEFAULT '',
  Ciudad VARCHAR(80) NOT NULL DEFAULT '',
  TelefonoFijo VARCHAR(20) NOT NULL DEFAULT '',
  TelefonoMovil VARCHAR(20) NOT NULL DEFAULT '',
  CorreoElectronico VARCHAR(50) NULL DEFAULT NULL,
  Clave VARCHAR(255) NULL DEFAULT NULL,
  Perfil VARCHAR(30) NOT NULL DEFAULT '',
  BaseDeDatos VARCHAR(64) NOT NULL,
  Activo SMALLINT NOT NULL DEFAULT 1,
  Empresa VARCHAR(50) NOT NULL DEFAULT '',
  Sucursal VARCHAR(50) NOT NULL DEFAULT '',
  Alta DATE NULL DEFAULT NULL,
  PRIMARY KEY (Id),
  UNIQUE KEY uk_usuarios_correo (CorreoElectronico),
  UNIQUE KEY uk_usuarios_identificacion (NumeroIdentificacion),
  KEY ix_usuarios_base (BaseDeDatos)
) ENGINE=InnoDB;

-- Notices the operator writes for a client company (Cliente is its identification number).
CREATE TABLE IF NOT EXISTS notificaciones (
  Id INT NOT NULL AUTO_INCREMENT,
  Cliente VARCHAR(20) NOT NULL DEFAULT '',
  Desde DATE NULL DEFAULT NULL,
  Hasta DATE NULL DEFAULT NULL,
  Fecha DATE NULL DEFAULT NULL,
  Titulo VARCHAR(100) NOT NULL DEFAULT '',
  Mensaje TEXT NULL,
  PRIMARY KEY (Id),
  KEY ix_notificaciones_cliente (Cliente, Desde, Hasta)
) ENGINE=InnoDB;

-- A remembered login: the browser keeps a random token, the server only its hash.
-- Rows go with the user, and the triggers drop them when the password or e-mail changes.
CREATE TABLE IF NOT EXISTS sesiones_recordadas (
  Id INT NOT NULL AUTO_INCREMENT,
  Usuario INT NOT NULL,
  HashToken CHAR(64) NOT NULL,
  Creada DATETIME NOT NULL,
  Expira DATETIME NOT NULL,
  PRIMARY KEY (Id),
  UNIQUE KEY uk_sesiones_recordadas_hash (HashToken),
  KEY ix_sesiones_recordadas_expira (Expira),
  CONSTRAINT fk_sesiones_recordadas_usuario FOREIGN KEY (Usuario)
    REFERENCES usuarios (Id) ON DELETE CASCADE
) ENGINE=InnoDB;

-- A pending password reset: the e-mailed link carries a random token, the server only its
-- hash. Single use: the row is deleted when the new password is set.
CREATE TABLE IF NOT EXISTS restablecimientos_clave (
  Id INT NOT NULL AUTO_INCREMENT,
  Usuario INT NOT NULL,
  HashToken CHAR(64) NOT NULL,
  Creada DATETIME NOT NULL,
  Expira DATETIME NOT NULL,
  PRIMARY KEY (Id),
  UNIQUE KEY uk_restablecimientos_clave_hash (HashToken),
  KEY ix_restablecimientos_clave_expira (Expira),
  CONSTRAINT fk_restablecimientos_clave_usuario FOREIGN KEY (Usuario)
    REFERENCES usuarios (Id) ON DELETE CASCADE
) ENGINE=InnoDB;

-- Every account shares the folder Reports/ of the start folder: each company's template
-- folder Reports/<Nit>/ belongs to the account (company database) that made it, and no other
-- account may take or remove it. Inserting the row is the claim.
CREATE TABLE IF NOT EXISTS carpetas_plantillas (
  Nit VARCHAR(20) NOT NULL,
  BaseDeDatos VARCHAR(64) NOT NULL,
  PRIMARY KEY (Nit)
) ENGINE=InnoDB;
