// server/users.h — writing the account's users. The triggers of the company database keep
// each user's login copy in the global database in step.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "common/session_context.h"

namespace server {

// Column -> value of the user editor (Cargo, NumeroIdentificacion, Nombre, ...), without Clave.
using UserFields = std::map<std::string, std::string, std::less<>>;

// Inserts the user with its password hash, its photo when one is given, and the audit row
// "CREA NUEVO USUARIO". Throws password::Busy before anything is written.
void createUser(const common::SessionContext& ctx, const UserFields& fields, std::string_view clave,
                const std::string& foto = {});
// Updates the user known by `numero`; an empty clave keeps the stored password. Audit "EDITA USUARIO".
void updateUser(const common::SessionContext& ctx, std::string_view numero, const UserFields& fields,
                std::string_view clave);
// Replaces the photo of an existing user, with the audit row "CAMBIA FOTO DE USUARIO".
void replaceUserPhoto(const common::SessionContext& ctx, std::string_view numero, const std::string& foto);
// Removes the user with its permissions and photo (its login copy goes with it); the audit
// row "ELIMINA USUARIO" is written first, in the same transaction.
void deleteUser(const common::SessionContext& ctx, std::string_view numero, std::string_view nombre);

// Whether any account already has a user with this e-mail or identification number.
bool emailTaken(const common::SessionContext& ctx, std::string_view correo);
bool identificationTaken(const common::SessionContext& ctx, std::string_view numero);

}  // namespace server
