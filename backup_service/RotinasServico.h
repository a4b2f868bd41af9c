#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

#include "TarefaBackup.h"

namespace zorv {

// The time text "hh:mm" as minutes since midnight: its first two and its last two characters
// read as numbers ("08:30" gives 510).
int MinutosDoDia(const QString& hora);

// Week of the month, weeks beginning on Sunday, as two digits ("01" to "06").
QString SemanaDoMes(const QDate& data);

// The weekday's 7-character slot, Sunday first ("Terça  ", "Sábado "), not trimmed; "***" when
// the argument is neither a date nor a text that reads as one.
QString NomeDiaSemana(const QVariant& data);

// Whether a file (hidden ones included) stands at the path: ExisteArquivo finds it and it is
// not a folder (nor a name that only matches through "*" or "?"); an empty path is not one.
bool ArquivoPresente(const QString& caminho);

// A job file as the service takes it: read within LeTarefaBackup's bounds, with an archive name
// that is a plain file name and a database kind it copies (a PostgreSQL one with its name and a
// valid port). A refused job reads as empty and `recusa` says why (else empty).
TarefaBackup LeTarefaServico(const QString& arquivo, QString& recusa);

// Sets the credential key a job's database password is scrambled under (ctx().g_chave_senha):
// string 1026 of the ZORV.RES installed with the program. False when it cannot be read.
bool CarregaChaveSenhaServico();

} // namespace zorv
