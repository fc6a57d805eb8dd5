#pragma once
// Hands the VELTO database's setup to the engine: the stored routines and session tables
// on every embedded connection, the VELTO schemas and the session start on a server.
// Every program that opens VELTO connections calls it once at the start of main.
namespace velto {

void setUpEngine();

}  // namespace velto
