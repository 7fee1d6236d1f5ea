// server/session_register.h — the session's row of seguridad_registro: inserted at login,
// closed at logout, browser close or time-out.
//
//   server::registerSession(ctx, session.now());
//   ...
//   server::closeSession(ctx, session.now());   // Logout, Duracion "hh:mm:ss", Activo False
#pragma once
#include <cstdint>
#include <string>

#include "common/session_context.h"

namespace server {

// Inserts the row for the logged-in user (ctx.qUsuario) and keeps its key in ctx.registro.
void registerSession(common::SessionContext& ctx, std::int64_t clockMs);

// Closes the row once; later calls do nothing. Logout is Login plus the time measured on the
// session clock, so a change of the wall clock cannot give a negative duration.
void closeSession(common::SessionContext& ctx, std::int64_t clockMs);

// "hh:mm:ss"; hours keep counting past 24 ("25:00:00").
std::string formatDuration(std::int64_t seconds);

}  // namespace server
