#pragma once
#include <QStringList>

namespace zorv {

// The whole run of the service program, from its command line (program name first): the
// install and remove switches, the service mode ("--servico"), or the message of a start by
// hand. Returns the exit status.
int ExecutaQuorvel(const QStringList& argumentos);

// The service's state as the service layer reads it, for callers outside the service.
int EstadoServico();

} // namespace zorv
