#pragma once

// Appends "[local time] message" to the log file in the host's resource
// folder; a file that cannot be opened drops the line silently.
void EscreverLog(const char* mensagem);
